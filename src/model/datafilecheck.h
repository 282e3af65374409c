// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whether a file looks like a list of entries before it is taken for one: a guide, a note, a log or a
// video opened by mistake would show as garbled entries, and a save would replace it with them.

#include <cstddef>
#include <string>
#include <string_view>

// A line that cannot be an entry line: shorter than the columns up to the record mark or longer than a
// line holds; a date or time column not of its shape (digits or blanks around its separators, as the
// entry dialogs write them, also moved to the left with the blanks they lost behind); no blank in
// columns 11, 23, 28 and 30 or no "-" in 17; a record mark other than "+", "-" and "?"; or a byte no
// text holds (a control byte other than tab, vertical tab and form feed, byte 26 among them).
// An empty line is none of these: it is an empty entry.
bool IsOddEntryLine(std::string_view line);

// False for an XML document, for a text in which more than half of the lines that are not empty are
// odd, and for one that a save would change beyond a few lines: a line not ended by CR LF, a line out
// of the list's order (as few as a sort has to move), a line longer than a line holds, and what follows
// a byte 26 (where a load stops reading). A list the program wrote has no such line and no odd one, one
// edited by hand a few; a guide, a note, a log, a table, a settings or channel file or a program has
// hardly any other. An empty text is an empty list. complete: false when the text is only the start
// of a file; its last line, cut anywhere, is then not judged.
bool LooksLikeDataFile(std::string_view text, bool complete = true);

// How much of a file the verdict reads: its first thousand lines or so.
inline constexpr std::size_t DataFileSampleSize = 64 * 1024;

// The verdict on the first DataFileSampleSize bytes of the file at path. True when there is nothing
// to judge (no regular file there, or one that cannot be read): the load then says why.
bool FileLooksLikeDataFile(const std::string& path);

// "<path> does not look like a Zorv data file."
std::string NotADataFileMessage(const std::string& path);
// Throws Failure NotADataFileMessage(path) unless FileLooksLikeDataFile(path): for the commands that
// write a data file without asking anyone.
void RefuseUnlessDataFile(const std::string& path);
