// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's message boxes ("Error", "Information", "Confirm") and a hook that lets tests answer
// the next box without showing it.

#include <QList>
#include <QString>

class QWidget;

enum class MsgAnswer { Ok, Yes, No, Cancel };

// "Error" with a stop icon and OK.
void ShowErrorBox(QWidget* parent, const QString& text);
// "Information" with OK.
void ShowInformationBox(QWidget* parent, const QString& text);
// "Confirm" with a question icon and Yes, No, Cancel; closing the box any other way answers Cancel.
MsgAnswer AskConfirm(QWidget* parent, const QString& text);
// "Confirm" with a question icon and Yes and No, for a question whose Yes loses something: No is the
// default button, and closing the box any other way answers No.
MsgAnswer AskYesNo(QWidget* parent, const QString& text);
// "Confirm" with a question icon and Yes and No, Yes the default; closing the box otherwise answers No.
MsgAnswer AskYesNoDefaultYes(QWidget* parent, const QString& text);
// A box with the given title and a stop icon and OK (the general error report's).
void ShowStopBox(QWidget* parent, const QString& title, const QString& text);

// Test hook: while answers are queued, boxes are not shown; each takes the next answer and is recorded.
struct ShownMessage {
    QString Title;
    QString Text;
};
void QueueMessageAnswer(MsgAnswer answer);
// Every box shown (or answered from the queue) since the last call, oldest first.
QList<ShownMessage> TakeShownMessages();
// Forgets the answers still queued and the boxes recorded, so that a test that failed before its
// boxes came leaves nothing to the next one; the tests' cleanup calls it.
void ClearMessageAnswers();
