// SPDX-License-Identifier: GPL-3.0-or-later
// Clipboard text: the marker test, the entry taken from behind it and the Windows-1252 conversion.

#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/cp1252.h"
#include "model/entryline.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const ShortText text(bytes);

    // Bytes survive the trip to the clipboard's Unicode text and back.
    if (ToWindows1252(FromWindows1252(text)) != text)
        std::abort();
    // Any Unicode text from another program converts without fault and fits a short text.
    const QString foreign = QString::fromUtf16(reinterpret_cast<const char16_t*>(data), size / 2);
    const ShortText converted = ToWindows1252(foreign);
    if (IsMarkedEntryText(converted)) {
        const ShortText line = EntryFromClipboardText(converted);
        if (line.Length() + 6 != converted.Length() && !(converted.Length() <= 6 && line.Length() == 0))
            std::abort();
        if (MakeDisplayLine(line, true).Length() > 255)
            std::abort();
    }
    if (MakeClipboardText(text).Length() > 255 || !IsMarkedEntryText(MakeClipboardText(text)))
        std::abort();
    return 0;
}
