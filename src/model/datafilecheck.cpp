// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/datafilecheck.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "model/entryline.h"
#include "model/foldorder.h"
#include "model/textlistfile.h"
#include "support/failure.h"

namespace {

constexpr char EndOfText = 26;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// A place not filled in: a blank, or the fields' placeholder "_" as copied from the screen by hand.
bool IsUnfilled(char c) {
    return c == ' ' || c == '_';
}

bool IsDateSeparator(char c) {
    return c == '-' || c == '/' || c == '.';
}

// The shape of a field, place by place: a separator's place takes its separators, any other place a
// digit or a place not filled in.
struct FieldShape {
    std::string_view Separators; // one a place; '\0' where a digit stands
    bool (*IsSeparator)(char);
};

bool IsTimeSeparator(char c) {
    return c == ':';
}

constexpr FieldShape DateShape{std::string_view("\0\0\0\0-\0\0-\0\0", EntryColumns::DateWidth),
                               IsDateSeparator};
constexpr FieldShape TimeShape{std::string_view("\0\0:\0\0", EntryColumns::TimeWidth), IsTimeSeparator};

// The field as it stands, or moved left by shift places: the entry dialogs take the leading blanks of
// a field away (a blank year "    -12-24" is written "-12-24    "), and the column is filled up behind.
bool FitsShapeMoved(std::string_view field, const FieldShape& shape, std::size_t shift) {
    const std::size_t width = shape.Separators.size();
    for (std::size_t i = 0; i < width; ++i) {
        const bool lost = i < shift;
        const char c = lost ? ' ' : field[i - shift];
        const bool fits =
            shape.Separators[i] != '\0' ? !lost && shape.IsSeparator(c) : IsDigit(c) || IsUnfilled(c);
        if (!fits) {
            return false;
        }
    }
    // What was moved left left blanks behind it.
    return std::all_of(field.end() - static_cast<std::ptrdiff_t>(shift), field.end(),
                       [](char c) { return c == ' '; });
}

bool FitsShape(std::string_view field, const FieldShape& shape) {
    for (std::size_t shift = 0; shift <= field.size(); ++shift) {
        if (FitsShapeMoved(field, shape, shift)) {
            return true;
        }
    }
    return false;
}

std::string_view Column(std::string_view line, std::size_t column, std::size_t width) {
    return line.substr(EntryColumns::Offset(column), width);
}

bool HasColumnsOfAnEntry(std::string_view line) {
    const auto at = [line](std::size_t column) { return line[EntryColumns::Offset(column)]; };
    const char mark = at(EntryColumns::Mark);
    return FitsShape(Column(line, EntryColumns::Date, EntryColumns::DateWidth), DateShape) && at(11) == ' ' &&
           FitsShape(Column(line, EntryColumns::TimeFrom, EntryColumns::TimeWidth), TimeShape) &&
           at(17) == '-' &&
           FitsShape(Column(line, EntryColumns::TimeTo, EntryColumns::TimeWidth), TimeShape) &&
           at(23) == ' ' && at(28) == ' ' && (mark == '+' || mark == '-' || mark == '?') &&
           (line.size() < EntryColumns::Title - 1 || at(EntryColumns::Title - 1) == ' ');
}

// Bytes below the blank other than tab, vertical tab and form feed.
bool HasControlByte(std::string_view line) {
    return std::any_of(line.begin(), line.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 && (byte < 9 || byte > 12);
    });
}

bool IsXmlDocument(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF")) {
        text.remove_prefix(3);
    }
    const std::size_t start = text.find_first_not_of(" \t\r\n");
    return start != std::string_view::npos && text.substr(start).starts_with("<?xml");
}

// One line of the text as it stands in the file, before a load reads it.
struct RawLine {
    std::string_view Text; // without its line end
    std::size_t Start;     // where it begins in the text
    bool EndsWithCrLf;     // a save ends every line so
};

