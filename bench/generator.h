// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Realistic data and channel files of any size for the benchmarks: seeded, so every run sees the same.

#include <cstdint>
#include <string>
#include <vector>

// The channel lines of the generated files, about fifty.
std::vector<std::string> GeneratedChannelLines();
// count entry lines in no particular order: dates 2000..2030, times, the channels above, marks and
// titles of one to six words.
std::vector<std::string> GeneratedEntryLines(std::size_t count, std::uint64_t seed);
