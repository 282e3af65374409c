// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/fontdialog.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <iterator>

#include "platform/buddylabel.h"
#include "platform/readablecolor.h"

namespace {

// Lets the user pick a fixed-pitch font, its size, effects and a text colour, with a live sample.
// SetChosen loads a font and colour into the controls, and ChosenFont and ChosenColor read them
// back, so the controls themselves hold the current choice. Changes to them run UpdateSample,
// which redraws the sample from those same two getters. Apply and OK both emit Applied, on which
// the owner can fetch the result. The colour list starts with the named colours of this table and
// has room for one unnamed colour after them.
struct NamedColor {
    const char16_t* Name;
    QRgb Value;
};

// The sixteen colours every display shows alike, as the old font dialog offered them.
constexpr NamedColor NamedColors[] = {
    {u"Black", 0x000000},  {u"Maroon", 0x800000},  {u"Green", 0x008000}, {u"Olive", 0x808000},
    {u"Navy", 0x000080},   {u"Purple", 0x800080},  {u"Teal", 0x008080},  {u"Gray", 0x808080},
    {u"Silver", 0xC0C0C0}, {u"Red", 0xFF0000},     {u"Lime", 0x00FF00},  {u"Yellow", 0xFFFF00},
    {u"Blue", 0x0000FF},   {u"Fuchsia", 0xFF00FF}, {u"Aqua", 0x00FFFF},  {u"White", 0xFFFFFF}};

QIcon Swatch(const QColor& color) {
    QPixmap pixmap(16, 16);
    pixmap.fill(color);
    return QIcon(pixmap);
}

} // namespace

struct FontDialog::Widgets {
    QListWidget* Family = nullptr;
    QSpinBox* Size = nullptr;
    QComboBox* Color = nullptr;
    QPushButton* OtherColor = nullptr;
    QCheckBox* Bold = nullptr;
    QCheckBox* Italic = nullptr;
    QCheckBox* Underline = nullptr;
    QCheckBox* StrikeOut = nullptr;
    QGroupBox* Effects = nullptr;
    QGroupBox* SampleBox = nullptr;
    QLabel* Sample = nullptr;
    QDialogButtonBox* Buttons = nullptr;
    // The current family when it is not among the fixed-pitch ones; it leaves with the next font.
    QListWidgetItem* OtherFamily = nullptr;
    // The font handed in: what the dialog does not offer (spacing, hinting, ...) is given back unchanged.
    QFont Font;
};

FontDialog::FontDialog(QWidget* parent) : QDialog(parent), m_widgets(new Widgets) {
    setWindowTitle(QStringLiteral("Font"));
    MakeControls();
    LayOutControls();
    ConnectControls();
    SetChosen(QFontDatabase::systemFont(QFontDatabase::FixedFont), QColor(Qt::black));
}

void FontDialog::MakeControls() {
    Widgets& w = *m_widgets;
    w.Family = new QListWidget(this);
    w.Family->setObjectName(QStringLiteral("LstFont"));
    w.Family->setSelectionMode(QAbstractItemView::SingleSelection);
    const QStringList families = QFontDatabase::families();
    for (const QString& family : families) {
        if (QFontDatabase::isFixedPitch(family)) {
            w.Family->addItem(family);
        }
    }

    w.Size = new QSpinBox(this);
    w.Size->setObjectName(QStringLiteral("TxtSize"));
    w.Size->setRange(FontDialogMinimumSize, FontDialogMaximumSize);

    w.Color = new QComboBox(this);
    w.Color->setObjectName(QStringLiteral("CmbColor"));
    for (const NamedColor& named : NamedColors) {
        const QColor color(named.Value);
        w.Color->addItem(Swatch(color), QString::fromUtf16(named.Name), color);
    }
    w.OtherColor = new QPushButton(QStringLiteral("&Other..."), this);
    w.OtherColor->setObjectName(QStringLiteral("BtnOtherColor"));
    w.OtherColor->setAutoDefault(false);

    w.Effects = new QGroupBox(QStringLiteral("Style and effects"), this);
    w.Bold = new QCheckBox(QStringLiteral("&Bold"), w.Effects);
    w.Bold->setObjectName(QStringLiteral("ChkBold"));
    w.Italic = new QCheckBox(QStringLiteral("&Italic"), w.Effects);
    w.Italic->setObjectName(QStringLiteral("ChkItalic"));
    w.Underline = new QCheckBox(QStringLiteral("&Underline"), w.Effects);
    w.Underline->setObjectName(QStringLiteral("ChkUnderline"));
    w.StrikeOut = new QCheckBox(QStringLiteral("Stri&ke-out"), w.Effects);
    w.StrikeOut->setObjectName(QStringLiteral("ChkStrikeOut"));

    w.SampleBox = new QGroupBox(QStringLiteral("Sample"), this);
    w.Sample = new QLabel(QStringLiteral("AaBbYyZz 0123456789"), w.SampleBox);
    w.Sample->setObjectName(QStringLiteral("LblSample"));
    w.Sample->setAccessibleName(QStringLiteral("Sample"));
    w.Sample->setTextFormat(Qt::PlainText);
    w.Sample->setAlignment(Qt::AlignCenter);
    w.Sample->setAutoFillBackground(true);
    w.Sample->setBackgroundRole(QPalette::Base);
    // A large font is cut at the frame's edge instead of making the dialog grow.
    w.Sample->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    w.Sample->setMinimumSize(320, 72);

    w.Buttons =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply, this);
}

