#include <gtest/gtest.h>

#include <vector>

#include "masking/ClockClickCounter.h"

namespace heronfarm {
namespace {

TEST(ClockClickCounter, OpensOnTheFifteenthReleaseThenEverySixteenth) {
    ClockClickCounter counter;
    std::vector<int> opened;
    std::vector<int> counts;
    for (int release = 1; release <= 50; ++release) {
        if (counter.CountRelease()) opened.push_back(release);
        counts.push_back(counter.ClockClickCount());
    }
    EXPECT_EQ(opened, (std::vector<int>{15, 31, 47}));
    EXPECT_EQ(counts[13], 14);  // the 14th release does nothing
    EXPECT_EQ(counts[14], 15);  // the 15th opens
    EXPECT_EQ(counts[15], 16);  // the 16th does nothing
    EXPECT_EQ(counts[16], 1);   // the 17th counts as the first again
    EXPECT_EQ(counts[30], 15);  // the 31st opens again
}

TEST(ClockClickCounter, StartsAtZero) { EXPECT_EQ(ClockClickCounter().ClockClickCount(), 0); }

}  // namespace
}  // namespace heronfarm
