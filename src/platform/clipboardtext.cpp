#include "platform/clipboardtext.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <algorithm>

#include "core/cp1252.h"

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
    const auto lineEnd =
        std::find_if(text.cbegin(), text.cend(), [](QChar c) { return c == u'\r' || c == u'\n'; });
    return ToWindows1252(text.left(lineEnd - text.cbegin()));
}

void WriteClipboardText(ShortText text) {
    QGuiApplication::clipboard()->setText(FromWindows1252(text), QClipboard::Clipboard);
}
