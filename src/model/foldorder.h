#pragma once
// The one fixed case-insensitive order of entry lines and channel lines: bytes compared after a
// Windows-1252 case-folding table; lines that fold equal are ordered by their raw bytes.

#include <array>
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
