#pragma once
// What the main window's tests share: a window on a settings file and data files in a temporary
// folder, and a way to act on the next modal dialog.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QListView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "model/entrylist.h"
#include "ui/ZORVmain.h"

class MainWindowFixture {
public:
    QTemporaryDir Dir;
    std::unique_ptr<TMainWnd> Wnd;

    QString Path(const QString& name) const { return Dir.filePath(name); }
    std::string PathBytes(const QString& name) const { return QFile::encodeName(Path(name)).toStdString(); }

    void WriteFile(const QString& name, const QByteArray& bytes) const {
        QFile file(Path(name));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    QByteArray ReadFile(const QString& name) const {
        QFile file(Path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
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
        Wnd->ListBox->setFocus();
        QCoreApplication::processEvents();
    }
    // Back to the window after a dialog, as the window manager does, so that its shortcuts work.
    void Reactivate() const {
        Wnd->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Wnd.get()));
        Wnd->ListBox->setFocus();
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
        const EntryList& entries = Wnd->Entries();
        for (int i = 0; i < entries.Count(); ++i) {
            lines.append(QString::fromLatin1(entries.LineView(i).data(),
                                             static_cast<qsizetype>(entries.LineView(i).size())));
        }
        return lines;
    }
};

// Acts on the next modal dialog as soon as it is on screen (set before the dialog opens). The timer
// goes once it has acted; a caller that expects no dialog deletes it.
inline QTimer* OnNextModal(const std::function<void(QWidget*)>& act) {
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, act] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal != nullptr && modal->isVisible()) {
            timer->stop();
            timer->deleteLater();
            act(modal);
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
