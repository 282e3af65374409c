// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>

#include "support/failure.h"
#include "support/pathlimit.h"

namespace {

struct PathCase {
    const char* Name;
    std::string Path;
    bool Fits;
};

// "é" is two bytes in UTF-8: the limit counts bytes, never characters, and never cuts between them.
const std::string E = "\xc3\xa9";

std::string Letters(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += E;
    }
    return text;
}

class PathLimitCases : public testing::TestWithParam<PathCase> {};

TEST_P(PathLimitCases, APathFitsUpTo255BytesAndALongerOneIsRefusedWhole) {
    const PathCase& c = GetParam();
    EXPECT_EQ(PathFits(c.Path), c.Fits);
    if (c.Fits) {
        EXPECT_NO_THROW(RefuseLongPath(c.Path));
        return;
    }
    try {
        RefuseLongPath(c.Path);
        ADD_FAILURE() << "not refused";
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.what(), "The path is too long (more than 255 bytes): " + c.Path);
    }
    EXPECT_EQ(PathTooLongMessage(c.Path), "The path is too long (more than 255 bytes): " + c.Path);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, PathLimitCases,
    testing::Values(PathCase{"bytes254", "/" + std::string(253, 'p'), true},
                    PathCase{"bytes255", "/" + std::string(254, 'p'), true},
                    PathCase{"bytes256", "/" + std::string(255, 'p'), false},
                    PathCase{"twoByteLetterEndsAt255", "/" + std::string(252, 'p') + E, true},
                    PathCase{"twoByteLetterCrosses255", "/" + std::string(253, 'p') + E, false},
                    PathCase{"letters127Of2Bytes", "/" + Letters(127), true},
                    PathCase{"letters128Of2Bytes", "/" + Letters(128), false}),
    [](const testing::TestParamInfo<PathCase>& info) { return std::string(info.param.Name); });

} // namespace
