// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The status line under the list: the state panel tells what the program is doing (or, while it does
// nothing, how many recordings clash), the file panel shows the data file's path or a notice for a moment.

#include <QString>
#include <QTimer>
#include <QWidget>
#include <cstdint>

#include "support/shorttext.h"

class ListSession;
class QLabel;

inline constexpr int StatusTextCount = 7;
extern const char* const StatusTexts[StatusTextCount];

// The indexes into StatusTexts.
enum TStatusText : std::int8_t {
    stNone,
    stReady,
    stSearching,
    stReading,
    stSaving,
    stPrinting,
    stPrintSetup,
};

class StatusLine final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StatusLine)
public:
    // Shows the session's data file whenever a status text is set, and follows its selection and
    // clashes.
    StatusLine(const ListSession& session, QWidget* parent);

    QLabel* StatePanel() const { return m_state; }
    QLabel* FilePanel() const { return m_file; }
    std::int8_t Index() const { return m_index; }
    // Shows a status text (an index into StatusTexts) and the data file; returns the one it replaces.
    std::int8_t Set(std::int8_t index);
    // While the state panel has no status text of its own, it counts the selected rows when there are
    // several ("3 selected") and the clashes.
    void ShowOverlaps();
    void ShowSelected(int count);
    // A text that may be longer than the state panel (the clash count, an export's summary): the panel
    // grows to hold it, and the next status text puts it back to its own width.
    void ShowWideStateText(const QString& text);
    // A notice in the file panel, until the status is set again or the time is over.
    void ShowNotice(const QString& text, int milliseconds);

private:
    const ListSession& m_session;
    QLabel* m_state;
    QLabel* m_file;
    std::int8_t m_index = stNone;
    int m_selected = 0;
    QTimer m_noticeTimer;
};

// A status text for as long as this lives (a search, a save, printing); the one before comes back.
class TemporaryStatus final {
public:
    TemporaryStatus(StatusLine& line, std::int8_t index) : m_line(line), m_before(line.Set(index)) {}
    ~TemporaryStatus() { m_line.Set(m_before); }
    TemporaryStatus(const TemporaryStatus&) = delete;
    TemporaryStatus& operator=(const TemporaryStatus&) = delete;

private:
    StatusLine& m_line;
    std::int8_t m_before;
};
