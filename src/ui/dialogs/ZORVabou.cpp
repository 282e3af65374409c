// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dialogs/ZORVabou.h"

#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "zorvversion.h"

using namespace Qt::StringLiterals;

namespace {

QLabel* CentredLine(QWidget* parent, int pixelSize) {
    auto* label = new QLabel(parent);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setBold(true);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    // Plain text that nothing in it can be clicked or followed.
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    return label;
}

} // namespace

TAboutBox::TAboutBox(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint) {
    auto* panel = new QFrame(this);
    panel->setFrameStyle(QFrame::Box | QFrame::Sunken);
    panel->setLineWidth(1);
    panel->setMidLineWidth(1);

    LblProgName = CentredLine(panel, 19);
    LblProgTitle = CentredLine(panel, 13);
    LblProgTitle->setWordWrap(true);
    ProgramIcon = new QLabel(panel);
    ProgramIcon->setAlignment(Qt::AlignCenter);
    ProgramIcon->setPixmap(QIcon(u":/icons/zorv.svg"_s).pixmap(32, 32));
    LblCopyright = CentredLine(panel, 13);

    auto* lines = new QVBoxLayout(panel);
    lines->setContentsMargins(24, 16, 24, 16);
    lines->setSpacing(8);
    lines->addWidget(LblProgName);
    lines->addWidget(LblProgTitle);
    lines->addWidget(ProgramIcon);
    lines->addWidget(LblCopyright);

    OKButton = new QPushButton(u"OK"_s, this);
    OKButton->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKButton);
    buttons->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(panel);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
}

void TAboutBox::ShowAbout() {
    setWindowTitle(u"About this program"_s);
    LblProgName->setText(QStringLiteral("ZORV v" ZORV_VERSION));
    LblProgTitle->setText(u"Zorv reminder"_s);
    // The licence stands with the copyright it grants.
    LblCopyright->setText(u"Copyright \u00a9 2026 The Zorv developers\n"
                          u"Free software under the GNU General Public License,\n"
                          u"version 3 or later (GPL-3.0-or-later)"_s);
    OKButton->setFocus();

    adjustSize();
    const QScreen* screen =
        parentWidget() != nullptr ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (screen != nullptr) {
        move(screen->availableGeometry().center() - rect().center());
    }
    exec();
}
