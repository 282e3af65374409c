// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/guideupdate.h"

#include <QNetworkAccessManager>

GuideUpdate::GuideUpdate(QObject* parent) : QObject(parent), m_network(new QNetworkAccessManager(this)) {}

GuideUpdate::~GuideUpdate() = default;

void GuideUpdate::Start(std::vector<GuideSource> sources) {
    if (m_fetch != nullptr) {
        m_fetch->disconnect(this);
        delete m_fetch;
        m_fetch = nullptr;
    }
    m_sources = std::move(sources);
    m_outcomes.clear();
    m_cancelled = false;
    Next();
}

void GuideUpdate::Cancel() {
    m_cancelled = true;
    if (m_fetch != nullptr) {
        m_fetch->Cancel();
    }
}

bool GuideUpdate::AllFetched() const {
    for (const GuideFetchOutcome& outcome : m_outcomes) {
        if (!outcome.Fetched) {
            return false;
        }
    }
    return m_outcomes.size() == m_sources.size();
}

void GuideUpdate::Next() {
    const int index = static_cast<int>(m_outcomes.size());
    if (m_cancelled) {
        for (std::size_t i = m_outcomes.size(); i < m_sources.size(); ++i) {
            m_outcomes.push_back(KeepLastGoodGuide(m_sources[i], QStringLiteral("cancelled")));
        }
    }
    if (m_outcomes.size() == m_sources.size()) {
        emit Finished();
        return;
    }
    m_fetch = new GuideFetch(m_sources[static_cast<std::size_t>(index)], m_network, this);
    m_fetch->SetReading(m_reading);
    connect(m_fetch, &GuideFetch::Finished, this, [this, index] {
        m_outcomes.push_back(m_fetch->Outcome());
        m_fetch->deleteLater();
        m_fetch = nullptr;
        emit SourceFinished(index);
        Next();
    });
    emit SourceStarted(index);
    m_fetch->Start();
}
