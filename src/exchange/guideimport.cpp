// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/guideimport.h"

#include <algorithm>
#include <set>

#include "core/cp1252.h"
#include "exchange/guidetime.h"
#include "model/entryline.h"
#include "model/foldorder.h"
#include "model/scheduledocument.h"
#include "support/failure.h"

namespace {

// Columns 1-28 of an entry line, up to the record mark, and the title part from column 30.
constexpr std::size_t MarkColumn = EntryColumns::Offset(EntryColumns::Mark);

std::string DuplicateKey(ShortText line) {
    std::string key(line.View());
    if (key.size() > MarkColumn) {
        key[MarkColumn] = ' ';
    }
    return key;
}

} // namespace

QString CleanGuideText(std::string_view utf8) {
    QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format ||
            c == QChar::LineSeparator || c == QChar::ParagraphSeparator) {
            text[i] = QLatin1Char(' ');
        }
    }
    return text.simplified();
}

std::string_view CleanGuideBytes(std::string_view utf8, std::string& buffer) {
    // Control characters are blanks, and blanks collapse, as in CleanGuideText.
    const auto isBlank = [](unsigned char byte) { return byte <= 0x20 || byte == 0x7f; };
    bool clean = utf8.empty() || (!isBlank(static_cast<unsigned char>(utf8.front())) &&
                                  !isBlank(static_cast<unsigned char>(utf8.back())));
    for (std::size_t i = 0; i < utf8.size() && clean; ++i) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        if (byte >= 0x80) {
            buffer = Windows1252Bytes(CleanGuideText(utf8));
            return buffer;
        }
        clean = byte == ' ' ? utf8[i + 1] != ' ' : !isBlank(byte);
    }
    if (clean) {
        return utf8;
    }
    buffer.clear();
    bool blankOwed = false;
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80) {
            buffer = Windows1252Bytes(CleanGuideText(utf8));
            return buffer;
        }
        if (isBlank(byte)) {
            blankOwed = !buffer.empty();
            continue;
        }
        if (blankOwed) {
            buffer += ' ';
            blankOwed = false;
        }
        buffer += c;
    }
    return buffer;
}

ShortText GuideEntryTitle(std::string_view title, std::string_view subTitle) {
    const ShortText main = ToWindows1252(CleanGuideText(title));
    const ShortText sub = ToWindows1252(CleanGuideText(subTitle));
    if (IsEmptyText(main)) {
        return ShortText();
    }
    if (sub.Length() > 0 && main.Length() + 3 + sub.Length() <= GuideTitleLimit) {
        return ShortText(main.Str() + " - " + sub.Str());
    }
    return TrimRight(LeftChars(main, GuideTitleLimit));
}

bool MakeGuideEntry(const GuideProgramme& programme, ShortText ident, char mark, ShortText& line) {
    // A stop before the start is a fault of the guide; taken, it would be read as running overnight.
    if (!programme.HasStart || (programme.HasStop && programme.Stop < programme.Start)) {
        return false;
    }
    const ShortText title = GuideEntryTitle(programme.Title, programme.SubTitle);
    if (IsEmptyText(title)) {
        return false;
    }
    QString date;
    QString from;
    if (!LocalDateAndTime(programme.Start, date, from)) {
        return false;
    }
    QString stopDate;
    QString to;
    if (programme.HasStop && !LocalDateAndTime(programme.Stop, stopDate, to)) {
        to.clear();
    }
    const char markText[2] = {mark, '\0'};
    line = MakeEntryLine(ToWindows1252(date), ToWindows1252(from), ToWindows1252(to), ident,
                         ShortText(markText), title);
    return true;
}

std::size_t GuideEntrySizeEstimate(const GuideProgramme& programme) noexcept {
    // One Windows-1252 character for each UTF-8 character: the bytes that do not continue one.
    std::size_t characters = 0;
    for (const char c : programme.Title) {
        characters += (static_cast<unsigned char>(c) & 0xC0) == 0x80 ? 0 : 1;
    }
    return MarkColumn + 2 + std::min<std::size_t>(characters, GuideTitleLimit) + 2;
}

