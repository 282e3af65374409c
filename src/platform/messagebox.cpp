// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/messagebox.h"

#include <QMessageBox>
#include <QQueue>
#include <utility>

namespace {

// Puts up message boxes through ShowBox, to which the public functions pass their icon, title and
// buttons. ShowBox records the message, then either takes a queued answer or runs a modal box and
// translates the button pressed. The queue and the record are shared by all callers without a
// lock, and the record grows until TakeShownMessages empties it.
QQueue<MsgAnswer>& QueuedAnswers() {
    static QQueue<MsgAnswer> answers;
    return answers;
}

QList<ShownMessage>& ShownMessages() {
    static QList<ShownMessage> shown;
    return shown;
}

// The program's texts use a carriage return alone as a line break, which a label would not show.
QString DisplayText(QString text) {
    // Pairs go first; otherwise the "\r" of "a\r\nb" would become a second line break.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

MsgAnswer AnswerOf(QMessageBox::StandardButton button) {
    switch (button) {
    case QMessageBox::Ok:
        return MsgAnswer::Ok;
    case QMessageBox::Yes:
        return MsgAnswer::Yes;
    case QMessageBox::No:
        return MsgAnswer::No;
    default:
        return MsgAnswer::Cancel;
    }
}

MsgAnswer ShowBox(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text,
                  QMessageBox::StandardButtons buttons, QMessageBox::StandardButton escapeButton,
                  QMessageBox::StandardButton defaultButton = QMessageBox::NoButton) {
    // Recorded before the box opens, with the text's carriage returns still as the caller gave
    // them.
    ShownMessages().append({title, text});
    if (!QueuedAnswers().isEmpty()) {
        // The answer is not checked against the buttons, so a test has to queue one that the
        // caller can expect.
        return QueuedAnswers().dequeue();
    }
    QMessageBox box(icon, title, DisplayText(text), buttons, parent);
    // Otherwise a text that looks like HTML would be taken as markup.
    box.setTextFormat(Qt::PlainText);
    box.setEscapeButton(escapeButton);
    // The first button is the default one, as the user of the old program is used to.
    if (defaultButton == QMessageBox::NoButton) {
        // Yes when it is offered, as in AskConfirm, otherwise Ok.
        defaultButton = buttons.testFlag(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok;
    }
    box.setDefaultButton(defaultButton);
    return AnswerOf(static_cast<QMessageBox::StandardButton>(box.exec()));
}

} // namespace

void ShowErrorBox(QWidget* parent, const QString& text) {
    ShowStopBox(parent, QStringLiteral("Error"), text);
}

void ShowInformationBox(QWidget* parent, const QString& text) {
    ShowBox(parent, QMessageBox::Information, QStringLiteral("Information"), text, QMessageBox::Ok,
            QMessageBox::Ok);
}

MsgAnswer AskConfirm(QWidget* parent, const QString& text) {
    return ShowBox(parent, QMessageBox::Question, QStringLiteral("Confirm"), text,
                   QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Cancel);
}

MsgAnswer AskYesNo(QWidget* parent, const QString& text) {
    return ShowBox(parent, QMessageBox::Question, QStringLiteral("Confirm"), text,
                   QMessageBox::Yes | QMessageBox::No, QMessageBox::No, QMessageBox::No);
}

MsgAnswer AskYesNoDefaultYes(QWidget* parent, const QString& text) {
    return ShowBox(parent, QMessageBox::Question, QStringLiteral("Confirm"), text,
                   QMessageBox::Yes | QMessageBox::No, QMessageBox::No, QMessageBox::Yes);
}

void ShowStopBox(QWidget* parent, const QString& title, const QString& text) {
    // The answer is dropped, but a queued one is still used up by this box.
    ShowBox(parent, QMessageBox::Critical, title, text, QMessageBox::Ok, QMessageBox::Ok);
}

void QueueMessageAnswer(MsgAnswer answer) {
    QueuedAnswers().enqueue(answer);
}

QList<ShownMessage> TakeShownMessages() {
    // Leaves an empty list behind, so each message is handed out once.
    return std::exchange(ShownMessages(), {});
}

void ClearMessageAnswers() {
    QueuedAnswers().clear();
    ShownMessages().clear();
}
