// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Keeps the document from overwriting what another program wrote to its data file or channel file:
// a Save asks before it replaces a file changed on disk, and when the main window becomes active
// again changed files are read again, at once for a list without changes of its own, otherwise when
// the user agrees to lose them.

#include <QObject>
#include <functional>
#include <string>

#include "model/fileidentity.h"
#include "model/scheduledocument.h"
#include "support/shorttext.h"

class ListSession;

class DiskChangeWatch final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DiskChangeWatch)
public:
    // Watches the activation of the session's window; readFiles reads the data file and its channel
    // file again (the edit history starts anew).
    DiskChangeWatch(ListSession& session, std::function<void()> readFiles);

    // Before a save to dataFile: true when it may go on, because neither file changed on disk since
    // the document read or wrote it, or because the user chose to replace it.
    bool MayReplace(ShortText dataFile);
    // Under the data file's lock, after MayReplace let a save go on: true when the files at dataFile
    // are still as MayReplace saw them; false when another program saved meanwhile (ask again).
    bool UnchangedSinceCheck(ShortText dataFile) const;
    // What the window does when it becomes active: reads changed files again, or asks first.
    void CheckFiles();

    // How long the status line tells that the files were read again.
    static constexpr int NoticeMilliseconds = 5000;

signals:
    // Something to tell in the status line for a moment.
    void Notice(const QString& text, int milliseconds);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ReadAgain();

    ListSession& m_session;
    std::function<void()> m_readFiles;
    QWidget& m_window;
    const ScheduleDocument& m_document;
    // The files as they stood when the user chose to keep the list: not asked about again.
    ShortText m_keptFile;
    ScheduleDocument::Versions m_kept;
    // The files as they stood when MayReplace last let a save go on.
    ShortText m_checkedFile;
    ScheduleDocument::Versions m_checked;
    bool m_checking = false;
    bool m_checkPending = false;
};
