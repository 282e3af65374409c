// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/guide/guideupdatepanel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "exchange/guideupdate.h"

using namespace Qt::StringLiterals;

namespace {

QString NameOf(const GuideSource& source) {
    const std::string name = GuideSourceName(source.Location);
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

} // namespace

GuideUpdatePanel::GuideUpdatePanel(QWidget* parent) : QWidget(parent), m_update(new GuideUpdate(this)) {
    m_rows = new QVBoxLayout;
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_busy = new QProgressBar(this);
    // Grabbers do not say how far they have come: the bar shows work under way.
    m_busy->setRange(0, 0);
    m_busy->setTextVisible(false);
    m_busy->setAccessibleName(u"Updating the guides"_s);
    BtnCancel = new QPushButton(u"Cancel update"_s, this);
    auto* bar = new QHBoxLayout;
    bar->addWidget(m_busy, 1);
    bar->addWidget(BtnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(m_rows);
    layout->addLayout(bar);
    hide();

    connect(BtnCancel, &QPushButton::clicked, this, &GuideUpdatePanel::Cancel);
    connect(m_update, &GuideUpdate::SourceStarted, this, &GuideUpdatePanel::SourceStarted);
    connect(m_update, &GuideUpdate::SourceFinished, this, &GuideUpdatePanel::SourceFinished);
    connect(m_update, &GuideUpdate::Finished, this, &GuideUpdatePanel::UpdateFinished);
}

GuideUpdatePanel::~GuideUpdatePanel() {
    m_update->disconnect(this);
}

bool GuideUpdatePanel::IsRunning() const {
    return m_update->IsRunning();
}

void GuideUpdatePanel::Cancel() {
    m_update->Cancel();
}

void GuideUpdatePanel::Start(std::vector<GuideSource> sources) {
    if (IsRunning()) {
        return;
    }
    for (QLabel* row : Rows) {
        delete row;
    }
    Rows.clear();
    m_guides.clear();
    for (const GuideSource& source : sources) {
        auto* row = new QLabel(NameOf(source) + u": waiting"_s, this);
        // Names and messages from the source, as they stand.
        row->setTextFormat(Qt::PlainText);
        row->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        m_rows->addWidget(row);
        Rows.push_back(row);
    }
    m_busy->show();
    BtnCancel->show();
    show();
    m_update->Start(std::move(sources));
}

void GuideUpdatePanel::SourceStarted(int index) {
    const GuideSource& source = m_update->Sources().at(static_cast<std::size_t>(index));
    Rows.at(static_cast<std::size_t>(index))->setText(NameOf(source) + u": fetching..."_s);
}

void GuideUpdatePanel::SourceFinished(int index) {
    Rows.at(static_cast<std::size_t>(index))
        ->setText(m_update->Outcomes().at(static_cast<std::size_t>(index)).Line);
}

void GuideUpdatePanel::UpdateFinished() {
    for (std::size_t i = 0; i < m_update->Outcomes().size(); ++i) {
        const GuideFetchOutcome& outcome = m_update->Outcomes()[i];
        // A source left out by Cancel says so in its row too.
        Rows.at(i)->setText(outcome.Line);
        if (outcome.HasGuide) {
            m_guides.push_back(outcome.CachePath);
        }
    }
    // The rows stay, saying what each source gave, until the next update.
    m_busy->hide();
    BtnCancel->hide();
    emit Finished();
}
