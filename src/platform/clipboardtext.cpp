// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/clipboardtext.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <algorithm>

#include "core/cp1252.h"

// Moves plain text between the system clipboard and Windows-1252 short texts. The readers fetch
// the clipboard's data anew on each call and give an empty result when there is none or it holds
// no text; the writers convert to Unicode and replace the contents.
bool ClipboardHasText() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    return data != nullptr && data->hasText();
}

ShortText ReadClipboardText() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    if (data == nullptr || !data->hasText()) {
        return {};
    }
    // The program's clipboard texts are one line; a one-line field keeps what stands before the break.
    const QString text = data->text();
    // With no break this is cend(), so the whole text is kept; a text that starts with a break
    // gives an empty result.
    const auto lineEnd =
        std::find_if(text.cbegin(), text.cend(), [](QChar c) { return c == u'\r' || c == u'\n'; });
    return ToWindows1252(text.left(lineEnd - text.cbegin()));
}

void WriteClipboardText(ShortText text) {
    QGuiApplication::clipboard()->setText(FromWindows1252(text), QClipboard::Clipboard);
}

std::vector<ShortText> ReadClipboardLines() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    if (data == nullptr || !data->hasText()) {
        return {};
    }
    std::vector<ShortText> lines;
    const QString text = data->text();
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = start;
        while (end < text.size() && text[end] != u'\r' && text[end] != u'\n') {
            ++end;
        }
        // The LF of a CR LF pair shows up as an empty run and is dropped like a blank line:
        // "a\r\nb" gives runs 0-1, 2-2 and 3-4, so two lines.
        if (end > start) {
            lines.push_back(ToWindows1252(text.mid(start, end - start)));
        }
        start = end + 1;
    }
    return lines;
}

void WriteClipboardLines(int count, const std::function<ShortText(int)>& text) {
    QString lines;
    // A count of zero skips the loop, and the clipboard is then set to an empty text.
    for (int k = 0; k < count; ++k) {
        if (k > 0) {
            lines += u'\n';
        }
        lines += FromWindows1252(text(k));
    }
    QGuiApplication::clipboard()->setText(lines, QClipboard::Clipboard);
}