QString GuideChannelName(const GuideChannel& channel) {
    for (const std::string& name : channel.DisplayNames) {
        const QString cleaned = CleanGuideText(name);
        if (!cleaned.isEmpty()) {
            return cleaned;
        }
    }
    return CleanGuideText(channel.Id);
}

GuideChannelMap::GuideChannelMap(const Guide& guide, const ChannelTable& channels, const EntryList& entries)
    : m_guide(guide) {
    for (int i = 0; i < channels.Count(); ++i) {
        const ShortText line = channels.Line(i);
        NoteDescription(line);
        m_identMaker.Reserve(ChannelIdOf(line).View());
    }
    for (int i = 0; i < entries.Count(); ++i) {
        const std::string_view line = entries.LineView(i);
        constexpr std::size_t ChannelOffset = EntryColumns::Offset(EntryColumns::Channel);
        if (line.size() >= ChannelOffset + EntryColumns::ChannelWidth) {
            m_identMaker.Reserve(line.substr(ChannelOffset, EntryColumns::ChannelWidth));
        }
    }
}

void GuideChannelMap::NoteDescription(ShortText line) {
    const QString key = FromWindows1252(TrimRight(TrimLeft(ChannelDescrOf(line)))).toCaseFolded();
    if (!m_descriptions.contains(key)) {
        m_descriptions.insert(key, ChannelIdOf(line));
    }
}

ShortText GuideChannelMap::IdentOf(int channel) {
    if (const auto found = m_idents.find(channel); found != m_idents.end()) {
        return found->second.Ident;
    }
    const GuideChannel& guideChannel = m_guide.Channels[static_cast<std::size_t>(channel)];
    QStringList names;
    for (const std::string& name : guideChannel.DisplayNames) {
        names.append(CleanGuideText(name));
    }
    if (names.isEmpty()) {
        names.append(CleanGuideText(guideChannel.Id));
    }
    for (const QString& name : names) {
        if (const auto found = m_descriptions.constFind(name.toCaseFolded());
            !name.isEmpty() && found != m_descriptions.constEnd()) {
            m_idents.emplace(channel, Mapped{found.value(), ShortText(), false});
            return found.value();
        }
    }
    const QString name = GuideChannelName(guideChannel);
    const ShortText ident = m_identMaker.Make(name);
    if (ident.Length() == 0) {
        throw Failure("No channel identifier is left for the channel " + name.toStdString() +
                      ": all 69,498 of the form A01 to Z99Z are in use");
    }
    const ShortText line = MakeChannelLine(ident, ToWindows1252(name));
    NoteDescription(line);
    m_idents.emplace(channel, Mapped{ident, line, false});
    return ident;
}

void GuideChannelMap::Use(int channel) {
    IdentOf(channel);
    Mapped& mapped = m_idents[channel];
    if (!mapped.Used && mapped.NewLine.Length() > 0) {
        m_newLines.push_back(mapped.NewLine);
    }
    mapped.Used = true;
}

bool IsEntryInList(ShortText line, const EntryList& entries) {
    const std::string_view wanted = line.View();
    const std::string_view wantedHead = wanted.substr(0, std::min(wanted.size(), MarkColumn));
    const std::string_view wantedTail =
        wanted.size() > MarkColumn + 1 ? wanted.substr(MarkColumn + 1) : std::string_view();
    auto head = [](std::string_view text) { return text.substr(0, std::min(text.size(), MarkColumn)); };
    // The list is in fold order, so the lines that share the columns before the mark stand together.
    int low = 0;
    int high = entries.Count();
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (CompareFoldedOnly(head(entries.LineView(middle)), wantedHead) < 0) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    for (int i = low; i < entries.Count(); ++i) {
        const std::string_view candidate = entries.LineView(i);
        if (CompareFoldedOnly(head(candidate), wantedHead) != 0) {
            break;
        }
        const std::string_view tail =
            candidate.size() > MarkColumn + 1 ? candidate.substr(MarkColumn + 1) : std::string_view();
        if (head(candidate) == wantedHead && tail == wantedTail &&
            (candidate.size() > MarkColumn) == (wanted.size() > MarkColumn)) {
            return true;
        }
    }
    return false;
}