void FontDialog::LayOutControls() {
    const Widgets& w = *m_widgets;
    auto* effectsLayout = new QVBoxLayout(w.Effects);
    for (QCheckBox* box : {w.Bold, w.Italic, w.Underline, w.StrikeOut}) {
        effectsLayout->addWidget(box);
    }
    auto* sampleLayout = new QVBoxLayout(w.SampleBox);
    sampleLayout->addWidget(w.Sample);

    auto* colorRow = new QHBoxLayout;
    colorRow->addWidget(w.Color, 1);
    colorRow->addWidget(w.OtherColor);
    auto* layout = new QGridLayout(this);
    layout->addWidget(BuddyLabel(QStringLiteral("&Font:"), w.Family, this), 0, 0);
    layout->addWidget(w.Family, 1, 0, 4, 1);
    layout->addWidget(BuddyLabel(QStringLiteral("&Size:"), w.Size, this), 0, 1);
    layout->addWidget(w.Size, 1, 1);
    layout->addWidget(BuddyLabel(QStringLiteral("&Colour:"), w.Color, this), 2, 1);
    layout->addLayout(colorRow, 3, 1);
    layout->addWidget(w.Effects, 4, 1);
    layout->addWidget(w.SampleBox, 5, 0, 1, 2);
    layout->addWidget(w.Buttons, 6, 0, 1, 2);

    QWidget::setTabOrder(w.Family, w.Size);
    QWidget::setTabOrder(w.Size, w.Color);
    QWidget::setTabOrder(w.Color, w.OtherColor);
    QWidget::setTabOrder(w.OtherColor, w.Bold);
    QWidget::setTabOrder(w.Bold, w.Italic);
    QWidget::setTabOrder(w.Italic, w.Underline);
    QWidget::setTabOrder(w.Underline, w.StrikeOut);
    QWidget::setTabOrder(w.StrikeOut, w.Buttons);
}

void FontDialog::ConnectControls() {
    const Widgets& w = *m_widgets;
    connect(w.Buttons, &QDialogButtonBox::accepted, this, &FontDialog::accept);
    connect(w.Buttons, &QDialogButtonBox::rejected, this, &FontDialog::reject);
    connect(w.Buttons->button(QDialogButtonBox::Apply), &QPushButton::clicked, this, &FontDialog::Applied);
    connect(w.OtherColor, &QPushButton::clicked, this, &FontDialog::ChooseOtherColor);
    connect(w.Family, &QListWidget::currentRowChanged, this, &FontDialog::UpdateSample);
    connect(w.Size, &QSpinBox::valueChanged, this, &FontDialog::UpdateSample);
    connect(w.Color, &QComboBox::currentIndexChanged, this, &FontDialog::UpdateSample);
    for (QCheckBox* box : {w.Bold, w.Italic, w.Underline, w.StrikeOut}) {
        connect(box, &QCheckBox::toggled, this, &FontDialog::UpdateSample);
    }
}

FontDialog::~FontDialog() {
    // Frees only the struct; the controls are deleted with the dialog, their parent.
    delete m_widgets;
}

