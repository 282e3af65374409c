// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "../support/tempfolder.h"
#include "model/regularfile.h"
#include "model/textlistfile.h"
#include "support/failure.h"

namespace {

using Lines = std::vector<std::string>;

// Adapts a vector to the writer, which takes a line count and a callback for the line at an index.
// The views point into the vector, so it must stay unchanged during the write.
void WriteLines(const std::string& path, const Lines& lines) {
    WriteTextListFile(path, lines.size(), [&lines](std::size_t i) { return std::string_view(lines[i]); });
}

// Turns a Failure into its text, or gives "no failure". Other exceptions pass through and fail the
// test.
std::string FailureOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const Failure& failure) {
        return failure.what();
    }
    return "no failure";
}

TEST(TextListFile, ReadsEveryLineBreakAndCutsLongLines) {
    struct Case {
        const char* name;
        std::string bytes;
        Lines lines;
    };
    const std::string longLine(300, 'x');
    // The last case gives its lengths explicitly, because a zero byte inside a literal would
    // otherwise end the string: nine bytes with the break, seven without. Byte 26 straight after a
    // break adds no empty line.
    const std::vector<Case> cases = {
        {"empty file", "", {}},
        {"CR LF", "one\r\ntwo\r\n", {"one", "two"}},
        {"CR only", "one\rtwo\r", {"one", "two"}},
        {"LF only", "one\ntwo\n", {"one", "two"}},
        {"LF CR is two breaks", "one\n\rtwo", {"one", "", "two"}},
        {"last line without a break", "one\r\ntwo", {"one", "two"}},
        {"empty lines are lines", "\r\n\r\n\n", {"", "", ""}},
        {"byte 26 ends the text", "one\r\ntw\x1Ao\r\nthree\r\n", {"one", "tw"}},
        {"byte 26 after a break", "one\r\n\x1A", {"one"}},
        {"a 300-byte line keeps 255", longLine + "\r\nnext", {longLine.substr(0, 255), "next"}},
        {"bytes taken as they are", std::string("caf\xE9\t\0x\r\n", 9), {std::string("caf\xE9\t\0x", 7)}},
    };
    TempFolder folder;
    for (const Case& c : cases) {
        const std::string path = folder.Path("list");
        WriteBytes(path, c.bytes);
        EXPECT_EQ(ReadTextListFile(path), c.lines) << c.name;
        Lines split;
        // The same table goes through the splitter alone, so reading a file and splitting a text
        // in memory must agree.
        SplitTextList(c.bytes, [&split](std::string_view line) { split.emplace_back(line); });
        EXPECT_EQ(split, c.lines) << c.name;
    }
}

// The splitter looks at sixteen bytes at a time: line breaks and byte 26 at every place of a block and
// across blocks must split as a byte-by-byte reading of the same rules does.
TEST(TextListFile, SplitsAtEveryPlaceOfItsBlocksAsByteByByte) {
    // The plain reference for the splitter's rules. It favours obviousness over speed, so a change
    // of the rules has to be made here as well.
    const auto byteByByte = [](std::string_view text) {
        Lines lines;
        // Without a byte 26, find gives npos and the minimum is the whole length.
        text = text.substr(0, std::min(text.find('\x1A'), text.size()));
        std::string line;
        std::size_t at = 0;
        while (at < text.size()) {
            const char c = text[at++];
            if (c == '\r' || c == '\n') {
                lines.push_back(line.substr(0, 255));
                line.clear();
                // A CR takes a directly following LF with it, while LF followed by CR stays two
                // breaks.
                if (c == '\r' && at < text.size() && text[at] == '\n') {
                    ++at;
                }
            } else {
                line += c;
            }
        }
        // Text after the last break is a line only if there is some: "a\r\n" gives one line, not
        // two.
        if (!line.empty()) {
            lines.push_back(line.substr(0, 255));
        }
        return lines;
    };
    // The fixed seed makes each run try the same texts, so a failure can be repeated.
    std::mt19937 random(7);
    const char alphabet[] = {'a', 'b', '\r', '\n', '\x1A', 'x', 'y', 'z'};
    for (int trial = 0; trial < 3000; ++trial) {
        // Lengths of 0 to 79 bytes cover the empty text, partial blocks and several blocks in a
        // row.
        std::string text(random() % 80, 'a');
        for (char& c : text) {
            // Rarely an end-of-text byte, often a line break.
            const unsigned pick = random() % 64;
            // Pick 0 gives byte 26, once in 64. Otherwise the remainder by 8 is the index, with 4
            // sent to 'a' so that byte 26 stays rare: pick 12 gives 'a', pick 10 gives CR.
            // Remainders 2 and 3 make a quarter of the bytes line breaks.
            c = pick == 0 ? alphabet[4] : alphabet[pick % 8 == 4 ? 0 : pick % 8];
        }
        // Every tenth text gets a run of 260 to 299 bytes, since the short texts alone never reach
        // the cut at 255.
        if (trial % 10 == 0) {
            text.insert(random() % (text.size() + 1), std::string(260 + random() % 40, 'L'));
        }
        Lines split;
        SplitTextList(text, [&split](std::string_view line) { split.emplace_back(line); });
        ASSERT_EQ(split, byteByByte(text)) << testing::PrintToString(text);
    }
}

