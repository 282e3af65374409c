// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/entryline.h"

#include "model/clocktime.h"

namespace {

// The display line inserts its duration before the channel.
constexpr std::uint8_t DateColumn = EntryColumns::Date;
constexpr std::uint8_t DateWidth = EntryColumns::DateWidth;
constexpr std::uint8_t TimeFromColumn = EntryColumns::TimeFrom;
constexpr std::uint8_t TimeToColumn = EntryColumns::TimeTo;
constexpr std::uint8_t TimeWidth = EntryColumns::TimeWidth;
constexpr std::uint8_t ChannelColumn = EntryColumns::Channel;
constexpr std::uint8_t ChannelWidth = EntryColumns::ChannelWidth;
constexpr std::uint8_t MarkColumn = EntryColumns::Mark;
constexpr std::uint8_t TitleColumn = EntryColumns::Title;
constexpr std::uint8_t RestOfLine = 255;
// The marker takes six characters, so the entry behind it starts at column 7.
constexpr std::uint8_t ClipboardEntryColumn = 7;
constexpr std::uint8_t MarkedTextPrefix = 3;

// Cuts and then pads, so the result has exactly width characters and the fields after it keep
// their columns.
ShortText FitToColumn(ShortText text, std::uint8_t width) {
    return PadRight(LeftChars(text, width), ' ', width);
}

void Append(ShortText& line, ShortText part) {
    AppendChars(line, part, RestOfLine);
}

} // namespace

// The parts before the title add up to 10+1+5+1+5+1+4+1+1+1 = 30 characters, which puts the title
// at column 31. A change here must be matched in EntryColumns, since the functions below read the
// fields back by position alone.
ShortText MakeEntryLine(ShortText date, ShortText timeFrom, ShortText timeTo, ShortText channel,
                        ShortText recordMark, ShortText title) {
    ShortText line = FitToColumn(date, DateWidth);
    AppendChar(line, ' ');
    Append(line, FitToColumn(timeFrom, TimeWidth));
    AppendChar(line, '-');
    Append(line, FitToColumn(timeTo, TimeWidth));
    AppendChar(line, ' ');
    Append(line, FitToColumn(channel, ChannelWidth));
    AppendChar(line, ' ');
    Append(line, FitToColumn(recordMark, 1));
    AppendChar(line, ' ');
    // The title is last, so nothing depends on its width and it needs no padding.
    Append(line, TrimRight(title));
    return line;
}

ShortText EntryDateOf(ShortText line) {
    return MidChars(line, DateColumn, DateWidth);
}
ShortText EntryTimeFromOf(ShortText line) {
    return MidChars(line, TimeFromColumn, TimeWidth);
}
ShortText EntryTimeToOf(ShortText line) {
    return MidChars(line, TimeToColumn, TimeWidth);
}
ShortText EntryChannelOf(ShortText line) {
    return MidChars(line, ChannelColumn, ChannelWidth);
}
ShortText EntryMarkOf(ShortText line) {
    return MidChars(line, MarkColumn, 1);
}
ShortText EntryTitleOf(ShortText line) {
    return MidChars(line, TitleColumn, RestOfLine);
}

bool IsEntryOnChannel(ShortText line, ShortText ident) {
    return FitToColumn(EntryChannelOf(line), ChannelWidth) == FitToColumn(ident, ChannelWidth);
}

ShortText WithEntryChannel(ShortText line, ShortText ident) {
    ShortText changed = LeftChars(line, ChannelColumn - 1);
    Append(changed, FitToColumn(ident, ChannelWidth));
    Append(changed, MidChars(line, ChannelColumn + ChannelWidth, RestOfLine));
    return changed;
}

// yes wins when both yes and no are set.
ShortText MakeRecordMark(bool yes, bool no, bool /*neutral: whatever is neither yes nor no*/) {
    if (yes) {
        return "+";
    }
    return no ? "-" : "?";
}

ShortText MakeDisplayLine(ShortText line, bool showDuration) {
    if (!showDuration) {
        return line;
    }
    // Keeps columns 1 to 23, up to the blank before the channel. Three characters of duration and
    // a blank follow, so the channel moves from column 24 to 28: the Entry...Of functions fit the
    // stored line, not this one.
    ShortText display = LeftChars(line, ChannelColumn - 1);
    Append(display, DurationText(EntryTimeFromOf(line), EntryTimeToOf(line)));
    AppendChar(display, ' ');
    Append(display, MidChars(line, ChannelColumn, RestOfLine));
    return display;
}

ShortText MakeClipboardText(ShortText line) {
    ShortText text = ClipboardMarker;
    Append(text, line);
    return text;
}

// Only the first three characters of the marker are compared, not all six.
bool IsMarkedEntryText(ShortText text) {
    return CompareLeft(text, ClipboardMarker, MarkedTextPrefix) == 0;
}

// Cuts by position without looking at the marker, so the text has to be tested with
// IsMarkedEntryText first.
ShortText EntryFromClipboardText(ShortText text) {
    return MidChars(text, ClipboardEntryColumn, RestOfLine);
}
