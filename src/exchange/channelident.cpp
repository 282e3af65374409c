// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/channelident.h"

#include <array>
#include <utility>

namespace {

// Makes short channel identifiers that differ from those already in use. Make takes the first
// letter from the channel name, has MakeFor try that letter's candidates against the shared set of
// used identifiers, then turns to the other letters, and records its result in the set. Existing
// identifiers must be reserved before the first Make, since one already handed out is not checked
// again.
constexpr int LastNumber = 99;

char UpperAscii(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Latin letters that decomposition leaves whole, and the plain letter they are read as.
constexpr std::array<std::pair<char16_t, char>, 16> PlainLetters{{
    {u'Ø', 'O'},
    {u'ø', 'O'},
    {u'Æ', 'A'},
    {u'æ', 'A'},
    {u'Œ', 'O'},
    {u'œ', 'O'},
    {u'ß', 'S'},
    {u'Ð', 'D'},
    {u'ð', 'D'},
    {u'Þ', 'T'},
    {u'þ', 'T'},
    {u'Ł', 'L'},
    {u'ł', 'L'},
    {u'Đ', 'D'},
    {u'đ', 'D'},
    {u'ı', 'I'},
}};

std::string Key(std::string_view ident) {
    while (!ident.empty() && ident.back() == ' ')
        ident.remove_suffix(1);
    std::string key(ident);
    for (char& c : key)
        c = UpperAscii(c);
    return key;
}

} // namespace

char ChannelIdentLetter(const QString& name) {
    // Decomposition turns "Ö" into "O" and a combining mark, so the plain letter is met first.
    for (const QChar c : name.normalized(QString::NormalizationForm_KD)) {
        const char16_t u = c.unicode();
        if ((u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z'))
            return UpperAscii(static_cast<char>(u));
        for (const auto& [letter, plain] : PlainLetters)
            if (u == letter)
                return plain;
    }
    return 'A';
}

void ChannelIdentMaker::Reserve(std::string_view ident) {
    m_inUse.insert(Key(ident));
}

bool ChannelIdentMaker::MakeFor(char letter, std::string& ident) {
    constexpr int Suffixes = 27; // none, then A to Z
    int& at = m_firstFree[static_cast<std::size_t>(letter - 'A')];
    for (; at < Suffixes * LastNumber; ++at) {
        const int number = at % LastNumber + 1;
        const int suffix = at / LastNumber;
        ident = {letter, static_cast<char>('0' + number / 10), static_cast<char>('0' + number % 10)};
        if (suffix > 0)
            ident += static_cast<char>('A' + suffix - 1);
        if (!m_inUse.contains(ident))
            return true;
    }
    return false;
}

ShortText ChannelIdentMaker::Make(const QString& name) {
    const char first = ChannelIdentLetter(name);
    std::string ident;
    bool found = MakeFor(first, ident);
    // The name's own letter has already been tried in full.
    for (char letter = 'A'; !found && letter <= 'Z'; ++letter)
        found = letter != first && MakeFor(letter, ident);
    if (!found)
        return {};
    m_inUse.insert(ident);
    return ShortText(ident);
}
