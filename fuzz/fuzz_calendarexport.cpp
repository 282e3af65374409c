// SPDX-License-Identifier: GPL-3.0-or-later
// The calendar file from any data file: whatever the lines hold, libical reads back one event for each
// entry exported, every line is at most 75 bytes, and no text makes a property or an event of its own.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <libical/ical.h>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/calendarexport.h"
#include "model/channeltable.h"
#include "model/entrylist.h"
#include "model/textlistfile.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // A zone with daylight-saving changes, whatever the machine's.
    setenv("TZ", "Europe/Berlin", 1);
    tzset();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> lines;
    SplitTextList(std::string_view(reinterpret_cast<const char*>(data), size),
                  [&lines](std::string_view line) { lines.emplace_back(line); });
    // The first line, when there is one, is a channel line as well.
    ChannelTable channels;
    if (!lines.empty()) {
        channels.Add(ShortText(lines.front()));
    }
    EntryList entries;
    entries.Assign(lines);

    CalendarExportOptions options;
    options.AlarmMinutesBefore = size % 2 == 0 ? 5 : 999;
    options.RecordOnly = size % 3 == 0;
    CalendarExportCounts counts;
    const std::string text =
        MakeCalendarText(entries, channels, options, QDate(2026, 3, 29),
                         QDateTime(QDate(2026, 3, 29), QTime(1, 30), QTimeZone::utc()), counts);
    if (counts.Exported + counts.Skipped > entries.Count())
        std::abort();
    // Valid UTF-8 and lines of at most 75 bytes, each ended by CR LF.
    if (!QString::fromUtf8(text).toUtf8().toStdString().starts_with(text) || !text.ends_with("\r\n"))
        std::abort();
    std::size_t start = 0;
    for (std::size_t end = text.find("\r\n"); end != std::string::npos; end = text.find("\r\n", start)) {
        if (end - start > 75 || text.substr(start, end - start).find_first_of("\r\n") != std::string::npos)
            std::abort();
        start = end + 2;
    }
    if (start != text.size())
        std::abort();

    icalcomponent* calendar = icalcomponent_new_from_string(text.c_str());
    if (calendar == nullptr)
        std::abort();
    int events = 0;
    for (icalcomponent* e = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT); e != nullptr;
         e = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT)) {
        ++events;
        if (icalcomponent_count_properties(e, ICAL_SUMMARY_PROPERTY) > 1 ||
            icalcomponent_count_properties(e, ICAL_DTSTART_PROPERTY) != 1 ||
            icalcomponent_count_components(e, ICAL_VALARM_COMPONENT) != 1)
            std::abort();
    }
    icalcomponent_free(calendar);
    if (events != counts.Exported)
        std::abort();
    return 0;
}
