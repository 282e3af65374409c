// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/datecheck.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(IsPossibleDateTest, FilledPartsMustExist) {
    struct Case {
        const char* text;
        bool possible;
    };
    const std::vector<Case> cases = {
        {"2026-02-28", true},
        {"2026-02-29", false},
        {"2028-02-29", true},
        {"2026-02-30", false},
        {"2000-02-29", true},
        {"1900-02-29", false},
        {"2100-02-29", false},
        {"2026-04-30", true},
        {"2026-04-31", false},
        {"2026-12-31", true},
        {"2026-01-31", true},
        {"2026-13-45", false},
        {"2026-13-01", false},
        {"2026-00-10", false},
        {"2026-05-00", false},
        {"2026-05-32", false},
        // A one-digit month or day reads with a leading blank.
        {"2026- 2-28", true},
        {"2026- 2-30", false},
        {"2026-02- 9", true},
        {"2026-02- 0", false},
        // Blank parts are allowed; what is filled must still exist.
        {"2026-  -  ", true},
        {"2026-02-  ", true},
        {"2026-13-  ", false},
        {"2026-  -31", true},
        {"2026-  -32", false},
        {"2026-  -00", false},
        {"    -02-29", true},
        {"    -02-30", false},
        {"2026-02", false},
        {"", false},
        // Not the form of a date at all.
        {"2026/02/28", false},
        {"2026-x2-28", false},
        {"tomorrow", false},
        {"2026-02-28 ", false},
        {"2026-1 -05", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.text << '"');
        EXPECT_EQ(IsPossibleDate(ShortText(c.text)), c.possible);
    }
}

} // namespace
