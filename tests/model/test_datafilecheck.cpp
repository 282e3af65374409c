// SPDX-License-Identifier: GPL-3.0-or-later
// Telling a list of entries from the other files a user may open by mistake, on texts and files like
// the real ones: a list the program wrote, one edited by hand, a yearly one with blank years, an empty
// one; guides, notes, logs, tables, videos, channel and settings files, programs.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "../support/tempfolder.h"
#include "model/datafilecheck.h"
#include "model/foldorder.h"
#include "model/scheduledocument.h"
#include "support/failure.h"

using namespace std::string_literals;

namespace {

std::string Joined(const std::vector<std::string>& lines, const char* end = "\r\n") {
    std::string text;
    for (const std::string& line : lines) {
        text += line + end;
    }
    return text;
}

std::vector<std::string> Sorted(std::vector<std::string> lines) {
    std::sort(lines.begin(), lines.end(),
              [](const std::string& a, const std::string& b) { return CompareFolded(a, b) < 0; });
    return lines;
}

// Entry lines over a few weeks, in the order they were thought of, not the list's.
std::vector<std::string> EntryLines(int entries) {
    std::vector<std::string> lines;
    for (int i = 0; i < entries; ++i) {
        const int day = 1 + i % 28;
        lines.push_back("2026-12-" + std::string(day < 10 ? "0" : "") + std::to_string(day) +
                        " 20:15-21:45 ARD  + Evening concert " + std::to_string(i));
    }
    return lines;
}

// A list as the program writes it: entry lines in order, CR LF.
std::string WrittenList(int entries) {
    return Joined(Sorted(EntryLines(entries)));
}

// Bytes that look like the inside of a compressed video: no text, a line break here and there.
std::string NoiseBytes(std::size_t size) {
    std::string bytes(size, '\0');
    std::uint32_t state = 2463534242u;
    for (char& byte : bytes) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        byte = static_cast<char>(state >> 24);
    }
    return bytes;
}

// The start of a WebM file: the EBML header (its id begins with byte 26), then the segment.
const std::string WebmHeader = "\x1a\x45\xdf\xa3\x9f\x42\x86\x81\x01\x42\xf7\x81\x01\x42\xf2\x81\x04\x42\xf3"
                               "\x81\x08\x42\x82\x84webm\x42\x87\x81\x04\x42\x85\x81\x02\x18\x53\x80\x67"
                               "\x01\x00\x00\x00\x00\x1f\x43\xb6"s;

const char* const DpkgLog = "2026-03-02 10:15:32 startup archives unpack\n"
                            "2026-03-02 10:15:33 upgrade libc6:amd64 2.36-9 2.36-9+deb12u4\n"
                            "2026-03-02 10:15:33 status half-configured libc6:amd64 2.36-9\n"
                            "2026-03-02 10:15:33 status unpacked libc6:amd64 2.36-9\n"
                            "2026-03-02 10:15:33 status half-installed libc6:amd64 2.36-9\n"
                            "2026-03-02 10:15:35 status unpacked libc6:amd64 2.36-9+deb12u4\n"
                            "2026-03-02 10:15:35 startup packages configure\n"
                            "2026-03-02 10:15:35 configure libc6:amd64 2.36-9+deb12u4 <none>\n"
                            "2026-03-02 10:15:35 status half-configured libc6:amd64 2.36-9+deb12u4\n"
                            "2026-03-02 10:15:36 status installed libc6:amd64 2.36-9+deb12u4\n"
                            "2026-03-02 10:15:36 trigproc libc-bin:amd64 2.36-9+deb12u4 <none>\n";

const char* const BankExport =
    "Date;Value date;Payee;Purpose;Amount;Currency\r\n"
    "2026-03-01;2026-03-01;Supermarket Nord;Card payment 2026-02-28 18:44;-23.50;EUR\r\n"
    "2026-03-01;2026-03-01;Public radio licence;Direct debit 2026 Q1;-55.08;EUR\r\n"
    "2026-03-02;2026-03-02;Employer Ltd;Salary February 2026;2480.00;EUR\r\n"
    "2026-03-04;2026-03-04;Electricity Co;Monthly instalment 03/2026;-84.00;EUR\r\n"
    "2026-03-05;2026-03-05;Cash machine Main St;Cash 2026-03-05 12:01;-100.00;EUR\r\n";

