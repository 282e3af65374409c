// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/guide/backgroundwork.h"

#include <QThread>

BackgroundWork::BackgroundWork(QObject* parent) : QObject(parent) {}

BackgroundWork::~BackgroundWork() {
    Stop();
}

void BackgroundWork::Start(std::function<void(Control&)> work) {
    Stop();
    auto control = std::make_shared<Control>();
    m_control = control;
    m_thread = QThread::create([control, work = std::move(work)] { work(*control); });
    connect(m_thread, &QThread::finished, this, &BackgroundWork::ThreadFinished);
    m_thread->start();
}

int BackgroundWork::Permille() const {
    return m_control ? m_control->Permille.load() : 0;
}

void BackgroundWork::Cancel() {
    if (m_control) {
        m_control->Cancel = true;
    }
}

void BackgroundWork::Stop() {
    if (m_thread == nullptr) {
        return;
    }
    m_control->Cancel = true;
    disconnect(m_thread, nullptr, this, nullptr);
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
    m_control.reset();
}

void BackgroundWork::ThreadFinished() {
    // A thread stopped before is disconnected; this is the one running.
    if (m_thread == nullptr || sender() != m_thread) {
        return;
    }
    m_thread->deleteLater();
    m_thread = nullptr;
    m_control.reset();
    emit Finished();
}
