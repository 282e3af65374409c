// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whether a file looks like a list of entries before it is taken for one: a guide, a note or a program
// opened by mistake would show as garbled entries, and a save would replace it with them.

#include <cstddef>
#include <string>
#include <string_view>

// A line that cannot be an entry line: shorter than the columns up to the record mark, a date column
// that is not a date's shape (four digits, a separator, two digits or blanks, a separator, two digits
// or blanks), or a byte no text holds (a control byte other than tab, vertical tab and form feed).
// An empty line is none of these: it is an empty entry.
bool IsOddEntryLine(std::string_view line);

// False for an XML document, or for a text in which more than half of the lines that are not empty are
// odd. A list the program wrote has no odd line, one edited by hand a few; a guide, a note, a settings
// or channel file or a program has hardly any other. An empty text is an empty list.
bool LooksLikeDataFile(std::string_view text);

// How much of a file the verdict reads: its first thousand lines or so.
inline constexpr std::size_t DataFileSampleSize = 64 * 1024;

// The verdict on the first DataFileSampleSize bytes of the file at path. True when there is nothing
// to judge (no regular file there, or one that cannot be read): the load then says why.
bool FileLooksLikeDataFile(const std::string& path);

// "<path> does not look like a Zorv data file."
std::string NotADataFileMessage(const std::string& path);
