// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the main window's tests share: a window on a settings file and data files in a temporary
// folder, and a way to act on the next modal dialog.

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "core/settingsfile.h"
#include "mainwindowparts.h"
#include "model/entrylist.h"
#include "ui/window/ZORVmain.h"

#include "../support/wholefile.h"

// Whether keys given now reach this window: it is the application's active window, the one whose
// shortcuts apply. Neither QWindow::isActive nor qWaitForWindowActive tells it: a window counts as
// active there while a dialog of its own has the focus, even one already closed.
inline bool IsActiveWindow(const QWidget* window) {
    return QApplication::activeWindow() == window->window();
}

// Asks for the window to be activated and waits until it is the active window.
inline bool ActivateAndWait(QWidget* window) {
    window->activateWindow();
    return QTest::qWaitFor([window] { return IsActiveWindow(window); });
}

class MainWindowFixture {
public:
    QTemporaryDir Dir;
    std::unique_ptr<TMainWnd> Wnd;

    QString Path(const QString& name) const { return Dir.filePath(name); }
    std::string PathBytes(const QString& name) const { return QFile::encodeName(Path(name)).toStdString(); }
    // The settings file the main window reads, for windows made apart from it.
    const SettingsFile& Settings() {
        if (!m_settings) {
            m_settings =
                std::make_unique<SettingsFile>(PathBytes(QStringLiteral("zorv.INI")), ShortText("ZORV"));
        }
        return *m_settings;
    }

    void WriteFile(const QString& name, const QByteArray& bytes) const {
        QVERIFY(WriteContents(Path(name), bytes));
    }
    QByteArray ReadFile(const QString& name) const { return Contents(Path(name)); }
    // The section is named after the program file, here the test program's.
    static QByteArray SectionLine() {
        const std::string program = QFile::encodeName(QCoreApplication::applicationFilePath()).toStdString();
        return "[" + QByteArray::fromStdString(MakeIniSection(program).Str()) + "]\n";
    }
    void WriteIni(const QByteArray& keys) const {
        WriteFile(QStringLiteral("zorv.INI"), SectionLine() + keys);
    }

    // A window as the program starts it, on this folder's settings file; it is shown and active.
    void Open() {
        Wnd = std::make_unique<TMainWnd>(PathBytes(QStringLiteral("zorv.INI")));
        Wnd->show();
        QVERIFY(QTest::qWaitForWindowActive(Wnd.get()));
        QVERIFY(ActivateAndWait(Wnd.get()));
        Wnd->ListView()->setFocus();
        QCoreApplication::processEvents();
    }
    // Back to the window after a dialog, as the window manager does, so that its shortcuts work: the
    // dialog that had the focus may still be the active window for a while after it has closed.
    void Reactivate() const {
        QVERIFY(ActivateAndWait(Wnd.get()));
        Wnd->ListView()->setFocus();
    }
    // A window on a data file holding these lines.
    void OpenWith(const QByteArray& dataFile) {
        WriteFile(QStringLiteral("week.zvd"), dataFile);
        WriteIni("DataFile=" + QByteArray::fromStdString(PathBytes(QStringLiteral("week.zvd"))) + "\n");
        Open();
    }
    // The window goes without being closed: nothing is asked and no settings are written.
    // The folder is emptied for the next test.
    void Discard() {
        Wnd.reset();
        QDir folder(Dir.path());
        for (const QString& name : folder.entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFileInfo(folder.filePath(name)).isDir() ? QDir(folder.filePath(name)).removeRecursively()
                                                     : folder.remove(name);
        }
    }

    QStringList Lines() const {
        QStringList lines;
        const EntryList& entries = Wnd->Session().Entries();
        for (int i = 0; i < entries.Count(); ++i) {
            lines.append(QString::fromLatin1(entries.LineView(i).data(),
                                             static_cast<qsizetype>(entries.LineView(i).size())));
        }
        return lines;
    }

private:
    std::unique_ptr<SettingsFile> m_settings;
};

// Closes a dialog as Esc or the title bar's close button would.
inline void CloseModal(QWidget* modal) {
    if (auto* dialog = qobject_cast<QDialog*>(modal)) {
        dialog->reject();
    } else {
        modal->close();
    }
}

// Acts on the next modal dialog once it is on screen and the active window (set before the dialog
// opens). A dialog is shown before the platform's word that it is active arrives; until then the
// window below is still the active one, and a key given to the dialog would run that window's shortcut
// as well (Return, its Change command, opening a dialog that nobody answers). A dialog that does not
// become active fails the test, and so does an act that fails: either way the dialog is closed, so
// that the test goes on to report rather than wait. The timer goes once it has acted; a caller that
// expects no dialog deletes it.
inline QTimer* OnNextModal(const std::function<void(QWidget*)>& act) {
    constexpr qint64 ActivationTimeoutMs = 5000;
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(
        timer, &QTimer::timeout, timer,
        [timer, act, seen = QPointer<QWidget>(), since = QElapsedTimer()]() mutable {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal == nullptr || !modal->isVisible()) {
                return;
            }
            if (!IsActiveWindow(modal)) {
                if (seen != modal) {
                    seen = modal;
                    since.start();
                    modal->activateWindow();
                }
                if (since.elapsed() < ActivationTimeoutMs) {
                    return;
                }
                timer->stop();
                timer->deleteLater();
                QTest::qFail(qPrintable(QStringLiteral("The dialog \"%1\" did not become the active window")
                                            .arg(modal->windowTitle())),
                             __FILE__, __LINE__);
                CloseModal(modal);
                return;
            }
            timer->stop();
            timer->deleteLater();
            const QPointer<QWidget> dialog(modal);
            act(modal);
            if (QTest::currentTestFailed() && dialog != nullptr && dialog->isVisible()) {
                CloseModal(dialog);
            }
        });
    timer->start();
    return timer;
}

// Chooses a path in an open file dialog as a user does: the folder, then the name typed and Enter.
inline void ChooseInFileDialog(QWidget* dialog, const QString& path) {
    auto* files = qobject_cast<QFileDialog*>(dialog);
    QVERIFY(files != nullptr);
    const QFileInfo chosen(path);
    files->setDirectory(chosen.path());
    auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    QVERIFY(name != nullptr);
    name->setText(chosen.fileName());
    QTest::keyClick(name, Qt::Key_Return);
}

inline const QByteArray LineA = "2000-03-01 20:00-21:00 ARD  + Tagesschau";
inline const QByteArray LineB = "2000-03-15 18:30-19:00 ZDF  - heute";
inline const QByteArray LineC = "2000-04-02 09:00-10:30 BR3  ? Sport";
