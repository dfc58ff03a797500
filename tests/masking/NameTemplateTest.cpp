/*
 * Checks that NameTemplate places the three given bytes into the game's file image and that
 * RandomTemplateBytes draws values from 0 to 254.
 */
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "masking/ExpectedNameFile.h"
#include "masking/NameTemplate.h"

namespace heronfarm {
namespace {

using testing::ExpectedFile;

TEST(NameTemplate, IsTheGamesFileWithThreeMaskingBytes) {
    EXPECT_EQ(NameTemplate({0xAA, 0xBB, 0xCC}), ExpectedFile(0xAA, 0xBB, 0xCC));
    EXPECT_EQ(NameTemplate({0, 0, 254}), ExpectedFile(0, 0, 254));
    EXPECT_EQ(NameTemplate({}).size(), kNameTemplateSize);
}

TEST(RandomTemplateBytes, DrawsEveryByteFromZeroTo254) {
    RandomTemplateBytes bytes;
    std::set<int> seen;
    for (int i = 0; i < 100'000; ++i) seen.insert(bytes.NextByte());
    // 255 distinct values whose ends are 0 and 254 show that 255 itself is never drawn.
    EXPECT_EQ(seen.size(), 255u);
    EXPECT_EQ(*seen.begin(), 0);
    EXPECT_EQ(*seen.rbegin(), 254);
}

}  // namespace
}  // namespace heronfarm
