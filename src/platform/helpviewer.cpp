// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/helpviewer.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTextBlock>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

#include "platform/documentaccessible.h"
#include "platform/windowrole.h"

using namespace Qt::StringLiterals;

namespace {

// The viewer window. It shows only the help file itself: links that lead anywhere else open nothing.
class HelpWindow final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HelpWindow)
public:
    HelpWindow();
    void ShowTopic(const QString& anchor);

private:
    void FollowLink(const QUrl& link);
    void TellTopic();
    void ShowMissingFile(const QString& name, const QStringList& places);
    QTextBrowser* m_browser = nullptr;
    QPushButton* m_index = nullptr;
    QPushButton* m_back = nullptr;
    QPushButton* m_forward = nullptr;
};

QString& HelpFileName() {
    static QString name;
    return name;
}

QPointer<HelpWindow>& Viewer() {
    static QPointer<HelpWindow> window;
    return window;
}

// Runs while the application object goes away, so the window does not outlive it.
void DropViewer() {
    delete Viewer().data();
}

// Where a help file name may be found: an absolute path as it is; a bare name beside the program, then
// in the installed layout's share folder.
QStringList Candidates(const QString& name) {
    if (QFileInfo(name).isAbsolute()) {
        return {QDir::cleanPath(name)};
    }
    const QDir programDir(QCoreApplication::applicationDirPath());
    return {QDir::cleanPath(programDir.filePath(name)),
            QDir::cleanPath(programDir.filePath(u"../share/zorv/"_s + name))};
}

HelpWindow::HelpWindow() {
    setObjectName(u"ZorvHelp"_s);
    setWindowTitle(u"Zorv Help"_s);
    setAttribute(Qt::WA_QuitOnClose, false); // an open help window does not keep the program running
    SetWindowRole(*this, QAccessible::Window);

    // Esc and Ctrl+W close it, as they close a viewer window elsewhere on the desktop.
    for (const QKeySequence& key : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
        auto* shortcut = new QShortcut(key, this);
        connect(shortcut, &QShortcut::activated, this, &QWidget::close);
    }

    m_index = new QPushButton(u"&Index"_s, this);
    m_back = new QPushButton(u"&Back"_s, this);
    m_forward = new QPushButton(u"&Forward"_s, this);
    m_browser = new QTextBrowser(this);
    MakeAccessibleDocument(*m_browser);
    m_browser->setOpenLinks(false);
    m_browser->setOpenExternalLinks(false);
    // Tab goes from link to link and Return follows one, as in any browser; the caret moves by line
    // and word as well, so that a screen reader can read the text line by line.
    m_browser->setTextInteractionFlags(Qt::TextBrowserInteraction | Qt::TextSelectableByKeyboard);
    m_browser->setAccessibleName(windowTitle());
    m_back->setEnabled(false);
    m_forward->setEnabled(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_index);
    buttons->addWidget(m_back);
    buttons->addWidget(m_forward);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(m_browser);
    resize(640, 600);

    connect(m_index, &QPushButton::clicked, this, [this] { ShowTopic(u"index"_s); });
    connect(m_back, &QPushButton::clicked, m_browser, &QTextBrowser::backward);
    connect(m_forward, &QPushButton::clicked, m_browser, &QTextBrowser::forward);
    connect(m_browser, &QTextBrowser::backwardAvailable, m_back, &QPushButton::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, m_forward, &QPushButton::setEnabled);
    connect(m_browser, &QTextBrowser::anchorClicked, this, &HelpWindow::FollowLink);
    // A jump within the file changes the history but not always the source as Qt tells it.
    connect(m_browser, &QTextBrowser::sourceChanged, this, &HelpWindow::TellTopic);
    connect(m_browser, &QTextBrowser::historyChanged, this, &HelpWindow::TellTopic);
}

void HelpWindow::ShowTopic(const QString& anchor) {
    const QString name = HelpFileName();
    const QStringList places = Candidates(name);
    for (const QString& place : places) {
        const QFileInfo info(place);
        if (info.isFile() && info.isReadable()) {
            QUrl url = QUrl::fromLocalFile(place);
            url.setFragment(anchor);
            m_browser->setSource(url, QTextDocument::HtmlResource);
            return;
        }
    }
    ShowMissingFile(name, places);
}

void HelpWindow::FollowLink(const QUrl& link) {
    const QUrl target = m_browser->source().resolved(link);
    if (target.isLocalFile() && !m_browser->source().isEmpty() &&
        target.toLocalFile() == m_browser->source().toLocalFile()) {
        m_browser->setSource(target, QTextDocument::HtmlResource);
    }
}

// The topic's heading becomes the document's name, which a screen reader says after each jump; the
// caret goes to the heading, so that reading on by line starts at the topic.
void HelpWindow::TellTopic() {
    const QString anchor = m_browser->source().fragment();
    for (QTextBlock block = m_browser->document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (it.fragment().charFormat().anchorNames().contains(anchor)) {
                m_browser->setAccessibleName(block.text().trimmed());
                m_browser->setTextCursor(QTextCursor(block));
                return;
            }
        }
    }
    m_browser->setAccessibleName(windowTitle());
}

void HelpWindow::ShowMissingFile(const QString& name, const QStringList& places) {
    QString list;
    for (const QString& place : places) {
        list += u"<li>%1</li>"_s.arg(QDir::toNativeSeparators(place).toHtmlEscaped());
    }
    m_browser->clearHistory();
    m_browser->setHtml(
        u"<h2>The help file cannot be found</h2>"
        "<p>The help file <b>%1</b> was looked for here:</p><ul>%2</ul>"
        "<p>It is not there, or it cannot be read. The help file is installed together with "
        "the program; installing the program again puts it back.</p>"_s.arg(name.toHtmlEscaped(), list));
    m_browser->setAccessibleName(u"The help file cannot be found"_s);
}

HelpWindow& ViewerWindow(QWidget* owner) {
    auto& window = Viewer();
    if (window.isNull()) {
        window = new HelpWindow;
        qAddPostRoutine(DropViewer);
        if (owner != nullptr) {
            const QRect area = owner->window()->frameGeometry();
            window->move(area.center() - window->rect().center());
        }
    }
    return *window;
}

// A dialog running modally blocks every window that is not its own; the help window, asked for from such
// a dialog, becomes its own for the time being so that the user can read and scroll it.
void LetThroughModalDialog(HelpWindow& window) {
    window.winId(); // makes the native window, which carries the relation
    QWidget* modal = QApplication::activeModalWidget();
    QWindow* parent = modal != nullptr && modal != &window ? modal->windowHandle() : nullptr;
    window.windowHandle()->setTransientParent(parent);
}

void ShowViewer(const QString& anchor, QWidget* owner) {
    HelpWindow& window = ViewerWindow(owner);
    LetThroughModalDialog(window);
    window.ShowTopic(anchor);
    window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.show();
    window.raise();
    window.activateWindow();
}

} // namespace

void SetHelpFile(const QString& fileName) {
    HelpFileName() = fileName;
}

void ShowHelpContext(int context, QWidget* owner) {
    ShowViewer(u"context-%1"_s.arg(context), owner);
}

void ShowHelpIndex(QWidget* owner) {
    ShowViewer(u"index"_s, owner);
}

void QuitHelp() {
    if (!Viewer().isNull()) {
        Viewer()->close();
    }
}

#include "helpviewer.moc"
