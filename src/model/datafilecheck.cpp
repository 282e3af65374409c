// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/datafilecheck.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "model/textlistfile.h"

namespace {

// The columns up to the record mark (29); an entry line without a title still has them.
constexpr std::size_t EntryLineMinimum = 29;
constexpr std::size_t DateWidth = 10;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsDateSeparator(char c) {
    return c == '-' || c == '/' || c == '.';
}

bool IsDateShape(std::string_view date) {
    for (std::size_t i = 0; i < DateWidth; ++i) {
        const char c = date[i];
        // Places 4 and 7 take a separator, places 0 to 3 digits only, and the rest a digit or a
        // blank, so "2024- 3-07" fits and "24-03-2007" fails at its third character.
        const bool fits =
            i == 4 || i == 7 ? IsDateSeparator(c) : (i < 4 ? IsDigit(c) : IsDigit(c) || c == ' ');
        if (!fits) {
            return false;
        }
    }
    return true;
}

// Bytes below the blank other than tab, vertical tab and form feed (byte 26 ends the text before).
bool HasControlByte(std::string_view line) {
    for (const char c : line) {
        // Where char is signed, bytes from 0x80 up are negative and would count as control bytes
        // without this cast.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 && (byte < 9 || byte > 12)) {
            return true;
        }
    }
    return false;
}

bool IsXmlDocument(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF")) {
        text.remove_prefix(3);
    }
    const std::size_t start = text.find_first_not_of(" \t\r\n");
    return start != std::string_view::npos && text.substr(start).starts_with("<?xml");
}

} // namespace

bool IsOddEntryLine(std::string_view line) {
    if (line.empty()) {
        return false;
    }
    // The length test must stay first: IsDateShape reads ten bytes without checking that they
    // exist.
    return line.size() < EntryLineMinimum || !IsDateShape(line) || HasControlByte(line);
}

bool LooksLikeDataFile(std::string_view text) {
    if (IsXmlDocument(text)) {
        return false;
    }
    std::size_t lines = 0;
    std::size_t odd = 0;
    ForEachTextListLine(text, [&lines, &odd](std::string_view line) {
        if (!line.empty()) {
            ++lines;
            odd += IsOddEntryLine(line) ? 1 : 0;
        }
    });
    // Exactly half odd still passes: 2 of 4 gives 4 <= 4, while 2 of 3 gives 4 <= 3 and fails. No
    // counted lines gives 0 <= 0, which is true.
    return odd * 2 <= lines;
}

bool FileLooksLikeDataFile(const std::string& path) {
    // O_NONBLOCK keeps the open from waiting for a writer when the path names a pipe.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return true;
    }
    struct stat info;
    std::string sample;
    // For anything but a regular file the sample stays empty, and an empty text passes the check
    // below.
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        sample.resize(DataFileSampleSize);
        std::size_t got = 0;
        // A read may deliver less than was asked for, so it repeats until the sample is full, the
        // file ends or an error stops it.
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
        // Cuts off the unused zero bytes, which would otherwise be judged as control bytes.
        sample.resize(got);
    }
    ::close(fd);
    return LooksLikeDataFile(sample);
}

std::string NotADataFileMessage(const std::string& path) {
    return path + " does not look like a Zorv data file.";
}
