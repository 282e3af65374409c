// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one fixed case-insensitive order of entry lines and channel lines: bytes compared after a
// Windows-1252 case-folding table; lines that fold equal are ordered by their raw bytes.

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

// Negative, zero or positive, as strcmp. Zero only for byte-equal texts.
int CompareFolded(std::string_view a, std::string_view b) noexcept;
// True when the two texts are equal with letter case ignored.
bool EqualFolded(std::string_view a, std::string_view b) noexcept;
// The case-insensitive part of the order alone: zero for texts that are equal with case ignored.
int CompareFoldedOnly(std::string_view a, std::string_view b) noexcept;
unsigned char FoldCase(unsigned char c) noexcept;
// The folding table itself, for loops that fold many bytes.
extern const std::array<unsigned char, 256> FoldCaseTable;

// CompareFolded(first, second) <= 0, decided at the first byte where the two differ; only when that
// byte differs in letter case alone does the whole comparison run. For checking a list's order fast.
inline bool InFoldOrder(std::string_view first, std::string_view second) noexcept {
    const std::size_t n = first.size() < second.size() ? first.size() : second.size();
    std::size_t at = 0;
    if constexpr (std::endian::native == std::endian::little) {
        for (; at + 8 <= n; at += 8) {
            std::uint64_t a;
            std::uint64_t b;
            std::memcpy(&a, first.data() + at, 8);
            std::memcpy(&b, second.data() + at, 8);
            if (a != b) {
                at += static_cast<std::size_t>(std::countr_zero(a ^ b) / 8);
                break;
            }
        }
    }
    while (at < n && first[at] == second[at]) {
        ++at;
    }
    if (at == n) {
        return first.size() <= second.size();
    }
    const unsigned char a = FoldCaseTable[static_cast<unsigned char>(first[at])];
    const unsigned char b = FoldCaseTable[static_cast<unsigned char>(second[at])];
    return a != b ? a < b : CompareFolded(first, second) <= 0;
}
