// SPDX-License-Identifier: GPL-3.0-or-later
// Clock times, durations and the number reader on arbitrary text.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "model/clocktime.h"
#include "support/shorttext.h"

// Splits the input into two texts, 5 bytes into 2 and 3, and checks that the clock time functions
// agree with one another and keep their ranges. An abort reports a broken rule to the fuzzer.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::size_t half = bytes.size() / 2;
    const ShortText from(bytes.substr(0, half));
    const ShortText to(bytes.substr(half));

    // Starts out of range, so a parse that succeeds without setting it is caught.
    std::int16_t minutes = -1;
    if (ParseClockTime(from, minutes) && (minutes < 0 || minutes > 1440))
        std::abort();
    if (IsClockTime(from) != ParseClockTime(from, minutes))
        std::abort();
    if (DurationText(from, to).Length() != 3)
        std::abort();
    for (std::int16_t base : {std::int16_t{-1}, std::int16_t{2}, std::int16_t{10}, std::int16_t{16},
                              std::int16_t{36}, std::int16_t{37}}) {
        // The short reader must equal the low 16 bits of the long one, taken as signed: 40000
        // gives -25536. Bases -1 and 37 lie outside 2 to 36.
        const std::int32_t wide = TextToLongValue(to, base);
        if (TextToValue(to, base) != static_cast<std::int16_t>(static_cast<std::uint16_t>(wide & 0xFFFF)))
            std::abort();
    }
    const std::int16_t count = size > 0 ? static_cast<std::int16_t>(data[0] % 200 * 5) : 0;
    ShortText advanced;
    if (AddMinutes(from, count, advanced) != IsClockTime(from) ||
        (IsClockTime(from) && !IsClockTime(advanced)))
        std::abort();
    return 0;
}
