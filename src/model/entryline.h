#pragma once
// One entry as one fixed-column line: date, times, channel, record mark, title; its display line with
// the duration inserted, and its clipboard text behind the marker.

#include "support/shorttext.h"

ShortText MakeEntryLine(ShortText date, ShortText timeFrom, ShortText timeTo, ShortText channel,
                        ShortText recordMark, ShortText title);
ShortText EntryDateOf(ShortText line);
ShortText EntryTimeFromOf(ShortText line);
ShortText EntryTimeToOf(ShortText line);
ShortText EntryChannelOf(ShortText line);
ShortText EntryMarkOf(ShortText line);
ShortText EntryTitleOf(ShortText line);
ShortText MakeRecordMark(bool yes, bool no, bool neutral);
ShortText MakeDisplayLine(ShortText line, bool showDuration);

inline constexpr const char* ClipboardMarker = "ZORV16";
ShortText MakeClipboardText(ShortText line);
bool IsMarkedEntryText(ShortText text);
ShortText EntryFromClipboardText(ShortText text);
