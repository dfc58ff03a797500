/*
 * Tests the timetable's crop rules: the row texts listed from a sowing time, the season and stage
 * choices, reading the sowing and time-left fields, working a sowing time back from a stage query,
 * the reminder choices built for a crop, and storing the reminder lead in Setup.ini. Inputs are
 * built with TimeFromParts and compared as text through TimeText, so milliseconds and day
 * wrap-around are checked through the shown time of day. Reminder choices are expected to carry a
 * time of day below 1.0, in whole seconds.
 */
#include <gtest/gtest.h>

#include "common/Errors.h"
#include "common/IniFile.h"
#include "common/TextFile.h"
#include "common/TimeValue.h"
#include "fakes/TempDir.h"
#include "timetable/CropTable.h"
#include "timetable/TimetableRules.h"

namespace heronfarm {
namespace {

using Texts = std::vector<std::string>;

// Copies the row texts into a vector so they can be compared with a brace list.
Texts RowTexts(int crop, TimeValue sow) {
    const auto texts = CropRowTexts(crop, sow);
    return Texts(texts.begin(), texts.end());
}

TEST(CropRowTexts, ListsEachSeasonFromThePreviousRipeness) {
    struct Case {
        int crop;
        TimeValue sow;
        Texts texts;
    };
    // Columns are the ID (crop index plus one), the name, the season count, the ripening hours and
    // the re-ripening hours ("-" for a single season), then one ripening time per season, with "-"
    // after the last. For crop 9 sown at 7:00:00, the first ripening is 21 hours later at 4:00:00
    // and the second is 9 more at 13:00:00. The 999 ms on the first case are dropped: 20:30:00
    // plus 10 hours shows 6:30:00.
    const Case cases[] = {
        {0,
         TimeFromParts(20, 30, 0, 999),
         {"1", "白萝卜", "1", "10", "-", "6:30:00", "-", "-", "-", "-"}},
        {25,
         TimeFromParts(0, 0, 0),
         {"26", "木瓜", "5", "46", "20", "22:00:00", "18:00:00", "14:00:00", "10:00:00",
          "6:00:00"}},
        {9,
         TimeFromParts(7, 0, 0),
         {"10", "苹果", "2", "21", "9", "4:00:00", "13:00:00", "-", "-", "-"}},
        {14,
         TimeFromParts(23, 59, 59),
         {"15", "橙子", "3", "37", "16", "12:59:59", "4:59:59", "20:59:59", "-", "-"}},
        {23,
         TimeFromParts(1, 2, 3),
         {"24", "荔枝", "4", "77", "31", "6:02:03", "13:02:03", "20:02:03", "3:02:03", "-"}},
    };
    for (const auto& c : cases) EXPECT_EQ(RowTexts(c.crop, c.sow), c.texts) << c.crop;
}

TEST(SeasonChoices, OneChoicePerSeason) {
    // Indexes outside 0..27, such as -1 and 28, give no choices at all.
    const std::pair<int, Texts> cases[] = {
        {0, {"第1季"}},
        {9, {"第1季", "第2季"}},
        {14, {"第1季", "第2季", "第3季"}},
        {19, {"第1季", "第2季", "第3季", "第4季"}},
        {26, {"第1季", "第2季", "第3季", "第4季", "第5季"}},
        {-1, {}},
        {28, {}},
    };
    for (const auto& [crop, choices] : cases) EXPECT_EQ(SeasonChoices(crop), choices) << crop;
}

TEST(NextStageChoices, EarlyStagesOnlyInTheFirstSeason) {
    // The first season offers stages 0 through 4, and any later season offers only stages 3 and 4.
    EXPECT_EQ(NextStageChoices(0), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(NextStageChoices(1), (std::vector<int>{3, 4}));
    EXPECT_EQ(NextStageChoices(4), (std::vector<int>{3, 4}));
}

TEST(ReadSowingTime, WholeNumbersWithinTheirParts) {
    EXPECT_EQ(TimeText(ReadSowingTime("0", "0", "0")), "0:00:00");
    EXPECT_EQ(TimeText(ReadSowingTime("23", "59", "59")), "23:59:59");
    EXPECT_EQ(TimeText(ReadSowingTime(" 7", "05", "+9")), "7:05:09");
    struct Bad {
        const char *hours, *minutes, *seconds, *named;
    };
    // Hours above 23, minutes above 59, negatives, empty text, hex, trailing blanks and a value
    // too big for an int must each throw ConversionError. The error text must quote the offending
    // field.
    const Bad cases[] = {
        {"24", "0", "0", "'24'"},   {"0", "60", "0", "'60'"},
        {"0", "0", "1 2", "'1 2'"}, {"-1", "0", "0", "'-1'"},
        {"", "0", "0", "''"},       {"0", "0x1", "0", "'0x1'"},
        {"0", "0", "5 ", "'5 '"},   {"99999999999", "0", "0", "'99999999999'"},
    };
    for (const auto& c : cases) {
        try {
            ReadSowingTime(c.hours, c.minutes, c.seconds);
            ADD_FAILURE() << "accepted " << c.named;
        } catch (const ConversionError& error) {
            EXPECT_NE(std::string(error.what()).find(c.named), std::string::npos) << error.what();
        }
    }
}

TEST(ReadTimeLeft, HoursAndMinutesInSecondsBadPartsCountAsZero) {
    // A part that is not a whole number counts as zero instead of failing. For example, "239" and
    // "59" give 239*3600 + 59*60 = 863940 seconds.
    const std::tuple<const char*, const char*, std::int64_t> cases[] = {
        {"1", "0", 3600},  {"0", "1", 60}, {"239", "59", 863940},
        {"1 2", "5", 300}, {"", "", 0},    {"2", "x", 7200},
    };
    for (const auto& [hours, minutes, seconds] : cases) {
        EXPECT_EQ(ReadTimeLeft(hours, minutes), seconds) << hours << ":" << minutes;
    }
}

TEST(WorkBackSowingTime, FindsTheSowingTimeOrRefuses) {
    using Kind = SowingAnswer::Kind;
    struct Case {
        const char* what;
        SowingQuery query;
        Kind kind;
        const char* sow;
    };
    const TimeValue noon = TimeFromParts(12, 0, 0);
    // With apple's second-season ripening stage lasting 5 hours, exactly 5 hours left is accepted,
    // but one minute more is too long. A stage that lasts zero hours refuses any time left, while
    // zero time left or any negative index yields NothingAsked.
    const Case cases[] = {
        // 苹果, second season, one hour before ripe: sown 29 hours before noon.
        {"apple ripe again", {9, 4, 1, 3600}, Kind::Found, "7:00:00"},
        {"apple sprouting", {9, 0, 0, 60}, Kind::Found, "8:01:00"},
        {"whole stage left", {9, 4, 1, 5 * 3600LL}, Kind::Found, "11:00:00"},
        {"lychee fourth season", {23, 4, 3, 60}, Kind::Found, "10:01:00"},
        {"a minute past the stage", {9, 4, 1, 5 * 3600 + 60}, Kind::LeftTooLong, nullptr},
        {"radish flowering lasts no time", {0, 3, 0, 60}, Kind::LeftTooLong, nullptr},
        {"grass ripening lasts no time", {24, 4, 0, 60}, Kind::LeftTooLong, nullptr},
        {"no time left", {9, 4, 1, 0}, Kind::NothingAsked, nullptr},
        {"no crop", {-1, 4, 0, 60}, Kind::NothingAsked, nullptr},
        {"no stage", {9, -1, 0, 60}, Kind::NothingAsked, nullptr},
        {"no season", {9, 4, -1, 60}, Kind::NothingAsked, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const SowingAnswer answer = WorkBackSowingTime(c.query, noon);
        EXPECT_EQ(answer.kind, c.kind);
        if (c.sow != nullptr) {
            EXPECT_EQ(TimeText(answer.sow), c.sow);
            // The worked-back sowing time must stay positive even when it falls on an earlier day.
            EXPECT_GT(answer.sow, 0.0);
        }
    }
}

TimeValue At(int h, int m, int s, int ms = 0) { return TimeFromParts(h, m, s, ms); }

TEST(SecondsSinceSowing, TheLatestSowingTimeThatHasPassed) {
    struct Case {
        TimeValue sow;
        TimeValue now;
        std::int64_t seconds;
    };
    // A sowing time later in the day than now counts from yesterday: 10:00 seen at 8:00 is 22
    // hours, or 79200 s, and 23:59:59 seen at 0:00:00 is 1 s.
    const Case cases[] = {
        {At(8, 0, 0), At(10, 0, 0), 7200},
        {At(10, 0, 0), At(8, 0, 0), 79200},  // yesterday's
        {At(8, 0, 0), At(8, 0, 0), 0},
        {At(8, 0, 0, 900), At(8, 0, 1, 100), 1},  // milliseconds dropped
        {At(23, 59, 59), At(0, 0, 0), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(TimeText(c.sow) + " to " + TimeText(c.now));
        EXPECT_EQ(SecondsSinceSowing(c.sow, c.now), c.seconds);
    }
}

TEST(CropReminders, EachSeasonsRipeningAndTheQueriedStage) {
    struct Case {
        const char* name;
        int crop;
        TimeValue now;
        std::int64_t elapsed;
        int stage;
        int season;
        // Each choice is flattened to this form so a whole list compares in one check.
        Texts choices;  // "message|label|offered"
        int next;
    };
    // Radish sown at 8:00 ripens 10 hours later at 18:00:00. With 80000 s elapsed, apple's 21-hour
    // first ripening (75600 s) passed 4400 s ago, which shows as 18:46:40. Its second ripening, at
    // 108000 s, is 28000 s ahead at 3:46:40, so it is offered and becomes next index 1. For orange
    // at 158400 s elapsed, the queried stage is one hour ahead at 13:00:00 and comes first. The
    // season-2 ripening at 190800 s is 9 hours ahead at 21:00:00. Season 3 is more than a day
    // ahead, so next is 2.
    const Case cases[] = {
        {"sown now, one season",
         0,
         At(8, 0, 0),
         0,
         -1,
         0,
         {"白萝卜 第1季 成熟|第1季 成熟 (18:00:00)|1"},
         0},
        {"the second season is more than a day ahead",
         9,
         At(20, 0, 0),
         0,
         -1,
         0,
         {"苹果 第1季 成熟|第1季 成熟 (17:00:00)|1",
          "苹果 第2季 成熟|第2季 成熟 (2:00:00) 一天以后|0"},
         0},
        {"the first season has passed",
         9,
         At(20, 0, 0),
         80000,
         -1,
         0,
         {"苹果 第1季 成熟|第1季 成熟 (18:46:40) 已过|0", "苹果 第2季 成熟|第2季 成熟 (3:46:40)|1"},
         1},
        {"a query's stage comes first",
         14,
         At(12, 0, 0),
         162000 - 3600,
         3,
         1,
         {"橙子 第2季 开花/花蕾|第2季 开花/花蕾 (13:00:00)|1",
          "橙子 第1季 成熟|第1季 成熟 (5:00:00) 已过|0", "橙子 第2季 成熟|第2季 成熟 (21:00:00)|1",
          "橙子 第3季 成熟|第3季 成熟 (13:00:00) 一天以后|0"},
         2},
        {"a query for ripeness adds nothing",
         0,
         At(8, 0, 0),
         36000 - 60,
         4,
         0,
         {"白萝卜 第1季 成熟|第1季 成熟 (8:01:00)|1"},
         0},
        {"ripe just now is passed",
         0,
         At(8, 0, 0),
         36000,
         -1,
         0,
         {"白萝卜 第1季 成熟|第1季 成熟 (8:00:00) 已过|0"},
         -1},
        {"exactly a day ahead is not offered",
         0,
         At(8, 0, 0),
         36000 - 86400,
         -1,
         0,
         {"白萝卜 第1季 成熟|第1季 成熟 (8:00:00) 一天以后|0"},
         -1},
        {"no crop", kCropCount, At(8, 0, 0), 0, -1, 0, {}, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto choices = CropReminders(c.crop, c.now, c.elapsed, c.stage, c.season);
        Texts texts;
        for (const auto& choice : choices) {
            texts.push_back(choice.message + "|" + choice.label + "|" +
                            (choice.offered ? "1" : "0"));
            // The time is the time of day the label shows, in whole seconds.
            EXPECT_EQ(TimeOfDayMs(choice.time) % 1000, 0);
            // Times are expected as a time of day, so every value lies below one whole day of 1.0.
            EXPECT_LT(choice.time, 1.0);
        }
        EXPECT_EQ(texts, c.choices);
        EXPECT_EQ(NextRipening(choices), c.next);
    }
}

TEST(CropReminders, RipeningTimesMatchTheListedColumns) {
    for (int crop = 0; crop < kCropCount; ++crop) {
        const TimeValue sow = At(6, 30, 15);
        const auto row = RowTexts(crop, sow);
        const auto choices = CropReminders(crop, sow, 0);
        // Without a query there is one choice per season, in season order.
        ASSERT_EQ(choices.size(), CropSeasons[crop]) << crop;
        for (std::size_t season = 0; season < choices.size(); ++season) {
            // Columns from the sixth onward hold one ripening time per season, so each reminder
            // must match its column.
            EXPECT_EQ(TimeText(choices[season].time), row[5 + season]) << crop << " " << season;
        }
    }
}

TEST(CropReminders, ComeFromTheListsTimeAndLeadNotFromNow) {
    // 白萝卜 sown at 0:00:00 ripens at 10:00:00; the list was worked out at 8:00:00 (but for
    // the last case).
    struct Case {
        const char* name;
        ReminderBasis basis;
        const char* time;
        std::int64_t secondsAhead;
        bool offered;
        const char* label;
        const char* message;
    };
    // Eight hours elapsed at a list time of 8:00:00 puts the sowing at 0:00:00. The basis holds
    // the list's time, the seconds elapsed, the seconds since the list was made and the lead in
    // seconds.
    const std::int64_t elapsed = std::int64_t{8} * 3600;
    // Seconds ahead count from the list's time plus the seconds since it: 7200 - 75 = 7125, and
    // with a 600 s lead, 7200 - 600 - 75 = 6525. Exactly zero ahead, as in "lead past now" (7200 -
    // 600 - 6600), is not offered, just like -1. Across midnight: 36000 - 3000 - 1200 = 31800.
    const Case cases[] = {
        {"at once",
         {At(8, 0, 0), elapsed, 0, 0},
         "10:00:00",
         7200,
         true,
         "第1季 成熟 (10:00:00)",
         "白萝卜 第1季 成熟"},
        {"75 s later",
         {At(8, 0, 0), elapsed, 75, 0},
         "10:00:00",
         7125,
         true,
         "第1季 成熟 (10:00:00)",
         "白萝卜 第1季 成熟"},
        {"passed while open",
         {At(8, 0, 0), elapsed, 7201, 0},
         "10:00:00",
         -1,
         false,
         "第1季 成熟 (10:00:00) 已过",
         "白萝卜 第1季 成熟"},
        {"lead",
         {At(8, 0, 0), elapsed, 75, 600},
         "9:50:00",
         6525,
         true,
         "第1季 成熟 (10:00:00) 提前10分钟 9:50:00",
         "白萝卜 第1季 成熟 (还有10分钟)"},
        {"lead past now",
         {At(8, 0, 0), elapsed, 6600, 600},
         "9:50:00",
         0,
         false,
         "第1季 成熟 (10:00:00) 提前10分钟 9:50:00 已过",
         "白萝卜 第1季 成熟 (还有10分钟)"},
        // Sown at 14:10:00 and listed at 15:00:00: ripe at 0:10:00, reminded before midnight.
        {"lead across midnight",
         {At(15, 0, 0), 3000, 0, 1200},
         "23:50:00",
         31800,
         true,
         "第1季 成熟 (0:10:00) 提前20分钟 23:50:00",
         "白萝卜 第1季 成熟 (还有20分钟)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto choices = CropReminders(0, c.basis);
        ASSERT_EQ(choices.size(), 1u);
        EXPECT_EQ(TimeText(choices[0].time), c.time);
        EXPECT_EQ(choices[0].secondsAhead, c.secondsAhead);
        EXPECT_EQ(choices[0].offered, c.offered);
        EXPECT_EQ(choices[0].label, c.label);
        EXPECT_EQ(choices[0].message, c.message);
    }
}

TEST(LeadMinutes, StoredInTheOptionsAndClampedWhenRead) {
    struct Case {
        const char* stored;  // the Setup.ini text
        int read;
    };
    // A missing file or a non-number reads as 0. Negatives are raised to 0, and values above
    // kMaxLeadMinutes are lowered to it.
    const Case cases[] = {
        {"", 0},
        {"[Options]\r\nRemindLeadMinutes=15\r\n", 15},
        {"[Options]\r\nRemindLeadMinutes=-3\r\n", 0},
        {"[Options]\r\nRemindLeadMinutes=999\r\n", kMaxLeadMinutes},
        {"[Options]\r\nRemindLeadMinutes=x\r\n", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        testing::TempDir dir;
        const auto path = dir / "Setup.ini";
        // An empty stored text means no file is written at all.
        if (*c.stored != '\0') WriteFileAtomically(path, c.stored);
        EXPECT_EQ(LoadLeadMinutes(IniFile(path)), c.read);
    }
    testing::TempDir dir;
    const auto path = dir / "Setup.ini";
    WriteFileAtomically(path, "[Window]\r\nLeft=5\r\n");
    {
        IniFile ini(path);
        SaveLeadMinutes(ini, 20);
    }
    EXPECT_EQ(LoadLeadMinutes(IniFile(path)), 20);
    // Saving the lead must keep the other sections already in the file.
    EXPECT_NE(ReadWholeFile(path).value().find("Left=5"), std::string::npos);
}

}  // namespace
}  // namespace heronfarm
