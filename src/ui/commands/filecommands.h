// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The document's file commands: New, Open, Save, Save as, the question whether to save changes, the
// data file named on the command line, and the file dialogs they use.

#include <QObject>
#include <QString>
#include <functional>

#include "support/shorttext.h"
#include "ui/commands/datafileguard.h"

class DiskChangeWatch;
class EntryListModel;
class ListHost;
class QFileDialog;
struct ScheduleDocument;
class StatusLine;
class TEditHistory;

class FileCommands final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FileCommands)
public:
    // dataFile is the settings' data file, which the commands set; applyOptions brings the window up
    // to date with the settings, showToday scrolls a freshly read list to today.
    FileCommands(ListHost& host, ScheduleDocument& document, EntryListModel& model, ShortText& dataFile,
                 StatusLine& status, TEditHistory& history, DiskChangeWatch& diskWatch,
                 std::function<void()> applyOptions, std::function<void()> showToday, QObject* parent);

    // Reads the data file; false when the document has none.
    bool LoadDocument();
    bool SaveDocument();
    bool SaveDocumentAs();
    bool SaveOrSaveAs();
    // Asks whether to save changes; false when the user cancels or the save fails.
    bool QuerySave();
    void NewClick();
    void OpenClick();
    void SaveClick();
    void SaveAsClick();
    // The data file named on the command line, opened as File Open opens the chosen file.
    void OpenCommandLineFile(const QString& path);

    QFileDialog& OpenDialog();
    QFileDialog& SaveAsDialog();

signals:
    // The document has another data file (or none): opened, saved under a new name, or a new list.
    void DataFileChanged();

private:
    bool TakeChosenPath(const QFileDialog& dialog);
    bool TakePath(const QString& chosen);
    void OpenTakenPath();

    ListHost& m_host;
    ScheduleDocument& m_document;
    EntryListModel& m_model;
    ShortText& m_dataFile;
    StatusLine& m_status;
    TEditHistory& m_history;
    DiskChangeWatch& m_diskWatch;
    std::function<void()> m_applyOptions;
    std::function<void()> m_showToday;
    DataFileGuard m_guard; // files that do not look like lists: asked about before open and save
    QFileDialog* m_openDialog = nullptr;
    QFileDialog* m_saveAsDialog = nullptr;
};
