// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A guide read on a worker thread, so that the window stays usable: its progress, cancelling, and
// what it gives the window (the guide, each programme's local day and its title as shown).

#include <QObject>
#include <QString>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "exchange/xmltvreader.h"

class BackgroundWork;

// What a reading ended with: a guide, a failure's message, or cancelled.
struct GuideReadOutcome {
    std::string Path; // the guide read; empty for several read as one
    Guide Result;
    std::vector<std::int32_t> Days; // the local day (Julian day number) of each programme's start
    std::vector<QString> Titles;    // each programme's title as shown
    QString Error;
    bool Cancelled = false;
    // Of several guides read as one: how far they reach ("Guide until Sat 17:00 for 22 of 24 channels").
    QString Coverage;
};

class GuideReading final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GuideReading)
public:
    explicit GuideReading(QObject* parent = nullptr);
    ~GuideReading() override;

    // Reads the guide at path in the language of the user's locale; a reading under way is stopped.
    void Start(const QString& path);
    // Reads the guides at paths as one guide (a channel two of them name taken from the first), with
    // their coverage.
    void Start(const std::vector<std::string>& paths);
    bool IsRunning() const;
    // How far the reading has come, in thousandths of the file.
    int Permille() const;
    // Asks the reading to end; Finished follows with the outcome cancelled.
    void Cancel();
    // Ends the reading and waits for it; no Finished follows.
    void Stop();
    // What the reading that sent Finished ended with; once.
    std::shared_ptr<GuideReadOutcome> TakeOutcome() { return std::move(m_done); }

signals:
    void Finished();

private:
    void StartReading(std::vector<std::string> paths, std::shared_ptr<GuideReadOutcome> outcome);
    void WorkFinished();

    BackgroundWork* m_work = nullptr;
    std::shared_ptr<GuideReadOutcome> m_reading; // what the work under way reads into
    std::shared_ptr<GuideReadOutcome> m_done;
};
