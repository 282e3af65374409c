// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/recordingspan.h"

#include <algorithm>
#include <optional>

#include "model/entrytime.h"

namespace {

constexpr std::int64_t MinutesPerDay = 1440;
constexpr std::size_t MarkColumn = EntryColumns::Offset(EntryColumns::Mark);
constexpr std::size_t DateLength = EntryColumns::DateWidth;

// The span of a line whose date and times have been read.
bool SpanOfTime(const std::optional<EntryTime>& time, RecordingSpan& span) {
    if (!time || !time->End) {
        return false;
    }
    span.Start = time->Day * MinutesPerDay + time->Start;
    span.End = time->Day * MinutesPerDay + *time->End;
    return true;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsClock(unsigned hour, unsigned minute) {
    return (hour <= 23 && minute <= 59) || (hour == 24 && minute == 0);
}

} // namespace

bool RecordingSpanOf(std::string_view line, RecordingSpan& span) {
    return line.size() > MarkColumn && line[MarkColumn] == '+' && SpanOfTime(EntryTimeOf(line), span);
}

bool SpanReader::Read(std::string_view line, RecordingSpan& span, bool& inOrder) {
    // "yyyy-mm-dd hh:mm-hh:mm cccc +"
    if (line.size() <= MarkColumn || line[MarkColumn] != '+') {
        return false;
    }
    inOrder = true;
    // The shape of the times, tested all at once: nearly every line has it.
    const auto digit = [&line](std::size_t at) { return static_cast<unsigned>(line[at] - '0'); };
    const unsigned h1 = digit(11), h2 = digit(12), m1 = digit(14), m2 = digit(15);
    const unsigned h3 = digit(17), h4 = digit(18), m3 = digit(20), m4 = digit(21);
    const bool shaped = ((line[10] ^ ' ') | (line[13] ^ ':') | (line[16] ^ '-') | (line[19] ^ ':')) == 0 &&
                        std::max({h1, h2, m1, m2, h3, h4, m3, m4}) <= 9;
    if (!shaped) {
        return ReadByRule(line, span, inOrder);
    }
    const int from = static_cast<int>((h1 * 10 + h2) * 60 + m1 * 10 + m2);
    const int to = static_cast<int>((h3 * 10 + h4) * 60 + m3 * 10 + m4);
    if (!IsClock(h1 * 10 + h2, m1 * 10 + m2) || !IsClock(h3 * 10 + h4, m3 * 10 + m4) || from == to) {
        return false;
    }
    if (!m_known || line.compare(0, DateLength, std::string_view(m_date, DateLength)) != 0) {
        line.copy(m_date, DateLength);
        m_known = true;
        m_digits = IsDigit(line[5]) && IsDigit(line[8]);
        const std::optional<std::int64_t> day = EntryDayOf(line.substr(0, DateLength));
        m_valid = day.has_value();
        m_dayStart = day.value_or(0) * MinutesPerDay;
    }
    if (!m_digits) {
        return ReadByRule(line, span, inOrder);
    }
    if (!m_valid) {
        return false;
    }
    span.Start = m_dayStart + from;
    span.End = m_dayStart + to + (to < from ? MinutesPerDay : 0);
    // 24:00 to 00:00 is no time at all, as two equal times are.
    return span.End > span.Start;
}

bool SpanReader::ReadByRule(std::string_view line, RecordingSpan& span, bool& inOrder) {
    inOrder = IsFullyWritten(line);
    return SpanOfTime(EntryTimeOf(line), span);
}
