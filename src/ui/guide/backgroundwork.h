// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Work run on a worker thread so that the window stays usable: how far it has come, cancelling it,
// and a signal when it has ended. What the work makes is the caller's, handed over by the work itself.

#include <QObject>
#include <atomic>
#include <functional>
#include <memory>

class QThread;

class BackgroundWork final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BackgroundWork)
public:
    // What the work sees: whether it is asked to end, and where it says how far it has come.
    struct Control {
        std::atomic<bool> Cancel{false};
        std::atomic<int> Permille{0};
    };

    explicit BackgroundWork(QObject* parent = nullptr);
    ~BackgroundWork() override;

    // Runs the work on a worker thread; work under way is stopped first.
    void Start(std::function<void(Control&)> work);
    bool IsRunning() const { return m_thread != nullptr; }
    // How far the work has come, in thousandths.
    int Permille() const;
    // Asks the work to end; Finished follows.
    void Cancel();
    // Ends the work and waits for it; no Finished follows.
    void Stop();

signals:
    void Finished();

private:
    void ThreadFinished();

    std::shared_ptr<Control> m_control;
    QThread* m_thread = nullptr;
};
