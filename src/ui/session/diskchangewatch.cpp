// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/session/diskchangewatch.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QTimer>
#include <QWidget>
#include <string_view>
#include <utility>

#include "platform/errorreport.h"
#include "platform/messagebox.h"
#include "ui/session/listsession.h"

namespace {

QString PathOf(ShortText path) {
    return QFile::decodeName(QByteArray(path.Data(), path.Length()));
}

} // namespace

DiskChangeWatch::DiskChangeWatch(ListSession& session, std::function<void()> readFiles)
    : QObject(&session.Window()), m_session(session), m_readFiles(std::move(readFiles)),
      m_window(session.Window()), m_document(session.Document()) {
    m_window.installEventFilter(this);
}

bool DiskChangeWatch::MayReplace(ShortText dataFile) {
    // Taken first, so that a change made while this looks shows in UnchangedSinceCheck.
    const ScheduleDocument::Versions now = ScheduleDocument::VersionsOnDisk(dataFile);
    const ShortText changed = m_document.ChangedOnDisk(dataFile);
    if (changed.Length() == 0 ||
        AskYesNo(&m_window, QLatin1Char('"') + PathOf(changed) +
                                QStringLiteral("\"\rwas changed by another program since Zorv read it.\r"
                                               "Replace it with this list?")) == MsgAnswer::Yes) {
        m_checkedFile = dataFile;
        m_checked = now;
        return true;
    }
    m_keptFile = dataFile;
    m_kept = now;
    return false;
}

bool DiskChangeWatch::UnchangedSinceCheck(ShortText dataFile) const {
    return m_checkedFile == dataFile && ScheduleDocument::VersionsOnDisk(dataFile) == m_checked;
}

bool DiskChangeWatch::eventFilter(QObject* watched, QEvent* event) {
    const bool activation =
        event->type() == QEvent::WindowActivate || event->type() == QEvent::ActivationChange;
    if (watched == &m_window && activation && m_window.isActiveWindow() && !m_checkPending) {
        // Asked once the activation is over, not from inside it.
        m_checkPending = true;
        QTimer::singleShot(0, this, [this] {
            m_checkPending = false;
            RunGuarded(&m_window, [this] { CheckFiles(); });
        });
    }
    return QObject::eventFilter(watched, event);
}

void DiskChangeWatch::CheckFiles() {
    const ShortText dataFile = m_session.DataFile();
    // A question or dialog of the window's own is on screen: the check follows when the window is
    // active again.
    if (m_checking || QApplication::activeModalWidget() != nullptr || !m_window.isActiveWindow()) {
        return;
    }
    const ShortText changed = m_document.ChangedOnDisk(dataFile);
    if (changed.Length() == 0) {
        return;
    }
    const ScheduleDocument::Versions now = ScheduleDocument::VersionsOnDisk(dataFile);
    if (m_keptFile == dataFile && m_kept == now) {
        return;
    }
    m_checking = true;
    struct Done {
        bool& Flag;
        ~Done() { Flag = false; }
    } done{m_checking};
    if (m_document.Modified &&
        AskYesNo(&m_window, QLatin1Char('"') + PathOf(changed) +
                                QStringLiteral("\"\rwas changed by another program.\r"
                                               "Read it again and lose your changes?")) != MsgAnswer::Yes) {
        m_keptFile = dataFile;
        m_kept = now;
        return;
    }
    ReadAgain();
}

void DiskChangeWatch::ReadAgain() {
    const EntryList& entries = m_document.Entries;
    const int selected = m_session.SelectedIndex();
    std::string line;
    int sameBefore = 0; // equal lines above the selected one, to come back to the same of several
    if (selected >= 0) {
        line = std::string(entries.LineView(selected));
        while (sameBefore < selected && entries.LineView(selected - sameBefore - 1) == line) {
            ++sameBefore;
        }
    }
    // A load empties the edit history too: its steps were made on the list that is gone.
    m_readFiles();
    if (selected >= 0) {
        int row = entries.LowerBound(line);
        if (row < entries.Count() && entries.LineView(row) == line) {
            while (sameBefore > 0 && row + 1 < entries.Count() && entries.LineView(row + 1) == line) {
                ++row;
                --sameBefore;
            }
            m_session.SelectRow(row);
        }
    }
    emit Notice(QStringLiteral("Read again: changed by another program"), NoticeMilliseconds);
}
