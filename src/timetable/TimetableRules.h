#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/IniFile.h"
#include "common/TimeValue.h"

namespace heronfarm {

// What the timetable window shows and works out, as functions of the crop table.

// The texts of one crop's row in the list: Id, name, seasons, ripening hours, re-ripening hours
// ("-" for a crop of one season), then the ripening time of seasons one to five ("-" past the
// crop's seasons). Each later season counts from the previous ripeness, not from the sowing.
inline constexpr int kCropRowColumns = 10;
std::array<std::string, kCropRowColumns> CropRowTexts(int crop, TimeValue sow);

// The season choices of a crop: "第1季" up to its number of seasons.
std::vector<std::string> SeasonChoices(int crop);

// The stage codes one can wait for in a season (0 is the first): every stage in the first season,
// only the flowering and ripe stages (3 and 4) after a harvest.
std::vector<int> NextStageChoices(int season);

// The sowing time typed as hour, minute and second. Throws ConversionError naming the text when a
// part is not a whole number or lies outside 0-23 (hour) or 0-59.
TimeValue ReadSowingTime(std::string_view hours, std::string_view minutes,
                         std::string_view seconds);

// The time left of a query, in seconds; a part that is not a whole number counts as 0.
std::int64_t ReadTimeLeft(std::string_view hours, std::string_view minutes);

// The query: the crop is `stage` away by `secondsLeft` in season `season` (0 is the first).
struct SowingQuery {
    int crop = 0;
    int stage = 0;
    int season = 0;
    std::int64_t secondsLeft = 0;
};

struct SowingAnswer {
    enum class Kind {
        NothingAsked,  // no time left, or no crop, stage or season chosen
        LeftTooLong,   // more time left than the stretch before the stage lasts
        Found,
    };
    Kind kind = Kind::NothingAsked;
    TimeValue sow = 0;
};

// Works back from the time of day `now` to when the crop was sown.
SowingAnswer WorkBackSowingTime(const SowingQuery& query, TimeValue now);

// A reminder the timetable offers for a listed crop: a stage of one season, when it comes.
struct CropReminder {
    int season = 0;  // 0 is the first
    int stage = 0;
    std::int64_t secondsAhead = 0;  // of the reminder, from now; not above 0 once it has passed
    TimeValue stageTime = 0;        // the stage's time of day as the list shows it
    TimeValue time = 0;             // the reminder's time of day, whole seconds
    // Only a time within the coming day: a reminder is a time of day and fires at the first one.
    bool offered = false;
    std::string message;  // "<作物> 第N季 成熟", and " (还有N分钟)" with a lead time
    // The menu text: "第N季 成熟 (h:mm:ss)", then " 提前N分钟 h:mm:ss" with a lead time, and a
    // note when not offered.
    std::string label;
};

// What the reminders of a list are worked out from. The times are those of the list, however
// long it has been open: a row and its reminder never disagree.
struct ReminderBasis {
    TimeValue listed = 0;          // the time of day the list was worked out for
    std::int64_t elapsed = 0;      // seconds from the sowing to `listed`
    std::int64_t sinceListed = 0;  // seconds from `listed` to now
    std::int64_t leadSeconds = 0;  // how long before the stage the reminder comes
};

// The lead time of the timetable's reminders, in minutes, kept in Setup.ini's options section.
inline constexpr int kMaxLeadMinutes = 120;
inline constexpr const char* kLeadMinutesKey = "RemindLeadMinutes";
// 0 when missing or not a number; clamped to 0..kMaxLeadMinutes.
int LoadLeadMinutes(const IniFile& ini);
// Throws FileError when Setup.ini cannot be written.
void SaveLeadMinutes(IniFile& ini, int minutes);

// Seconds from the sowing to now when the sowing time is the latest one that has passed.
std::int64_t SecondsSinceSowing(TimeValue sow, TimeValue now);

// The reminders a crop offers when `elapsed` seconds have passed since its sowing: first the
// stage a query waited for (a `queriedStage` before ripeness, in `queriedSeason`), then the
// ripening of each season, counted as the list counts them.
std::vector<CropReminder> CropReminders(int crop, const ReminderBasis& basis, int queriedStage = -1,
                                        int queriedSeason = 0);
// The same for a list worked out just now, without a lead time.
inline std::vector<CropReminder> CropReminders(int crop, TimeValue now, std::int64_t elapsed,
                                               int queriedStage = -1, int queriedSeason = 0) {
    return CropReminders(crop, ReminderBasis{now, elapsed, 0, 0}, queriedStage, queriedSeason);
}

// The next ripening among the choices that are offered; -1 when there is none.
int NextRipening(const std::vector<CropReminder>& choices);

inline constexpr const char* kNoRipeningToRemind = "该作物一天之内没有成熟时间可提醒。";

// The refusal of a query whose time left is longer than the stretch before the stage.
inline constexpr const char* kLeftTooLongCaption = "出错提示";
inline constexpr const char* kLeftTooLongMessage = "下一状态的剩余时间不能大于该状态总时间！";

}  // namespace heronfarm
