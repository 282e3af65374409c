// SPDX-License-Identifier: GPL-3.0-or-later
// The episode-num readers on arbitrary text: numbers in range, and a short text that is always short.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "exchange/episodenum.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto inRange = [](const EpisodeNumber& number) {
        return number.Season >= 0 && number.Season <= 10000 && number.Episode >= 0 &&
               number.Episode <= 10000 && number.Part >= 0 && number.Part <= 10000 && number.Parts >= 0 &&
               number.Parts <= 10000;
    };
    EpisodeNumber number;
    if (ReadXmltvNsEpisode(bytes, number) && !inRange(number))
        std::abort();
    number = {};
    if (ReadOnscreenEpisode(bytes, number) && (!inRange(number) || number.Episode == 0))
        std::abort();
    const std::size_t half = bytes.size() / 2;
    const std::string text = GuideEpisodeText(bytes.substr(0, half), bytes.substr(half));
    // What a title gets after it: a short text without blanks at either end or control bytes.
    if (text.size() > 32 || (!text.empty() && (text.front() == ' ' || text.back() == ' ')))
        std::abort();
    for (const char c : text)
        if (c < ' ' || c > '~')
            std::abort();
    return 0;
}
