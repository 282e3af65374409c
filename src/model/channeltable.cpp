// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/channeltable.h"

#include <algorithm>

#include "model/foldorder.h"
#include "model/regularfile.h"
#include "model/textlistfile.h"
#include "support/failure.h"
#include "support/pathlimit.h"

namespace {

// Builds, splits and looks up channel lines, and keeps a table of them sorted with case ignored,
// one line per folded text. Adding a line and assigning a whole list both establish that order,
// which the binary search in Add depends on. Reading a channel file goes through Assign, so the
// file need not be sorted; writing takes the lines out in table order.
constexpr std::size_t IdentWidth = 4;

bool FoldedLess(const ShortText& a, const ShortText& b) {
    return CompareFoldedOnly(a.View(), b.View()) < 0;
}

} // namespace

// A short identifier is padded and a long one cut to four columns, so the description starts in
// column 6: "AB" and "News" give "AB   News".
ShortText MakeChannelLine(ShortText ident, ShortText descr) {
    std::string line(ident.View().substr(0, IdentWidth));
    line.resize(IdentWidth, ' ');
    line += ' ';
    line += descr.View();
    return ShortText(line);
}

ShortText ChannelIdOf(ShortText line) {
    return ShortText(line.View().substr(0, IdentWidth));
}

// Column 5 is skipped whatever it holds; a line of five bytes or fewer has no description.
ShortText ChannelDescrOf(ShortText line) {
    const std::string_view text = line.View();
    return text.size() <= IdentWidth + 1 ? ShortText() : ShortText(text.substr(IdentWidth + 1));
}

void ChannelTable::Clear() {
    m_lines.clear();
}

int ChannelTable::Add(ShortText line) {
    // Lines equal with case ignored stand next to each other, so one search finds any such line.
    const auto place = std::lower_bound(m_lines.begin(), m_lines.end(), line, FoldedLess);
    // lower_bound gives the first line not less than the new one, so a duplicate can only be found
    // here. An insertion moves later lines up by one, which makes positions held for them stale.
    if (place != m_lines.end() && EqualFolded(place->View(), line.View())) {
        return -1;
    }
    const auto position = place - m_lines.begin();
    m_lines.insert(place, line);
    return static_cast<int>(position);
}

int ChannelTable::Count() const noexcept {
    return static_cast<int>(m_lines.size());
}

std::string_view ChannelTable::LineView(int index) const {
    if (index < 0 || index >= Count()) {
        throw Failure("List index out of bounds (" + std::to_string(index) + ")");
    }
    return m_lines[static_cast<std::size_t>(index)].View();
}

ShortText ChannelTable::Line(int index) const {
    return ShortText(LineView(index));
}

// The work is done on a copy, and the table is replaced only at the end.
void ChannelTable::Assign(const std::vector<ShortText>& lines) {
    // One stable sort keeps, of lines equal with case ignored, the one that came first, as adding
    // them one by one would.
    std::vector<ShortText> sorted = lines;
    std::stable_sort(sorted.begin(), sorted.end(), FoldedLess);
    sorted.erase(
        std::unique(sorted.begin(), sorted.end(),
                    [](const ShortText& a, const ShortText& b) { return EqualFolded(a.View(), b.View()); }),
        sorted.end());
    m_lines = std::move(sorted);
}

// Compares the four columns exactly, case and padding included: "AB" does not find a line starting
// "AB  ". The table is ordered by whole folded lines, hence the linear scan. An unmatched
// identifier comes back unchanged.
ShortText LookupChannel(ShortText ident, const ChannelTable& channels) {
    for (int i = 0; i < channels.Count(); ++i) {
        const std::string_view line = channels.LineView(i);
        if (line.substr(0, IdentWidth) == ident.View()) {
            return ShortText(line);
        }
    }
    return ident;
}

ShortText ChannelFileName(ShortText dataFile) {
    const std::string_view path = dataFile.View();
    const std::size_t mark = path.find_last_of("./\\:");
    const std::string_view base =
        mark != std::string_view::npos && path[mark] == '.' ? path.substr(0, mark) : path;
    std::string name(base);
    name += ".ZVC";
    RefuseLongPath(name);
    return ShortText(name);
}

bool ReadChannelFile(ShortText dataFile, ChannelTable& channels) {
    return ReadChannelFileAt(ChannelFileName(dataFile).Str(), channels);
}

bool ReadChannelFileAt(const std::string& name, ChannelTable& channels, TextListCuts* cuts) {
    if (!CanOpenForReading(name)) {
        return false;
    }
    const std::vector<std::string> lines = ReadTextListFile(name, cuts);
    std::vector<ShortText> texts;
    texts.reserve(lines.size());
    for (const std::string& line : lines) {
        texts.emplace_back(line);
    }
    channels.Assign(texts);
    return true;
}

bool WriteChannelFile(ShortText dataFile, const ChannelTable& channels) {
    return WriteChannelFileAt(ChannelFileName(dataFile).Str(), channels);
}

bool WriteChannelFileAt(const std::string& name, const ChannelTable& channels, FileIdentity* written) {
    SafeFile file(name);
    WriteChannelLines(file, channels);
    file.Commit();
    if (written != nullptr) {
        *written = file.Written();
    }
    return true;
}

void WriteChannelLines(SafeFile& file, const ChannelTable& channels) {
    WriteTextListLines(file, static_cast<std::size_t>(channels.Count()),
                       [&channels](std::size_t index) { return channels.LineView(static_cast<int>(index)); });
}