// Birthdays and holidays without a year, as the Add dialog writes a blank year (the date's leading
// blanks taken away), as the old program's files and hand edits have it, and dated entries.
const std::vector<std::string> YearlyLines = {
    "-12-24     20:15-21:45 D01  + Christmas concert",
    "-12-31     23:00-  :   D01  ? New Year's Eve party",
    "    -12-24 20:15-21:45 D01  + Christmas concert",
    "    -  -01 19:00-19:15 Z01  - News",
    "2026-12-24 18:00-19:30 A01  + Carols from Kings",
    "2026-12-25 :    -:     A01  ? Christmas Day, times to come",
};

} // namespace

TEST(DataFileCheck, OddLines) {
    struct Case {
        std::string line;
        bool odd;
    };
    const Case cases[] = {
        {"2026-12-24 20:15-21:45 ARD  + Christmas concert", false},
        {"2026-12-24 20:15-21:45 ARD  + ", false}, // no title
        {"2026-12-24 20:15-21:45 ARD  +", false},  // its trailing blank gone
        {"2026-  -   20:15-21:45 ARD  ? Some day", false},
        {"2026-12-   __:__-__:__      ? A day not known", false},
        {"2026/12/24 20:15-21:45 ARD  + Other separators", false},
        {"2026-12-24 20:15-21:45 ARD  + Tab\tin the title", false},
        {"2026- 3- 5  9:30- 9:45 ARD  - One digit", false},
        {"    -12-24 20:15-21:45 D01  + No year", false},
        {"-12-24     20:15-21:45 D01  + No year, as the dialog writes it", false},
        {"2026-12-24 :    -:     D01  + No times, as the dialog writes them", false},
        {"", false},
        {"2026-12-24 20:15-21:45 ARD ", true}, // shorter than the columns
        {"ARD  Das Erste, the channel file's line", true},
        {"<programme start=\"20261224201500 +0100\" channel=\"ard.de\">", true},
        {"2026-12-24 20:15-21:45 ARD  * Another mark", true},
        {"2026-12-24 20:15:21:45 ARD  + A time with seconds", true},
        {"2026-12-24 10:15:32 status installed libc6:amd64 2.36-9", true},
        {"2026-03-01;2026-03-01;Supermarket Nord;Card payment;-23.50;EUR", true},
        {"2026-12-24,20:15,21:45,ARD,+,Concert,as a table", true},
        {"-12-24  x  20:15-21:45 D01  + Moved with something behind", true},
        {"2026-12-24 20:15-21:45 ARD  +Title at the mark", true},
        {"2026-12-24 20:15-21:45 ARD  + A NUL \0 in it"s, true},
        {"2026-12-24 20:15-21:45 ARD  + An escape \x1b[0m", true},
        {"2026-12-24 20:15-21:45 ARD  + The end \x1a of the text", true},
        {"2026-12-24 20:15-21:45 ARD  + " + std::string(226, 'x'), true}, // longer than a line holds
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsOddEntryLine(c.line), c.odd) << c.line;
    }
}

TEST(DataFileCheck, RealFiles) {
    const std::string list = WrittenList(200);
    std::string edited = WrittenList(20);
    edited.insert(0, "My recordings\r\n\r\n");
    edited += "todo: ask about the repeat\r\n";
    // A few lines added at the end, out of order, by an editor that ends lines with LF.
    const std::string appended = WrittenList(60) + "2026-12-02 09:00-09:30 ZDF  ? Morning news\n" +
                                 "2026-12-01 22:00-23:00 ZDF  + Late film\n";
    std::string cutInTwo = WrittenList(60);
    cutInTwo.insert(cutInTwo.find("\r\n", cutInTwo.size() / 2) + 2, "\x1a");
    std::vector<std::string> newestFirst = Sorted(EntryLines(60));
    std::reverse(newestFirst.begin(), newestFirst.end());
    struct Case {
        const char* name;
        std::string text;
        bool looksLikeList;
    };
    const Case cases[] = {
        {"a list the program wrote", list, true},
        {"a yearly list with blank years", Joined(Sorted(YearlyLines)), true},
        {"an empty file", "", true},
        {"empty lines only", "\r\n\r\n", true},
        {"a few odd lines among good ones", edited, true},
        {"a few lines added by hand", appended, true},
        {"as many odd lines as good ones", "2026-12-24 20:15-21:45 ARD  + Concert\r\nA note\r\n", true},
        {"a line without its line break", "2026-12-24 20:15-21:45 ARD  + Concert", true},
        {"the old end mark after the text", list + "\x1a", true},
        {"a list with LF line ends", Joined(Sorted(EntryLines(60)), "\n"), false},
        {"a list with CR line ends", Joined(Sorted(EntryLines(60)), "\r"), false},
        {"a list in the order entries were thought of", Joined(EntryLines(60)), false},
        {"a list newest first", Joined(newestFirst), false},
        {"two lists one after the other", list + list, false},
        {"a list with more after the end mark", WrittenList(10) + "\x1a" + list, false},
        {"a list an end mark cuts in two", cutInTwo, false},
        {"a dpkg log", DpkgLog, false},
        {"a bank export", BankExport, false},
        {"a guide",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tv>\n<programme start=\"20261224201500\">\n"
         "<title>Concert</title></programme>\n</tv>\n",
         false},
        {"a guide on one line", "\xEF\xBB\xBF<?xml version=\"1.0\"?><tv></tv>", false},
        {"a list under an XML declaration", "<?xml version=\"1.0\"?>\r\n" + list, false},
        {"a note", "Buy a new recorder\nand a cable\n", false},
        {"a channel file", "ARD  Das Erste\r\nZDF  Zweites Deutsches Fernsehen\r\n", false},
        {"a settings file", "[ZORV]\r\nDataFile=/home/me/week.zvd\r\nShowDuration=1\r\n", false},
        {"more odd lines than good ones", "2026-12-24 20:15-21:45 ARD  + Concert\r\nA note\r\nAnother\r\n",
         false},
        {"a program",
         "\x7f"
         "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0\x03\0>\0\x01\0\0\0"s,
         false},
        {"an image", "\x89PNG\r\n\x1a\n\0\0\0\rIHDR"s, false},
        {"a video's header alone", WebmHeader, false},
        {"a video", WebmHeader + NoiseBytes(DataFileSampleSize), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LooksLikeDataFile(c.text), c.looksLikeList) << c.name;
    }
}

