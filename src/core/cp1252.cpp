// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/cp1252.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace {

// The code page's characters for the bytes 0x80..0x9F. The five bytes the code page leaves undefined
// stand for the C1 control of the same number, so that every byte survives a trip through a widget.
constexpr std::array<char16_t, 32> HighBytePage = {
    u'\u20AC', u'\u0081', u'\u201A', u'\u0192', u'\u201E', u'\u2026', u'\u2020', u'\u2021',
    u'\u02C6', u'\u2030', u'\u0160', u'\u2039', u'\u0152', u'\u008D', u'\u017D', u'\u008F',
    u'\u0090', u'\u2018', u'\u2019', u'\u201C', u'\u201D', u'\u2022', u'\u2013', u'\u2014',
    u'\u02DC', u'\u2122', u'\u0161', u'\u203A', u'\u0153', u'\u009D', u'\u017E', u'\u0178'};

constexpr char16_t FirstHigh = 0x80;
constexpr char16_t EndOfHigh = 0xA0;

// The byte that holds the character, or -1 when the code page has none.
int ByteOf(char16_t c) {
    if (c < FirstHigh || (c >= EndOfHigh && c <= 0xFF)) {
        return c;
    }
    const auto* found = std::find(HighBytePage.begin(), HighBytePage.end(), c);
    if (found == HighBytePage.end()) {
        return -1;
    }
    return FirstHigh + static_cast<int>(std::distance(HighBytePage.begin(), found));
}

// Calls put with the byte of each character, "?" for one the code page cannot hold, up to limit bytes.
template <class Put> void EncodeWindows1252(QStringView text, std::size_t limit, Put&& put) {
    std::size_t length = 0;
    for (qsizetype i = 0; i < text.size() && length < limit; ++i, ++length) {
        const QChar c = text.at(i);
        // A character beyond the 16-bit range is one character even though it takes two units.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            ++i;
        }
        const int byte = ByteOf(c.unicode());
        put(static_cast<char>(byte < 0 ? '?' : byte));
    }
}

} // namespace

QString FromWindows1252(std::string_view bytes) {
    QString text;
    text.reserve(static_cast<qsizetype>(bytes.size()));
    for (const char byte : bytes) {
        const auto b = static_cast<unsigned char>(byte);
        const char16_t c = (b >= FirstHigh && b < EndOfHigh) ? HighBytePage[b - FirstHigh] : char16_t{b};
        text.append(QChar(c));
    }
    return text;
}

ShortText ToWindows1252(const QString& text) {
    ShortText result;
    char* out = result.MutableData();
    int length = 0;
    EncodeWindows1252(text, ShortText::Capacity, [&](char byte) { out[length++] = byte; });
    result.SetLength(static_cast<std::uint8_t>(length));
    return result;
}

std::string Windows1252Bytes(QStringView text) {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    EncodeWindows1252(text, bytes.max_size(), [&bytes](char byte) { bytes += byte; });
    return bytes;
}

bool IsWindows1252(QChar c) {
    return ByteOf(c.unicode()) >= 0;
}