void FontDialog::SetChosen(const QFont& font, const QColor& color) {
    Widgets& w = *m_widgets;
    // Stored before any control changes, because the changes below run UpdateSample, and
    // ChosenFont builds on this font.
    w.Font = font;
    // The current family is offered even when it is not fixed-pitch, so that the dialog shows it.
    const QString family = font.family();
    // MatchFixedString ignores case, so a family spelt in other capitals still finds its entry.
    QList<QListWidgetItem*> found = w.Family->findItems(family, Qt::MatchFixedString);
    // The extra entry from an earlier call goes unless it is the very family wanted now. The check
    // also keeps found from holding a deleted item.
    if (w.OtherFamily != nullptr && !found.contains(w.OtherFamily)) {
        delete w.OtherFamily;
        w.OtherFamily = nullptr;
    }
    if (found.isEmpty()) {
        w.OtherFamily = new QListWidgetItem(family, w.Family);
        // The new item was appended at the end; sorting moves it to its alphabetical place, and
        // the pointer to it stays valid.
        w.Family->sortItems();
        found = {w.OtherFamily};
    }
    w.Family->setCurrentItem(found.front());
    w.Family->scrollToItem(found.front());
    // A font sized in pixels reports a point size of -1, so the size is then taken from the font
    // actually resolved. The spin box clamps it to its range.
    const int points = font.pointSize() > 0 ? font.pointSize() : QFontInfo(font).pointSize();
    w.Size->setValue(points);
    w.Bold->setChecked(font.bold());
    w.Italic->setChecked(font.italic());
    w.Underline->setChecked(font.underline());
    w.StrikeOut->setChecked(font.strikeOut());
    ShowColor(color);
    // Needed even after the signals above: a font that differs only in something the dialog does
    // not offer, such as spacing, changes no control.
    UpdateSample();
}

// Starts from the font handed in and overwrites only what the controls offer. With no family
// selected, the stored one stays.
QFont FontDialog::ChosenFont() const {
    const Widgets& w = *m_widgets;
    QFont font = w.Font;
    if (const QListWidgetItem* item = w.Family->currentItem()) {
        font.setFamily(item->text());
    }
    font.setPointSize(w.Size->value());
    // A weight between regular and bold the user did not touch is kept as it was.
    if (font.bold() != w.Bold->isChecked()) {
        font.setBold(w.Bold->isChecked());
    }
    font.setItalic(w.Italic->isChecked());
    font.setUnderline(w.Underline->isChecked());
    font.setStrikeOut(w.StrikeOut->isChecked());
    return font;
}

QColor FontDialog::ChosenColor() const {
    return m_widgets->Color->currentData().value<QColor>();
}

void FontDialog::accept() {
    // Emitted before the dialog closes, so OK delivers the choice by the same signal as Apply.
    emit Applied();
    QDialog::accept();
}

void FontDialog::UpdateSample() {
    QLabel* sample = m_widgets->Sample;
    sample->setFont(ChosenFont());
    // Only WindowText, the role a label draws its text with, is replaced. Base and Text stay as
    // they were, so the next call starts from the same reference colours.
    QPalette palette = sample->palette();
    // The sample shows what the list will show (its text on the same base colour).
    palette.setColor(QPalette::WindowText, ReadableTextColor(ChosenColor(), palette.color(QPalette::Base),
                                                             palette.color(QPalette::Text)));
    sample->setPalette(palette);
}

// Selects the colour in the list; a colour without a name gets an entry of its own at the end.
void FontDialog::ShowColor(const QColor& color) {
    QComboBox* box = m_widgets->Color;
    const QColor shown = color.isValid() ? color : QColor(Qt::black);
    int index = box->count() - 1;
    // Compares rgba values because QColor's own comparison also tells apart colours of different
    // specs, such as RGB and HSV. Without a match the index ends at -1.
    while (index >= 0 && box->itemData(index).value<QColor>().rgba() != shown.rgba()) {
        --index;
    }
    if (index < 0) {
        const int namedCount = static_cast<int>(std::size(NamedColors));
        // At most one unnamed colour is kept, at index 16 after the sixteen named ones. If #123456
        // stands there and #654321 is asked for, the count of 17 exceeds 16, the old entry is
        // removed and the new one takes index 16.
        if (box->count() > namedCount) {
            box->removeItem(namedCount);
        }
        box->addItem(Swatch(shown), shown.name(), shown);
        index = box->count() - 1;
    }
    box->setCurrentIndex(index);
}

void FontDialog::ChooseOtherColor() {
    const QColor color = QColorDialog::getColor(ChosenColor(), this, QStringLiteral("Colour"));
    // Cancelling the colour dialog returns an invalid colour, which ShowColor would turn into
    // black; the selection is left alone instead.
    if (color.isValid()) {
        ShowColor(color);
    }
}
