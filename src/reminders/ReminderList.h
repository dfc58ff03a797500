#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "common/TimeValue.h"

namespace heronfarm {

inline constexpr int kMaxTimerSets = 50;

// One reminder: a time of day (whole seconds) with a message and three switches.
struct Reminder {
    std::uint8_t Index = 0;  // position when made; carried along, never read
    TimeValue Time = 0;
    bool Sound = false;
    bool ShowText = false;
    std::string Message;    // UTF-8; may hold text while ShowText is off (not saved then)
    bool Daily = false;     // fires every day and stays in the table
    bool SkipNext = false;  // a daily reminder passes over its next time once, then fires again
};

// The fixed reminder table: slots 0 .. Count-1 are in use.
struct ReminderList {
    std::uint8_t Count = 0;
    std::array<Reminder, kMaxTimerSets> Items{};
};

// Whole seconds between two times of day, never negative; no wrap across midnight.
std::int64_t SecondsApart(TimeValue a, TimeValue b);

// One line of TimerSet.cfg (UTF-8, without the line break). A daily reminder gets a fifth field
// "1"; a reader of four fields sees it as a one-shot reminder, and a one-shot line is unchanged.
// A daily reminder that skips its next time gets a sixth field "1", which readers of five fields
// pass over (it then fires as before).
std::string TimerSetLine(const Reminder& record);
// A record from one line; empty when the line is not a record.
std::optional<Reminder> ParseTimerSetLine(std::string_view line);

// Appends the records of the file to an empty table, at most kMaxTimerSets of them; lines that
// are not records are skipped. A missing file leaves the table empty.
// Throws FileError when the file exists but cannot be read.
void LoadTimerSets(ReminderList& table, const std::filesystem::path& file);

// Writes the table (GBK, CR LF), or deletes the file when the table is empty.
// Throws FileError or EncodingError; the table is not changed either way.
void SaveTimerSets(const ReminderList& table, const std::filesystem::path& file);

// Removes the record at 0 <= index < Count and closes the gap.
void DeleteTimerSet(ReminderList& table, int index);

// Orders the records by their distance from `now` (the exchange procedure, not stable).
void SortTimerSets(ReminderList& table, TimeValue now);

// Appends a record; false when the table is full.
bool AppendTimerSet(ReminderList& table, Reminder record);

enum class ReminderChange { Added, Modified, MessageMissing, TableFull };

inline constexpr const char* kMessageMissingRefusal = "选择了文字提示，必须输入提醒内容.";
inline constexpr const char* kTableFullRefusal = "最多只能添加50条报时记录).";

// The settings dialog's add-or-modify: a record whose time is in the table already replaces
// that record's switches and message (its place and Index stay); any other is appended. Refused,
// leaving the table as it was, when text is wanted without a message or the table is full.
ReminderChange AddOrModifyReminder(ReminderList& table, Reminder record);

// The first record with exactly this time, or -1.
int FindTimerSet(const ReminderList& table, TimeValue time);

// The first whole second at or after `time` (wrapping past midnight) that no record uses; the
// table holds at most kMaxTimerSets records, so one is always free.
TimeValue NextFreeSecond(const ReminderList& table, TimeValue time);

// What the snooze and the timetable add: never in place of a record the user has. A record
// whose second is taken moves to the next free second (record.Time says where it went). Refused
// as AddOrModifyReminder refuses; otherwise Added.
ReminderChange AddBesideOthers(ReminderList& table, Reminder& record);

// The notice after such an add: when the reminder comes and what it says, and the second asked
// for when that one was taken.
std::string ReminderSetNotice(const Reminder& record, TimeValue asked);

inline constexpr const char* kDailyBarMark = " [每天]";
inline constexpr const char* kSkipNextBarMark = " [下次跳过]";

// The reminder bar's text of a record: "message (h:mm:ss)", the daily mark after it, and the
// skip mark after that.
std::string TimerBarText(const Reminder& record);

}  // namespace heronfarm
