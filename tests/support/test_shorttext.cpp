#include "support/shorttext.h"

#include <gtest/gtest.h>

TEST(ShortTextTest, KeepsTheFirst255Bytes) {
    const std::string longText(300, 'x');
    EXPECT_EQ(ShortText(longText).Length(), 255);
}