// What a save of the lines read would lose, counted by the same pass that reads them.
TEST(TextListFile, CountsTheLinesASaveWouldDropOrCut) {
    struct Case {
        const char* name;
        std::string bytes;
        std::size_t afterEnd;
        std::size_t longLines;
        const char* message;
    };
    const std::string longLine(256, 'x');
    const std::vector<Case> cases = {
        {"nothing lost", "one\r\ntwo\r\n", 0, 0, ""},
        {"a mark that ends the file", "one\r\n\x1A", 0, 0, ""},
        {"a mark and a last break", "one\r\n\x1A\r\n", 0, 0, ""},
        {"a 255-byte line is whole", std::string(255, 'x') + "\r\n", 0, 0, ""},
        {"lines after a mark", "one\r\n\x1Atwo\r\n\r\nthree\nfour", 3, 0,
         "list: 3 lines after an end-of-text mark (byte 26) will be dropped when the file is saved"},
        {"the rest of the mark's own line",
         "on\x1A"
         "e\r\n",
         1, 0, "list: 1 line after an end-of-text mark (byte 26) will be dropped when the file is saved"},
        {"long lines, the last without a break", longLine + "\r\nok\r\n" + longLine, 0, 2,
         "list: 2 lines longer than 255 characters will be cut when the file is saved"},
        {"both", longLine + "\n\x1A" + longLine, 1, 1,
         "list: 1 line after an end-of-text mark (byte 26) will be dropped, 1 line longer than 255 "
         "characters will be cut when the file is saved"},
    };
    TempFolder folder;
    for (const Case& c : cases) {
        const std::string path = folder.Path("list");
        WriteBytes(path, c.bytes);
        TextListCuts cuts;
        ReadTextListFile(path, &cuts);
        EXPECT_EQ(cuts.LinesAfterEnd, c.afterEnd) << c.name;
        EXPECT_EQ(cuts.LongLines, c.longLines) << c.name;
        EXPECT_EQ(TextListCutsMessage("list", cuts), c.message) << c.name;
        // The bulk loaders' pass counts the same, on every place of its sixteen-byte blocks.
        for (std::size_t shift = 0; shift < 16; ++shift) {
            const std::string shifted = std::string(shift, '\n') + c.bytes;
            const TextListCuts bulk = ForEachTextListLine(shifted, [](std::string_view) {});
            EXPECT_EQ(bulk.LinesAfterEnd, c.afterEnd) << c.name << " shifted " << shift;
            EXPECT_EQ(bulk.LongLines, c.longLines) << c.name << " shifted " << shift;
        }
    }
}

TEST(TextListFile, AFileThatCannotBeOpenedFails) {
    TempFolder folder;
    const std::string missing = folder.Path("missing");
    EXPECT_EQ(FailureOf([&missing] { ReadTextListFile(missing); }), "Cannot open file " + missing);
    // What is not a regular file says so at once: a named pipe is not waited on.
    const std::string pipe = folder.Path("pipe");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string link = folder.Path("link");
    // The link shows that the check looks at what a link leads to, not at the link itself.
    ASSERT_EQ(::symlink("/dev/null", link.c_str()), 0);
    const std::pair<std::string, std::string> cases[] = {
        {folder.Path(), "Is a directory"},
        {pipe, "is not a regular file"},
        {"/dev/null", "is not a regular file"},
        {link, "is not a regular file"},
    };
    for (const auto& [file, reason] : cases) {
        const std::string& path = file; // a name the lambdas can capture
        EXPECT_EQ(FailureOf([&path] { ReadTextListFile(path); }), "Cannot open file " + path + ": " + reason);
        // The caller supplies the start of the message, so reading and writing share the check but
        // word the failure differently.
        EXPECT_EQ(FailureOf([&path] { RefuseSpecialFile(path, "Cannot write file"); }),
                  "Cannot write file " + path + ": " + reason);
        EXPECT_EQ(FailureOf([&path] { WriteLines(path, {"one"}); }),
                  "Cannot write file " + path + ": " + reason);
    }
    // A missing file must pass, because a write may create it; a throw here would fail the test.
    RefuseSpecialFile(missing, "Cannot write file");
}

TEST(TextListFile, AFileOverTheSizeLimitIsRefusedUnread) {
    TempFolder folder;
    const std::string path = folder.Path("huge");
    WriteBytes(path, "one\r\n");
    // Sparse: the blocks past the first line read as zero bytes and take no disk space.
    std::filesystem::resize_file(path, TextListFileLimit + 1);
    EXPECT_EQ(FailureOf([&path] { ReadTextListFile(path); }), "File too large (more than 256 MB): " + path);
    // Exactly at the limit the file is still accepted.
    std::filesystem::resize_file(path, TextListFileLimit);
    // The zero bytes contain no break and no byte 26, so they form one huge second line, which is
    // cut to the line limit.
    EXPECT_EQ(ReadTextListFile(path), (Lines{"one", std::string(TextListLineLimit, '\0')}));
}

TEST(TextListFile, WritesEachLineWithCrLfAndNothingElse) {
    TempFolder folder;
    const std::string path = folder.Path("list");
    WriteLines(path, {"one", "", "three"});
    EXPECT_EQ(ReadBytes(path), "one\r\n\r\nthree\r\n");
    // Writing no lines still replaces the file, with an empty one, instead of leaving the old
    // content or removing it.
    WriteLines(path, {});
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(ReadBytes(path), "");
    // Only the list itself is in the folder, so the write left no temporary file.
    EXPECT_EQ(FolderEntries(folder.Path()), 1);
}

} // namespace