// Splits at CR LF, CR and LF alone, as a load does, but goes on past a byte 26. Without complete, a
// last line without a line end is left out, and one whose CR ends the text counts as ended by CR LF.
std::vector<RawLine> RawLines(std::string_view text, bool complete) {
    std::vector<RawLine> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            if (complete) {
                lines.push_back({text.substr(start), start, false});
            }
            break;
        }
        const bool pair = text[end] == '\r' && (end + 1 < text.size() ? text[end + 1] == '\n' : !complete);
        lines.push_back({text.substr(start, end - start), start, pair});
        start = end + (pair ? 2 : 1);
    }
    return lines;
}

// How many of the lines a sort has to move: all but the longest run, in file order, already in order.
std::size_t LinesOutOfOrder(const std::vector<std::string_view>& lines) {
    // tails[k]: the least line that ends a run of k + 1 lines in order.
    std::vector<std::string_view> tails;
    for (const std::string_view line : lines) {
        const auto place =
            std::upper_bound(tails.begin(), tails.end(), line,
                             [](std::string_view a, std::string_view b) { return !InFoldOrder(b, a); });
        if (place == tails.end()) {
            tails.push_back(line);
        } else {
            *place = line;
        }
    }
    return lines.size() - tails.size();
}

// A few lines a save may change (added by hand, with the line ends of another editor) and still the
// file is taken for a list; a few more of a long one.
std::size_t FewLinesOf(std::size_t lines) {
    return 4 + lines / 32;
}

} // namespace

bool IsOddEntryLine(std::string_view line) {
    if (line.empty()) {
        return false;
    }
    return line.size() < EntryColumns::Mark || line.size() > TextListLineLimit ||
           !HasColumnsOfAnEntry(line) || HasControlByte(line);
}

bool LooksLikeDataFile(std::string_view text, bool complete) {
    if (IsXmlDocument(text)) {
        return false;
    }
    const std::size_t endOfText = std::min(text.find(EndOfText), text.size());
    // The end mark alone after the text: nothing a save would lose.
    if (complete && text.find_first_not_of(EndOfText, endOfText) == std::string_view::npos) {
        text = text.substr(0, endOfText);
    }
    std::size_t lines = 0;
    std::size_t odd = 0;
    std::size_t changed = 0;
    std::vector<std::string_view> read; // the lines a load reads, as it reads them
    for (const RawLine& line : RawLines(text, complete)) {
        if (!line.Text.empty()) {
            ++lines;
            odd += IsOddEntryLine(line.Text) ? 1 : 0;
        }
        if (line.Start >= endOfText) {
            changed += line.Text.empty() ? 0 : 1; // dropped
            continue;
        }
        const std::string_view kept =
            line.Text.substr(0, std::min(endOfText - line.Start, TextListLineLimit));
        changed += !line.EndsWithCrLf || kept.size() != line.Text.size() ? 1 : 0;
        read.push_back(kept);
    }
    // The line the sample cuts in two is judged only where it is too long for a line already: a file
    // without a line end in its whole sample is no list.
    if (!complete) {
        const std::size_t lastEnd = text.find_last_of("\r\n");
        const std::size_t tail = lastEnd == std::string_view::npos ? text.size() : text.size() - lastEnd - 1;
        if (tail > TextListLineLimit) {
            ++lines;
            ++odd;
            ++changed;
        }
    }
    changed += LinesOutOfOrder(read);
    return odd * 2 <= lines && changed <= FewLinesOf(read.size());
}

bool FileLooksLikeDataFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return true;
    }
    struct stat info;
    std::string sample;
    bool complete = true;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        sample.resize(DataFileSampleSize);
        std::size_t got = 0;
        while (got < sample.size()) {
            const ssize_t part = ::read(fd, sample.data() + got, sample.size() - got);
            if (part < 0 && errno == EINTR) {
                continue;
            }
            if (part <= 0) {
                break;
            }
            got += static_cast<std::size_t>(part);
        }
        sample.resize(got);
        complete = static_cast<std::size_t>(info.st_size) <= got;
    }
    ::close(fd);
    return LooksLikeDataFile(sample, complete);
}

std::string NotADataFileMessage(const std::string& path) {
    return path + " does not look like a Zorv data file.";
}

void RefuseUnlessDataFile(const std::string& path) {
    if (!FileLooksLikeDataFile(path)) {
        throw Failure(NotADataFileMessage(path));
    }
}
