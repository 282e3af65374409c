#include "model/entryline.h"

#include "model/clocktime.h"

namespace {

// Column layout of an entry line; the display line inserts its duration before the channel.
constexpr std::uint8_t DateColumn = 1;
constexpr std::uint8_t DateWidth = 10;
constexpr std::uint8_t TimeFromColumn = 12;
constexpr std::uint8_t TimeToColumn = 18;
constexpr std::uint8_t TimeWidth = 5;
constexpr std::uint8_t ChannelColumn = 24;
constexpr std::uint8_t ChannelWidth = 4;
constexpr std::uint8_t MarkColumn = 29;
constexpr std::uint8_t TitleColumn = 31;
constexpr std::uint8_t RestOfLine = 255;
constexpr std::uint8_t ClipboardEntryColumn = 7;
constexpr std::uint8_t MarkedTextPrefix = 3;

ShortText FitToColumn(ShortText text, std::uint8_t width) {
    return PadRight(LeftChars(text, width), ' ', width);
}

void Append(ShortText& line, ShortText part) {
    AppendChars(line, part, RestOfLine);
}

} // namespace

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

bool IsMarkedEntryText(ShortText text) {
    return CompareLeft(text, ClipboardMarker, MarkedTextPrefix) == 0;
}

ShortText EntryFromClipboardText(ShortText text) {
    return MidChars(text, ClipboardEntryColumn, RestOfLine);
}
