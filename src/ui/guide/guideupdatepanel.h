// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Update guides" as the guide window shows it: the sources fetched one after another in the
// background, a row for each (waiting, fetching, what it gave) and Cancel; then the guides to read.

#include <QWidget>
#include <string>
#include <vector>

#include "core/guidesource.h"

class GuideUpdate;
class QLabel;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

class GuideUpdatePanel final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GuideUpdatePanel)
public:
    explicit GuideUpdatePanel(QWidget* parent = nullptr);
    ~GuideUpdatePanel() override;

    // Fetches the sources, showing a row for each; an update under way goes on.
    void Start(std::vector<GuideSource> sources);
    bool IsRunning() const;
    void Cancel();
    // The cached guides of the last update, in the sources' order (a failed fetch's last good one).
    const std::vector<std::string>& Guides() const { return m_guides; }

    QPushButton* BtnCancel = nullptr;
    // Each source's row: its name and what became of it.
    std::vector<QLabel*> Rows;

signals:
    void Finished();

private:
    void SourceStarted(int index);
    void SourceFinished(int index);
    void UpdateFinished();

    GuideUpdate* m_update = nullptr;
    QVBoxLayout* m_rows = nullptr;
    QProgressBar* m_busy = nullptr;
    std::vector<std::string> m_guides;
};
