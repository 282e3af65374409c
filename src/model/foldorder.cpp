// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/foldorder.h"

#include <cstdint>
#include <cstring>

namespace {

// Lower-case letters of Windows-1252 map to their capitals; every other byte maps to itself.
constexpr std::array<unsigned char, 256> MakeFoldTable() {
    std::array<unsigned char, 256> table{};
    for (int c = 0; c < 256; ++c) {
        table[c] = static_cast<unsigned char>(c);
    }
    for (int c = 'a'; c <= 'z'; ++c) {
        table[c] = static_cast<unsigned char>(c - 0x20);
    }
    for (int c = 0xE0; c <= 0xFE; ++c) {
        if (c != 0xF7) { // the division sign has no capital
            table[c] = static_cast<unsigned char>(c - 0x20);
        }
    }
    table[0x9A] = 0x8A; // s caron
    table[0x9C] = 0x8C; // oe ligature
    table[0x9E] = 0x8E; // z caron
    table[0xFF] = 0x9F; // y diaeresis
    return table;
}

std::size_t FirstDifference(const char* a, const char* b, std::size_t n) noexcept {
    // Equal raw bytes fold equal, so whole words that match are skipped at once.
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t wa;
        std::uint64_t wb;
        std::memcpy(&wa, a + i, 8);
        std::memcpy(&wb, b + i, 8);
        if (wa != wb) {
            break;
        }
    }
    return i;
}

} // namespace

constinit const std::array<unsigned char, 256> FoldCaseTable = MakeFoldTable();

unsigned char FoldCase(unsigned char c) noexcept {
    return FoldCaseTable[c];
}

int CompareFoldedOnly(std::string_view a, std::string_view b) noexcept {
    const std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = FirstDifference(a.data(), b.data(), n); i < n; ++i) {
        const unsigned char fa = FoldCaseTable[static_cast<unsigned char>(a[i])];
        const unsigned char fb = FoldCaseTable[static_cast<unsigned char>(b[i])];
        if (fa != fb) {
            return fa < fb ? -1 : 1;
        }
    }
    if (a.size() != b.size()) {
        return a.size() < b.size() ? -1 : 1;
    }
    return 0;
}

int CompareFolded(std::string_view a, std::string_view b) noexcept {
    const int folded = CompareFoldedOnly(a, b);
    if (folded != 0 || a.empty()) {
        return folded;
    }
    const int raw = std::memcmp(a.data(), b.data(), a.size());
    return raw < 0 ? -1 : (raw > 0 ? 1 : 0);
}

bool EqualFolded(std::string_view a, std::string_view b) noexcept {
    return a.size() == b.size() && CompareFoldedOnly(a, b) == 0;
}
