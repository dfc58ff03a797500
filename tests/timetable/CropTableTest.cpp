/*
 * Checks the crop table against itself and against its list rows, then the stage times built from
 * it, then time-of-day arithmetic. Stage hours are held stage by stage, then crop by crop, and the
 * ripening times in seconds must equal their sums. StageReachedSecs turns a crop, stage and season
 * into seconds since sowing. TimeAfterSecs and TimeBeforeSecs move a TimeValue, counted in days,
 * by whole seconds.
 */
#include <gtest/gtest.h>

#include "common/TimeValue.h"
#include "timetable/CropTable.h"
#include "timetable/TimetableRules.h"

namespace heronfarm {
namespace {

// CropStageHours is indexed stage first, crop second; k is the stage and p the crop.
std::uint32_t StageHours(int k, int p) { return CropStageHours[k][p]; }

// For 苹果, 4+4+4+4+5 gives 21 hours, or 75600 seconds. A crop with more than one season ripens
// again after its last two stages: 4+5=9 hours, or 32400 seconds. A single-season crop has 0.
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

// Zero stages are gathered in crop order, then stage order, and compared in that order. A new zero
// stage anywhere fails this test.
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

TEST(CropTable, HoldsEveryRowInItsOrder) {
    struct Row {
        int id;
        const char* name;
        std::uint32_t seasons, matureSecs, matureHours, rematureSecs;
        const char* rematureHours;
        std::uint32_t stageHours[kStageCount];
    };
    // The Id is the index plus one. The hours columns are the seconds divided by 3600, and a
    // single-season crop shows - for the second time.
    const Row rows[] = {
        {1, "白萝卜", 1, 36000, 10, 0, "-", {2, 2, 3, 0, 3}},
        {2, "胡萝卜", 1, 46800, 13, 0, "-", {2, 3, 4, 0, 4}},
        {3, "玉米", 1, 50400, 14, 0, "-", {2, 2, 3, 3, 4}},
        {4, "土豆", 1, 54000, 15, 0, "-", {2, 2, 3, 4, 4}},
        {5, "茄子", 1, 57600, 16, 0, "-", {2, 3, 3, 4, 4}},
        {6, "番茄", 1, 61200, 17, 0, "-", {2, 3, 4, 4, 4}},
        {7, "豌豆", 1, 64800, 18, 0, "-", {3, 3, 3, 4, 5}},
        {8, "辣椒", 1, 72000, 20, 0, "-", {3, 4, 4, 4, 5}},
        {9, "南瓜", 1, 79200, 22, 0, "-", {3, 4, 5, 5, 5}},
        {10, "苹果", 2, 75600, 21, 32400, "9", {4, 4, 4, 4, 5}},
        {11, "草莓", 2, 86400, 24, 39600, "11", {4, 4, 5, 5, 6}},
        {12, "西瓜", 2, 100800, 28, 46800, "13", {4, 5, 6, 6, 7}},
        {13, "香蕉", 2, 111600, 31, 50400, "14", {5, 6, 6, 7, 7}},
        {14, "桃子", 2, 151200, 42, 64800, "18", {8, 8, 8, 9, 9}},
        {15, "橙子", 3, 133200, 37, 57600, "16", {7, 7, 7, 8, 8}},
        {16, "葡萄", 3, 165600, 46, 72000, "20", {8, 9, 9, 10, 10}},
        {17, "石榴", 3, 187200, 52, 79200, "22", {10, 10, 10, 11, 11}},
        {18, "柚子", 3, 219600, 61, 93600, "26", {11, 12, 12, 13, 13}},
        {19, "菠萝", 3, 230400, 64, 93600, "26", {12, 13, 13, 13, 13}},
        {20, "椰子", 4, 198000, 55, 82800, "23", {10, 11, 11, 11, 12}},
        {21, "葫芦", 4, 219600, 61, 93600, "26", {11, 12, 12, 13, 13}},
        {22, "火龙果", 4, 252000, 70, 104400, "29", {13, 14, 14, 14, 15}},
        {23, "樱桃", 4, 259200, 72, 108000, "30", {14, 14, 14, 15, 15}},
        {24, "荔枝", 4, 277200, 77, 111600, "31", {15, 15, 16, 15, 16}},
        {25, "牧草", 1, 28800, 8, 0, "-", {2, 2, 2, 2, 0}},
        {26, "木瓜", 5, 165600, 46, 72000, "20", {8, 9, 9, 10, 10}},
        {27, "杨桃", 5, 165600, 46, 72000, "20", {8, 9, 9, 10, 10}},
        {28, "红玫瑰", 1, 64800, 18, 0, "-", {3, 3, 3, 4, 5}},
    };
    // A row added to or dropped from the table must be matched here, or this does not compile.
    static_assert(std::size(rows) == kCropCount);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const int p = row.id - 1;
        EXPECT_EQ(CropNames[p], row.name);
        EXPECT_EQ(CropSeasons[p], row.seasons);
        EXPECT_EQ(CropMatureSecs[p], row.matureSecs);
        EXPECT_EQ(CropRematureSecs[p], row.rematureSecs);
        for (int k = 0; k < kStageCount; ++k) EXPECT_EQ(StageHours(k, p), row.stageHours[k]) << k;
        // The list row shows the same table: Id, name, seasons and the two times in hours.
        const auto texts = CropRowTexts(p, 0.0);
        EXPECT_EQ(texts[0], std::to_string(row.id));
        EXPECT_EQ(texts[1], row.name);
        EXPECT_EQ(texts[2], std::to_string(row.seasons));
        EXPECT_EQ(texts[3], std::to_string(row.matureHours));
        EXPECT_EQ(texts[4], row.rematureHours);
    }
}

TEST(CropTable, StageNamesByCode) {
    const std::string_view names[] = {"发芽", "小叶子", "大叶子", "开花/花蕾", "成熟/盛开"};
    static_assert(std::size(names) == kStageCount);
    for (int k = 0; k < kStageCount; ++k) EXPECT_EQ(StageNames[k], names[k]) << k;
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
    // 612000 is the first ripening of 277200 plus three times 111600. Stages count inclusively:
    // 白萝卜 reaches stage 2 after 2+2+3=7 hours, or 25200 seconds.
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
    // Only the time of day is printed, with the hour unpadded. 20:30 plus 10 hours is 6:30. 612000
    // seconds, seven days and two hours, before noon is 10:00.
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
    // 1:00 less 25 hours is a midnight, and it comes out as 1.0 rather than a negative value.
    EXPECT_EQ(TimeBeforeSecs(90'000, TimeFromParts(1, 0, 0)), 1.0);
    EXPECT_EQ(TimeAfterSecs(36'000, TimeFromParts(20, 30, 0)), 109'800.0 / 86'400.0);
    // The 700 ms are dropped: exactly 6:30:00 is 23400000 ms.
    EXPECT_EQ(TimeOfDayMs(TimeAfterSecs(36'000, TimeFromParts(20, 30, 0, 700))), 23'400'000);
    // Going back and then forward by the same seconds lands on midnight again, for spans below, at
    // and beyond one day.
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
    // Each ripening counts from the previous one: 22:00 plus 20 hours is 18:00, four hours earlier
    // on the clock each season.
    EXPECT_EQ(texts, (std::vector<std::string>{"22:00:00", "18:00:00", "14:00:00", "10:00:00",
                                               "6:00:00"}));
}

}  // namespace
}  // namespace heronfarm
