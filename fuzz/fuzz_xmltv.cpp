// SPDX-License-Identifier: GPL-3.0-or-later
// TV guides: the reader on any bytes, then every programme it yields made an entry line with its
// channel, against a list and a channel table that already hold a few lines.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <unistd.h>

#include "exchange/guideimport.h"
#include "exchange/guidetime.h"
#include "exchange/xmltvreader.h"
#include "model/entryline.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // The first line alone is also a time text.
    (void)ParseGuideTime(bytes.substr(0, std::min<std::size_t>(bytes.find('\n'), 64)));

    Guide guide;
    GuideReadOptions options;
    options.Language = "de";
    // Compressed bytes go through a file, as the gzip reader takes them only from one.
    const bool compressed = size >= 2 && data[0] == 0x1f && data[1] == 0x8b;
    static const std::string path = "/dev/shm/zorv-fuzz-guide-" + std::to_string(::getpid()) + ".xml.gz";
    try {
        if (compressed) {
            std::FILE* file = std::fopen(path.c_str(), "wb");
            if (file == nullptr)
                return 0;
            std::fwrite(data, 1, size, file);
            std::fclose(file);
            ReadGuideFile(path, options, guide);
        } else {
            ReadGuideText(bytes, "fuzz.xml", options, guide);
        }
    } catch (const GuideError& error) {
        const std::string_view message(error.what());
        if (message.substr(0, 18) != "Cannot read guide " ||
            (!compressed && message.substr(18, 9) != "fuzz.xml:"))
            std::abort();
        return 0;
    }
    for (const GuideProgramme& programme : guide.Programmes) {
        if (programme.Channel >= static_cast<int>(guide.Channels.size()) ||
            programme.Title.size() > GuideNameLimit || programme.SubTitle.size() > GuideNameLimit ||
            programme.Desc.size() > GuideDescLimit)
            std::abort();
    }
    // Read again keeping every other programme: those kept are the same, their stops too, as a stop
    // may come from a programme left out.
    Guide some;
    std::size_t seen = 0;
    options.Keep = [&seen](const Guide&, const GuideProgramme&) { return seen++ % 2 == 0; };
    if (compressed) {
        ReadGuideFile(path, options, some);
    } else {
        ReadGuideText(bytes, "fuzz.xml", options, some);
    }
    if (some.Programmes.size() != (guide.Programmes.size() + 1) / 2)
        std::abort();
    for (std::size_t i = 0; i < some.Programmes.size(); ++i) {
        const GuideProgramme& a = some.Programmes[i];
        const GuideProgramme& b = guide.Programmes[2 * i];
        if (a.HasStop != b.HasStop || (a.HasStop && a.Stop != b.Stop) || a.Start != b.Start ||
            a.Title != b.Title)
            std::abort();
    }
    ChannelTable channels;
    channels.Add(ShortText("ARD  Das Erste"));
    channels.Add(ShortText("CH   Channel"));
    EntryList entries;
    entries.Add(ShortText("2026-03-14 20:15-21:45 ARD  + Tatort"));
    std::vector<int> all(guide.Programmes.size());
    for (std::size_t i = 0; i < all.size(); ++i) {
        all[i] = static_cast<int>(i);
    }
    const GuideImport import = PlanGuideImport(guide, all, channels, entries, '?');
    if (import.Added + import.AlreadyInList + import.Skipped != static_cast<int>(all.size()) ||
        import.Lines.size() != static_cast<std::size_t>(import.Added))
        std::abort();
    for (const ShortText& line : import.Lines) {
        if (line.Length() < 30 || EntryMarkOf(line) != ShortText("?"))
            std::abort();
    }
    return 0;
}
