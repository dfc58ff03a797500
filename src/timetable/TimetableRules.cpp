/*
 * Derives the timetable's rows, choices, sowing-time back-calculation and reminders from the crop
 * arrays. Times are used only by their time of day in whole seconds, and double modulo wraps them
 * across midnight. Both CropReminders loops build their entries through ReminderAt, NextRipening
 * scans the list they return, and the lead time is clamped on reading and on writing.
 */
#include "timetable/TimetableRules.h"

#include <algorithm>

#include "common/Errors.h"
#include "common/IntegerText.h"
#include "timetable/CropTable.h"

namespace heronfarm {
namespace {

// The timetable's fields read an overlong number as too big, so it wraps or is refused.
std::optional<std::int32_t> ReadWholeNumber(std::string_view text) {
    return ReadInteger(text, IntegerDigits::Decimal, OutOfRange::Saturates);
}

int ReadTimePart(std::string_view text, int highest) {
    const auto value = ReadWholeNumber(text);
    // Two different messages: for text that is no number at all, and for a number outside
    // 0..highest; "24" as an hour fails the second.
    if (!value) throw ConversionError("'" + std::string(text) + "' is not a valid integer value");
    if (*value < 0 || *value > highest) {
        throw ConversionError("'" + std::string(text) + "' is not a valid time part (0 to " +
                              std::to_string(highest) + ")");
    }
    return *value;
}

bool IsCrop(int crop) { return crop >= 0 && crop < kCropCount; }

std::int64_t WholeSeconds(TimeValue t) { return TimeOfDayMs(t) / 1000; }

std::string StageWord(int stage) {
    // The ripe stage's name also names a flower's blooming; a reminder says the shorter word.
    return stage == kStageCount - 1 ? std::string("成熟") : std::string(StageNames[stage]);
}

TimeValue SecondOfDay(TimeValue base, std::int64_t secondsLater) {
    // The double modulo keeps a negative sum in range: 0:00:10 moved by -20 seconds gives
    // kSecondsPerDay - 10, that is 23:59:50.
    const std::int64_t second =
        ((WholeSeconds(base) + secondsLater) % kSecondsPerDay + kSecondsPerDay) % kSecondsPerDay;
    return TimeFromParts(0, 0, static_cast<int>(second));
}

// `fromListed`: seconds from the list's time to the stage.
CropReminder ReminderAt(int crop, int season, int stage, std::int64_t fromListed,
                        const ReminderBasis& basis) {
    CropReminder choice;
    choice.season = season;
    choice.stage = stage;
    // Counted from now, not from the listed time: a stage 3600 s after the list, a 600 s lead and
    // a list 1000 s old give 2000 s ahead.
    choice.secondsAhead = fromListed - basis.leadSeconds - basis.sinceListed;
    choice.stageTime = SecondOfDay(basis.listed, fromListed);
    choice.time = SecondOfDay(basis.listed, fromListed - basis.leadSeconds);
    choice.offered = choice.secondsAhead > 0 && choice.secondsAhead < kSecondsPerDay;
    const std::string what = "第" + std::to_string(season + 1) + "季 " + StageWord(stage);
    choice.message = std::string(CropNames[crop]) + " " + what;
    choice.label = what + " (" + TimeText(choice.stageTime) + ")";
    if (basis.leadSeconds > 0) {
        // Integer division shows the lead in whole minutes, so a 90 s lead reads as 1 minute.
        const std::string lead = std::to_string(basis.leadSeconds / 60) + "分钟";
        choice.message += " (还有" + lead + ")";
        choice.label += " 提前" + lead + " " + TimeText(choice.time);
    }
    if (choice.secondsAhead <= 0) {
        choice.label += " 已过";
    } else if (!choice.offered) {
        choice.label += " 一天以后";
    }
    return choice;
}

}  // namespace

std::array<std::string, kCropRowColumns> CropRowTexts(int crop, TimeValue sow) {
    std::array<std::string, kCropRowColumns> texts;
    texts[0] = std::to_string(crop + 1);
    texts[1] = std::string(CropNames[crop]);
    texts[2] = std::to_string(CropSeasons[crop]);
    texts[3] = std::to_string(CropMatureSecs[crop] / 3600);
    texts[4] = CropRematureSecs[crop] == 0 ? std::string("-")
                                           : std::to_string(CropRematureSecs[crop] / 3600);
    // Each season counts from the previous ripeness: position 9 ripens 21 h (75600 s) after
    // sowing, and its second season 9 h later, at 30 h, past midnight.
    TimeValue ripe = TimeAfterSecs(CropMatureSecs[crop], sow);
    texts[5] = TimeText(ripe);
    for (std::uint32_t season = 2; season <= 5; ++season) {
        if (season <= CropSeasons[crop]) {
            ripe = TimeAfterSecs(CropRematureSecs[crop], ripe);
            texts[4 + season] = TimeText(ripe);
        } else {
            texts[4 + season] = "-";
        }
    }
    return texts;
}

std::vector<std::string> SeasonChoices(int crop) {
    std::vector<std::string> choices;
    if (!IsCrop(crop)) return choices;
    for (std::uint32_t season = 1; season <= CropSeasons[crop]; ++season) {
        choices.push_back("第" + std::to_string(season) + "季");
    }
    return choices;
}

std::vector<int> NextStageChoices(int season) {
    std::vector<int> stages;
    // Season 0 starts at stage 0, any later season at 3, so season 1 gives {3, 4}.
    for (int stage = season == 0 ? 0 : 3; stage < kStageCount; ++stage) stages.push_back(stage);
    return stages;
}

TimeValue ReadSowingTime(std::string_view hours, std::string_view minutes,
                         std::string_view seconds) {
    const int h = ReadTimePart(hours, 23);
    const int m = ReadTimePart(minutes, 59);
    const int s = ReadTimePart(seconds, 59);
    return TimeFromParts(h, m, s);
}

std::int64_t ReadTimeLeft(std::string_view hours, std::string_view minutes) {
    // No range check here: 1 hour and 90 minutes give 9000 seconds.
    return std::int64_t{ReadWholeNumber(hours).value_or(0)} * 3600 +
           std::int64_t{ReadWholeNumber(minutes).value_or(0)} * 60;
}

SowingAnswer WorkBackSowingTime(const SowingQuery& query, TimeValue now) {
    const auto [crop, stage, season, left] = query;
    if (left <= 0) return {};
    if (!IsCrop(crop) || stage < 0 || stage >= kStageCount || season < 0) return {};
    // The time left until a stage never exceeds the stretch that leads to it.
    if (left > std::int64_t{CropStageHours[stage][crop]} * 3600) {
        return {SowingAnswer::Kind::LeftTooLong, 0};
    }
    // Crop 0, stage 4, season 0 reaches it after 2+2+3+0+3 = 10 h, 36000 s; with 1800 s left, it
    // was sown 34200 s before now.
    const auto elapsed = static_cast<std::int32_t>(StageReachedSecs(crop, stage, season) - left);
    return {SowingAnswer::Kind::Found, TimeBeforeSecs(elapsed, now)};
}

std::int64_t SecondsSinceSowing(TimeValue sow, TimeValue now) {
    // Takes the sowing as the latest past one: sown at 23:00 with now at 1:00 gives 7200 seconds.
    return ((WholeSeconds(now) - WholeSeconds(sow)) % kSecondsPerDay + kSecondsPerDay) %
           kSecondsPerDay;
}

std::vector<CropReminder> CropReminders(int crop, const ReminderBasis& basis, int queriedStage,
                                        int queriedSeason) {
    std::vector<CropReminder> choices;
    if (!IsCrop(crop)) return choices;
    // Only a stage before ripeness is added here, because the loop below already adds the ripe
    // stage of every season.
    if (queriedStage >= 0 && queriedStage < kStageCount - 1) {
        const std::int64_t reached = StageReachedSecs(crop, queriedStage, queriedSeason);
        choices.push_back(
            ReminderAt(crop, queriedSeason, queriedStage, reached - basis.elapsed, basis));
    }
    std::int64_t ripe = CropMatureSecs[crop];
    for (int season = 0; season < static_cast<int>(CropSeasons[crop]); ++season) {
        if (season > 0) ripe += CropRematureSecs[crop];
        choices.push_back(ReminderAt(crop, season, kStageCount - 1, ripe - basis.elapsed, basis));
    }
    return choices;
}

int LoadLeadMinutes(const IniFile& ini) {
    const int minutes = ini.ReadInteger("Options", kLeadMinutesKey, 0);
    return std::clamp(minutes, 0, kMaxLeadMinutes);
}

void SaveLeadMinutes(IniFile& ini, int minutes) {
    ini.WriteInteger("Options", kLeadMinutesKey, std::clamp(minutes, 0, kMaxLeadMinutes));
}

int NextRipening(const std::vector<CropReminder>& choices) {
    for (std::size_t i = 0; i < choices.size(); ++i) {
        // Only ripe-stage entries count, so a queried stage at the front is skipped, yet the
        // returned index still counts it.
        if (choices[i].offered && choices[i].stage == kStageCount - 1) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace heronfarm