TEST(DataFileCheck, FilesAreJudgedByTheirStart) {
    TempFolder folder;
    // A list the program wrote itself, and the same list edited by hand a little.
    ScheduleDocument document;
    for (const std::string& line : EntryLines(3000)) {
        document.Entries.Add(ShortText(line));
    }
    for (const std::string& line : YearlyLines) {
        document.Entries.Add(ShortText(line));
    }
    const std::string written = folder.Path("week.zvd");
    document.Save(ShortText(written));
    ASSERT_GT(ReadBytes(written).size(), DataFileSampleSize);
    EXPECT_TRUE(FileLooksLikeDataFile(written));
    std::string text = ReadBytes(written);
    text.insert(text.find("2026-12-03"), "2026-12-01 06:00-06:30 ZDF  ? Put in by hand\n");
    text.insert(0, "My list\r\n");
    const std::string edited = folder.Path("edited.zvd");
    WriteBytes(edited, text);
    EXPECT_TRUE(FileLooksLikeDataFile(edited));
    // A good start of more than the sample, then what would be odd lines; the line the sample cuts in
    // two is not judged.
    const std::string longList = folder.Path("long.zvd");
    WriteBytes(longList, text.substr(0, DataFileSampleSize + 10) + std::string(200000, 'x'));
    EXPECT_TRUE(FileLooksLikeDataFile(longList));
    const std::string guide = folder.Path("guide.xml");
    WriteBytes(guide, "<?xml version=\"1.0\"?>\n<tv/>\n" + text);
    EXPECT_FALSE(FileLooksLikeDataFile(guide));
    // What stands after an early byte 26 counts: a save would lose it.
    const std::string video = folder.Path("v.mkv");
    WriteBytes(video, WebmHeader + NoiseBytes(2 << 20));
    EXPECT_FALSE(FileLooksLikeDataFile(video));
    const std::string log = folder.Path("dpkg.log");
    WriteBytes(log, DpkgLog);
    EXPECT_FALSE(FileLooksLikeDataFile(log));
    const std::string table = folder.Path("account.csv");
    WriteBytes(table, BankExport);
    EXPECT_FALSE(FileLooksLikeDataFile(table));
    EXPECT_EQ(
        [&] {
            try {
                RefuseUnlessDataFile(table);
            } catch (const Failure& failure) {
                return std::string(failure.what());
            }
            return std::string();
        }(),
        table + " does not look like a Zorv data file.");
    EXPECT_NO_THROW(RefuseUnlessDataFile(written));
    // Nothing to judge: the load says what is wrong.
    EXPECT_TRUE(FileLooksLikeDataFile(folder.Path("missing.zvd")));
    EXPECT_TRUE(FileLooksLikeDataFile(folder.Path("")));
    const std::string fifo = folder.Path("pipe.zvd");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_TRUE(FileLooksLikeDataFile(fifo)); // and does not wait for a writer
}
