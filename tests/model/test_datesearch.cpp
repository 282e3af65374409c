// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "model/datesearch.h"

namespace {

// Checks two searches by date prefix over a sorted entry list: one finds where a date belongs, the
// other steps through the lines that begin with it. Both return an index, and the shared list
// holds 2000-03-15 twice so that stepping can be seen.
EntryList March() {
    EntryList list;
    list.Assign({"2000-03-01 20:00-21:00 K1   + One", "2000-03-15 20:00-21:00 K1   + Two",
                 "2000-03-15 22:00-23:00 K1   + Three", "2000-04-02 20:00-21:00 K1   + Four"});
    return list;
}

TEST(DateSearch, FindsTheFirstLineNotLessThanTheDate) {
    const EntryList list = March();
    EXPECT_EQ(FindFirstNotLess(list, "2000-03-10"), 1);
    EXPECT_EQ(FindFirstNotLess(list, "2000-03-15"), 1); // a line that begins with the date is not less
    EXPECT_EQ(FindFirstNotLess(list, "2000-03-"), 0);
    EXPECT_EQ(FindFirstNotLess(list, "2000-05-01"), 3); // none: the last line
    EXPECT_EQ(FindFirstNotLess(EntryList(), "2000"), -1);
}

TEST(DateSearch, FindsTheNextLineThatBeginsWithTheDate) {
    const EntryList list = March();
    // The search starts after the given index, so -1 includes the first line.
    EXPECT_EQ(FindNextMatching(list, -1, "2000-03-15"), 1);
    EXPECT_EQ(FindNextMatching(list, 1, "2000-03-15"), 2);
    EXPECT_EQ(FindNextMatching(list, 2, "2000-03-15"), -1); // no wrap to the top
    EXPECT_EQ(FindNextMatching(list, 0, "2000-03-10"), -1);
    // Blanks are compared literally and do not stand for any month or day.
    EXPECT_EQ(FindNextMatching(list, -1, "2000-  -  "), -1);
    EXPECT_EQ(FindNextMatching(list, 3, "2000-04"), -1);
}

} // namespace
