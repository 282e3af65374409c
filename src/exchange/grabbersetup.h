// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Runs the steps of a grabber's set-up through its API without blocking: each stage's questions
// (--configure-api --stage NAME), then its channels (--list-channels), each step with the answers so far
// in a configuration file of its own and within a time limit; and saves the answers as the grabber's
// configuration file in Zorv's folder only when the set-up is done.

#include <QObject>
#include <QTemporaryDir>
#include <vector>

#include "exchange/grabberform.h"
#include "exchange/xmltvreader.h"

class QProcess;
class QTimer;

class GrabberSetup final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GrabberSetup)
public:
    explicit GrabberSetup(const QString& grabber, QObject* parent = nullptr);
    // A step still running is stopped.
    ~GrabberSetup() override;

    const QString& Grabber() const { return m_grabber; }
    bool IsRunning() const { return m_process != nullptr; }
    // How long one step may take (grabbers ask their listings site at some stages).
    int TimeLimitSeconds = 180;

    // Each answers with StageAnswered, ChannelsAnswered or Failed, once; a step asked while another
    // runs stops that one first.
    void AskStage(const QString& stage, const std::vector<GrabberAnswer>& answers);
    void AskChannels(const std::vector<GrabberAnswer>& answers);
    // Stops the running step without an answer.
    void Cancel();
    // Writes the answers as the grabber's configuration file (GrabberConfigPath). Empty when written,
    // else why not; the file as it was is then untouched.
    QString Save(const std::vector<GrabberAnswer>& answers) const;

signals:
    void StageAnswered(const GrabberForm& form);
    void ChannelsAnswered(const std::vector<GuideChannel>& channels);
    void Failed(const QString& message);

private:
    enum class Step { Stage, Channels };
    void Start(Step step, const QStringList& arguments, const std::vector<GrabberAnswer>& answers);
    void Finished(int code, bool normal);
    void Answer();
    void Stop();
    void FailLater(const QString& message);

    QString m_grabber;
    QTemporaryDir m_work;
    Step m_step = Step::Stage;
    QProcess* m_process = nullptr;
    QByteArray m_messages; // the end of what the running step wrote to stderr
    QTimer* m_limit = nullptr;
};
