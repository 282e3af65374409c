// SPDX-License-Identifier: GPL-3.0-or-later
// The flags of a long list's rows stay with their rows while rows come and go across chunks.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "model/rowflags.h"

namespace {

TEST(RowFlags, StayInPlaceAcrossChunksAsRowsComeAndGo) {
    std::mt19937 random(7);
    std::vector<bool> expected(20000);
    std::vector<std::uint8_t> initial(20000);
    for (std::size_t row = 0; row < expected.size(); ++row) {
        expected[row] = random() % 5 == 0;
        initial[row] = expected[row] ? 1 : 0;
    }
    RowFlags flags;
    flags.Assign(initial);
    for (int step = 0; step < 30000; ++step) {
        const int row = static_cast<int>(random() % (expected.size() + 1));
        if (step % 3 == 2 && row < static_cast<int>(expected.size())) {
            flags.Remove(row);
            expected.erase(expected.begin() + row);
        } else {
            // Inserts cluster on one spot so that its chunk has to be split.
            const int at = step % 2 == 0 ? 5000 : row;
            flags.Insert(at);
            flags.Set(at, step % 4 == 0);
            expected.insert(expected.begin() + at, step % 4 == 0);
        }
    }
    ASSERT_EQ(flags.Count(), static_cast<int>(expected.size()));
    EXPECT_EQ(flags.SetCount(), static_cast<int>(std::count(expected.begin(), expected.end(), true)));
    int next = flags.NextSet(0);
    for (int row = 0; row < flags.Count(); ++row) {
        ASSERT_EQ(flags.Get(row), expected[static_cast<std::size_t>(row)]) << row;
        if (expected[static_cast<std::size_t>(row)]) {
            ASSERT_EQ(next, row);
            next = flags.NextSet(row + 1);
        }
    }
    EXPECT_EQ(next, -1);
}

} // namespace
