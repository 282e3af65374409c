// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The document's file commands: New, Open, Save, Save as, the question whether to save changes, the
// data file named on the command line, and the file dialogs they use.

#include <QObject>
#include <QString>
#include <optional>

#include "model/datafilelock.h"
#include "support/shorttext.h"
#include "ui/commands/datafileguard.h"

class DiskChangeWatch;
class ListSession;
class QAction;
class QFileDialog;
class QWidget;
class StatusLine;

class FileCommands final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FileCommands)
public:
    // window: the parent of the dialogs and questions.
    FileCommands(ListSession& session, StatusLine& status, DiskChangeWatch& diskWatch, QWidget& window);

    QAction* NewAction() const { return m_new; }
    QAction* OpenAction() const { return m_open; }
    QAction* SaveAction() const { return m_save; }
    QAction* SaveAsAction() const { return m_saveAs; }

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
    // The data file the settings remember, at the start: read at once when it looks like a list;
    // else the document has no file until the window is on screen and the user answers Open's
    // question about it.
    void OpenRememberedFile();

    QFileDialog& OpenDialog();
    QFileDialog& SaveAsDialog();

signals:
    // The data file was read: the list is new from its first row.
    void Loaded();
    // The list was written to its data file.
    void Saved();

private:
    bool LockForSave(std::optional<DataFileLock>& lock);
    bool TakeChosenPath(const QFileDialog& dialog);
    bool TakePath(const QString& chosen);
    void OpenTakenPath();

    ListSession& m_session;
    StatusLine& m_status;
    DiskChangeWatch& m_diskWatch;
    QWidget& m_window;
    QAction* m_new;
    QAction* m_open;
    QAction* m_save;
    QAction* m_saveAs;
    DataFileGuard m_guard; // files that do not look like lists: asked about before open and save
    QFileDialog* m_openDialog = nullptr;
    QFileDialog* m_saveAsDialog = nullptr;
};
