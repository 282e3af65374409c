// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One entry as one fixed-column line: date, times, channel, record mark, title; its display line with
// the duration inserted, and its clipboard text behind the marker.

#include <cstddef>

#include "support/shorttext.h"

// Where the fields of an entry line stand: 1-based columns and their widths. Column 11 holds a blank,
// 17 a "-", 23, 28 and 30 blanks.
struct EntryColumns {
    static constexpr std::size_t Date = 1;
    static constexpr std::size_t DateWidth = 10;
    static constexpr std::size_t TimeFrom = 12;
    static constexpr std::size_t TimeTo = 18;
    static constexpr std::size_t TimeWidth = 5;
    static constexpr std::size_t Channel = 24;
    static constexpr std::size_t ChannelWidth = 4;
    static constexpr std::size_t Mark = 29;
    static constexpr std::size_t Title = 31;
    // The 0-based place of a column in the line's bytes.
    static constexpr std::size_t Offset(std::size_t column) { return column - 1; }
};

ShortText MakeEntryLine(ShortText date, ShortText timeFrom, ShortText timeTo, ShortText channel,
                        ShortText recordMark, ShortText title);
ShortText EntryDateOf(ShortText line);
ShortText EntryTimeFromOf(ShortText line);
ShortText EntryTimeToOf(ShortText line);
ShortText EntryChannelOf(ShortText line);
ShortText EntryMarkOf(ShortText line);
ShortText EntryTitleOf(ShortText line);
// True when the entry's channel column holds the identifier (as a channel line begins with it: four
// columns, blanks after), byte for byte, as the channel table looks an entry's channel up.
bool IsEntryOnChannel(ShortText line, ShortText ident);
// The entry line with the identifier in its channel column instead.
ShortText WithEntryChannel(ShortText line, ShortText ident);
ShortText MakeRecordMark(bool yes, bool no, bool neutral);
ShortText MakeDisplayLine(ShortText line, bool showDuration);

inline constexpr const char* ClipboardMarker = "ZORV16";
ShortText MakeClipboardText(ShortText line);
bool IsMarkedEntryText(ShortText text);
ShortText EntryFromClipboardText(ShortText text);