GuideImport PlanGuideImport(const Guide& guide, const std::vector<int>& programmes,
                            const ChannelTable& channels, const EntryList& entries, char mark) {
    std::vector<GuidePick> picks;
    picks.reserve(programmes.size());
    for (const int index : programmes) {
        picks.push_back({index, mark});
    }
    return PlanGuidePicks(guide, picks, channels, entries);
}

GuideImport PlanGuidePicks(const Guide& guide, const std::vector<GuidePick>& picks,
                           const ChannelTable& channels, const EntryList& entries,
                           std::vector<PickOutcome>* outcomes) {
    GuideImport result;
    GuideChannelMap map(guide, channels, entries);
    std::set<std::string> taken;
    if (outcomes != nullptr) {
        outcomes->clear();
        outcomes->reserve(picks.size());
    }
    const auto tell = [outcomes](PickOutcome outcome) {
        if (outcomes != nullptr) {
            outcomes->push_back(outcome);
        }
    };
    for (const GuidePick& pick : picks) {
        const GuideProgramme& programme = guide.Programmes[static_cast<std::size_t>(pick.Programme)];
        ShortText line;
        if (programme.Channel < 0 || !programme.HasStart ||
            !MakeGuideEntry(programme, map.IdentOf(programme.Channel), pick.Mark, line)) {
            ++result.Skipped;
            tell(PickOutcome::Skipped);
            continue;
        }
        if (IsEntryInList(line, entries) || !taken.insert(DuplicateKey(line)).second) {
            ++result.AlreadyInList;
            tell(PickOutcome::AlreadyInList);
            continue;
        }
        map.Use(programme.Channel);
        result.Lines.push_back(line);
        ++result.Added;
        tell(PickOutcome::Added);
    }
    // Refused here, before anything is added: a list the next load could not read back is not made.
    std::size_t saved = entries.SavedSize();
    for (const ShortText& line : result.Lines) {
        saved += line.Length() + 2;
    }
    if (!ListFits(saved)) {
        throw Failure("Nothing added: " + ListTooLargeReason(saved));
    }
    std::sort(result.Lines.begin(), result.Lines.end(),
              [](const ShortText& a, const ShortText& b) { return CompareFolded(a.View(), b.View()) < 0; });
    result.NewChannelLines = map.NewChannelLines();
    return result;
}

GuideProgrammeFilter TitleAndChannelFilter(const QStringList& titles, const QStringList& channelIds) {
    // Whether each channel is wanted, worked out once for each.
    std::vector<char> channelWanted;
    return [titles, channelIds, channelWanted](const Guide& guide, const GuideProgramme& programme) mutable {
        if (programme.Channel < 0) {
            if (!channelIds.isEmpty()) {
                return false;
            }
        } else if (!channelIds.isEmpty()) {
            const auto channel = static_cast<std::size_t>(programme.Channel);
            while (channelWanted.size() <= channel) {
                const std::string& id = guide.Channels[channelWanted.size()].Id;
                channelWanted.push_back(channelIds.contains(
                    QString::fromUtf8(id.data(), static_cast<qsizetype>(id.size())), Qt::CaseInsensitive));
            }
            if (channelWanted[channel] == 0) {
                return false;
            }
        }
        if (titles.isEmpty()) {
            return true;
        }
        const QString title =
            QString::fromUtf8(programme.Title.data(), static_cast<qsizetype>(programme.Title.size()));
        return std::any_of(titles.begin(), titles.end(), [&title](const QString& text) {
            return title.contains(text, Qt::CaseInsensitive);
        });
    };
}

std::vector<int> AllGuideProgrammes(const Guide& guide) {
    std::vector<int> all(guide.Programmes.size());
    for (std::size_t i = 0; i < all.size(); ++i) {
        all[i] = static_cast<int>(i);
    }
    return all;
}
