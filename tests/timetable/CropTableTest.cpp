#include <gtest/gtest.h>

#include "common/TimeValue.h"
#include "timetable/CropTable.h"

namespace heronfarm {
namespace {

std::uint32_t StageHours(int k, int p) { return CropStageHours[k][p]; }

TEST(CropTable, StageHoursAddUpToTheRipeningTimesOfEveryRow) {
    for (int p = 0; p < kCropCount; ++p) {
        SCOPED_TRACE(std::string(CropNames[p]));
        std::uint32_t hours = 0;
        for (int k = 0; k < kStageCount; ++k) hours += StageHours(k, p);
        EXPECT_EQ(hours * 3600, CropMatureSecs[p]);
        EXPECT_EQ(CropMatureSecs[p] % 3600, 0u);
        EXPECT_GE(CropSeasons[p], 1u);
        EXPECT_LE(CropSeasons[p], 5u);
        if (CropSeasons[p] > 1) {
            EXPECT_EQ((StageHours(3, p) + StageHours(4, p)) * 3600, CropRematureSecs[p]);
        } else {
            EXPECT_EQ(CropRematureSecs[p], 0u);
        }
    }
}

TEST(CropTable, OnlyThreeStagesLastNoTime) {
    std::vector<std::pair<std::string_view, int>> zeroStages;
    for (int p = 0; p < kCropCount; ++p) {
        for (int k = 0; k < kStageCount; ++k) {
            if (StageHours(k, p) == 0) zeroStages.emplace_back(CropNames[p], k);
        }
    }
    const std::vector<std::pair<std::string_view, int>> expected = {
        {"白萝卜", 3}, {"胡萝卜", 3}, {"牧草", 4}};
    EXPECT_EQ(zeroStages, expected);
}

TEST(CropTable, RowsKeepTheirOrderAndIds) {
    struct Row {
        int id;
        const char* name;
        std::uint32_t seasons, mature, remature;
    };
    const Row rows[] = {
        {1, "白萝卜", 1, 36000, 0},     {10, "苹果", 2, 75600, 32400},
        {15, "橙子", 3, 133200, 57600}, {24, "荔枝", 4, 277200, 111600},
        {25, "牧草", 1, 28800, 0},      {26, "木瓜", 5, 165600, 72000},
        {28, "红玫瑰", 1, 64800, 0},
    };
    for (const auto& row : rows) {
        const int p = row.id - 1;
        EXPECT_EQ(CropNames[p], row.name);
        EXPECT_EQ(CropSeasons[p], row.seasons) << row.name;
        EXPECT_EQ(CropMatureSecs[p], row.mature) << row.name;
        EXPECT_EQ(CropRematureSecs[p], row.remature) << row.name;
    }
    EXPECT_EQ(StageNames[0], "发芽");
    EXPECT_EQ(StageNames[3], "开花/花蕾");
    EXPECT_EQ(StageNames[4], "成熟/盛开");
}

TEST(StageReachedSecs, MatchesRipeningTimesOfEverySeason) {
    for (int p = 0; p < kCropCount; ++p) {
        SCOPED_TRACE(std::string(CropNames[p]));
        EXPECT_EQ(StageReachedSecs(p, 4, 0), CropMatureSecs[p]);
        for (int q = 1; q < static_cast<int>(CropSeasons[p]); ++q) {
            EXPECT_EQ(StageReachedSecs(p, 4, q) - StageReachedSecs(p, 4, q - 1),
                      CropRematureSecs[p]);
            EXPECT_EQ(StageReachedSecs(p, 4, q) - StageReachedSecs(p, 3, q),
                      StageHours(4, p) * 3600);
        }
    }
}

TEST(StageReachedSecs, Examples) {
    EXPECT_EQ(StageReachedSecs(23, 4, 3), 612'000u);  // 荔枝, fourth season
    EXPECT_EQ(StageReachedSecs(0, 2, 0), 25'200u);    // 白萝卜 大叶子
    EXPECT_EQ(StageReachedSecs(0, 3, 0), 25'200u);    // a stage of no hours comes at once
    EXPECT_EQ(StageReachedSecs(0, 0, 0), 7'200u);
    EXPECT_EQ(StageReachedSecs(9, 1, 1), StageReachedSecs(9, 1, 0));  // early stages ignore q
    EXPECT_EQ(StageReachedSecs(9, 4, 1), 108'000u);  // 苹果, second season: 30 hours
}

TEST(TimeArithmetic, MovesWholeSecondsAndDropsMilliseconds) {
    struct Case {
        const char* what;
        TimeValue result;
        const char* text;
    };
    const Case cases[] = {
        {"after across midnight", TimeAfterSecs(36'000, TimeFromParts(20, 30, 0)), "6:30:00"},
        {"after 0 drops ms", TimeAfterSecs(0, TimeFromParts(10, 0, 0, 900)), "10:00:00"},
        {"after 0 at 999 ms", TimeAfterSecs(0, TimeFromParts(23, 59, 59, 999)), "23:59:59"},
        {"before across midnight", TimeBeforeSecs(3'600, TimeFromParts(0, 30, 0)), "23:30:00"},
        {"before 0 drops ms", TimeBeforeSecs(0, TimeFromParts(7, 8, 9, 999)), "7:08:09"},
        {"before many days", TimeBeforeSecs(612'000, TimeFromParts(12, 0, 0)), "10:00:00"},
        {"before a whole day", TimeBeforeSecs(86'400, TimeFromParts(5, 6, 7)), "5:06:07"},
    };
    for (const auto& c : cases) EXPECT_EQ(TimeText(c.result), c.text) << c.what;
}

TEST(TimeArithmetic, ResultsAreExactValues) {
    EXPECT_EQ(TimeBeforeSecs(90'000, TimeFromParts(1, 0, 0)), 1.0);
    EXPECT_EQ(TimeAfterSecs(36'000, TimeFromParts(20, 30, 0)), 109'800.0 / 86'400.0);
    EXPECT_EQ(TimeOfDayMs(TimeAfterSecs(36'000, TimeFromParts(20, 30, 0, 700))), 23'400'000);
    for (std::int32_t seconds : {0, 1, 86'399, 86'400, 86'401, 612'000}) {
        const TimeValue before = TimeBeforeSecs(seconds, TimeFromParts(0, 0, 0));
        EXPECT_GT(before, 0.0) << seconds;
        EXPECT_EQ(TimeOfDayMs(TimeAfterSecs(static_cast<std::uint32_t>(seconds), before)), 0)
            << seconds;
    }
}

TEST(TimeArithmetic, ChainedRipeningsCountFromThePreviousOne) {
    // 木瓜 sown at midnight: 46 hours, then four times 20 hours.
    TimeValue ripe = TimeAfterSecs(CropMatureSecs[25], 0.0);
    std::vector<std::string> texts = {TimeText(ripe)};
    for (int season = 2; season <= 5; ++season) {
        ripe = TimeAfterSecs(CropRematureSecs[25], ripe);
        texts.push_back(TimeText(ripe));
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"22:00:00", "18:00:00", "14:00:00", "10:00:00",
                                               "6:00:00"}));
}

}  // namespace
}  // namespace heronfarm
