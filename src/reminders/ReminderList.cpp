/*
 * Keeps reminders in a fixed table of 50 slots and converts them to and from tab-separated lines
 * of a GBK text file. Records are appended at slot Count, changed in place by exact time, deleted
 * by shifting later slots down, or sorted by distance from now. AddBesideOthers never replaces a
 * record: it moves the new one to the next free whole second. Times are compared in whole seconds
 * taken from day fractions, so the rounding in SecondsApart and the truncation in NextFreeSecond
 * decide which records share a second.
 */
#include "reminders/ReminderList.h"

#include <cmath>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "common/Errors.h"
#include "common/SplitLine.h"
#include "common/TextFile.h"
#include "common/TextRules.h"

namespace heronfarm {
namespace {

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

// Bytes of a damaged file decode to U+FFFD, which GBK cannot store again; without this one bad
// byte would make every later save of the table fail.
std::string Storable(std::string text) {
    std::size_t pos = 0;
    while ((pos = text.find(kReplacementCharacter, pos)) != std::string::npos) {
        // Stepping past the inserted "?" keeps the search moving forward.
        text.replace(pos, kReplacementCharacter.size(), "?");
        ++pos;
    }
    return text;
}

}  // namespace

std::int64_t SecondsApart(TimeValue a, TimeValue b) {
    // Rounded to whole milliseconds first: the bare product truncates 61.000 s to 60 for about
    // half of the times of day, which would widen the due window by a second.
    const double ms = std::round(std::fabs(a - b) * static_cast<double>(kMsPerDay));
    // Then truncated to whole seconds: 61 999 ms counts as 61.
    return static_cast<std::int64_t>(ms) / 1000;
}

std::string TimerSetLine(const Reminder& record) {
    std::string line = TimeText(record.Time);
    line += record.Sound ? "\t1" : "\t0";
    line += record.ShowText ? "\t1\t" : "\t0\t";
    // With text off, NONE is written in place of the message; the parser ignores it because the
    // third field is 0.
    line += record.ShowText ? OneLine(record.Message) : std::string("NONE");
    // A one-shot record writes neither field, and the skip field appears only on a daily line.
    if (record.Daily) line += record.SkipNext ? "\t1\t1" : "\t1";
    return line;
}

std::optional<Reminder> ParseTimerSetLine(std::string_view line) {
    std::vector<std::string> fields;
    SplitLine(line, '\t', fields);
    // Lines with fewer than three fields, such as blank ones, or whose first field is not a time,
    // are not records.
    if (fields.size() < 3) return std::nullopt;
    const auto time = TryStrToTime(fields[0]);
    if (!time) return std::nullopt;
    Reminder record;
    record.Time = *time;
    // Anything but exactly "1" reads as off.
    record.Sound = fields[1] == "1";
    if (fields[2] == "1") {
        record.ShowText = true;
        // A message that was empty is written with a trailing tab, which leaves no fourth field.
        if (fields.size() > 3) record.Message = Storable(std::move(fields[3]));
    }
    record.Daily = fields.size() > 4 && fields[4] == "1";
    // A skip flag on a line that is not daily is dropped.
    record.SkipNext = record.Daily && fields.size() > 5 && fields[5] == "1";
    return record;
}

void LoadTimerSets(ReminderList& table, const std::filesystem::path& file) {
    const auto lines = ReadGbkLines(file);
    // No lines, as for a missing file, leave the table as it was.
    if (!lines) return;
    for (const auto& line : *lines) {
        // Reading stops at the fiftieth record; skipped lines do not count toward it.
        if (table.Count >= kMaxTimerSets) break;
        auto record = ParseTimerSetLine(line);
        if (!record) continue;
        record->Index = table.Count;
        table.Items[table.Count] = std::move(*record);
        ++table.Count;
    }
}

void SaveTimerSets(const ReminderList& table, const std::filesystem::path& file) {
    // An empty table leaves no file. A file that is already missing is not an error, because
    // remove reports none then.
    if (table.Count == 0) {
        std::error_code error;
        std::filesystem::remove(file, error);
        if (error) {
            throw FileError("Cannot delete file \"" + file.string() + "\". " + error.message());
        }
        return;
    }
    std::vector<std::string> lines;
    lines.reserve(table.Count);
    for (int i = 0; i < table.Count; ++i) lines.push_back(TimerSetLine(table.Items[i]));
    WriteGbkLines(file, lines);
}

void DeleteTimerSet(ReminderList& table, int index) {
    // Later records shift down one slot, keeping their order and their Index values.
    for (int i = index; i < table.Count - 1; ++i) table.Items[i] = std::move(table.Items[i + 1]);
    // The freed last slot goes back to a default record.
    table.Items[table.Count - 1] = Reminder{};
    --table.Count;
}

void SortTimerSets(ReminderList& table, TimeValue now) {
    // Each slot i ends with the nearest of the remaining records. Distance does not wrap: at
    // 23:00:00, 22:00:00 (1 h away) comes before 0:30:00 (22.5 h away).
    for (int i = 0; i + 1 < table.Count; ++i) {
        for (int j = i + 1; j < table.Count; ++j) {
            if (SecondsApart(table.Items[i].Time, now) > SecondsApart(table.Items[j].Time, now)) {
                std::swap(table.Items[i], table.Items[j]);
            }
        }
    }
}

bool AppendTimerSet(ReminderList& table, Reminder record) {
    if (table.Count >= kMaxTimerSets) return false;
    record.Index = table.Count;
    table.Items[table.Count] = std::move(record);
    ++table.Count;
    return true;
}

ReminderChange AddOrModifyReminder(ReminderList& table, Reminder record) {
    // Checked first, so a refusal changes nothing.
    if (record.ShowText && record.Message.empty()) return ReminderChange::MessageMissing;
    const int index = FindTimerSet(table, record.Time);
    if (index >= 0) {
        Reminder& existing = table.Items[index];
        existing.Sound = record.Sound;
        existing.ShowText = record.ShowText;
        existing.Message = std::move(record.Message);
        existing.Daily = record.Daily;
        // A record that is not daily cannot keep a skip.
        existing.SkipNext = record.Daily && record.SkipNext;
        return ReminderChange::Modified;
    }
    return AppendTimerSet(table, std::move(record)) ? ReminderChange::Added
                                                    : ReminderChange::TableFull;
}

int FindTimerSet(const ReminderList& table, TimeValue time) {
    for (int i = 0; i < table.Count; ++i) {
        if (table.Items[i].Time == time) return i;
    }
    return -1;
}

TimeValue NextFreeSecond(const ReminderList& table, TimeValue time) {
    // Cut to the whole second: 8:00:00.700 tries 8:00:00 first.
    std::int64_t second = TimeOfDayMs(time) / 1000;
    for (int tries = 0; tries < kSecondsPerDay; ++tries) {
        const TimeValue candidate = TimeFromParts(0, 0, static_cast<int>(second));
        if (FindTimerSet(table, candidate) < 0) return candidate;
        // With 8:00:00 and 8:00:01 taken, 8:00:02 is returned; after 23:59:59 the next try is
        // 0:00:00.
        second = (second + 1) % kSecondsPerDay;
    }
    return time;
}

ReminderChange AddBesideOthers(ReminderList& table, Reminder& record) {
    if (record.ShowText && record.Message.empty()) return ReminderChange::MessageMissing;
    // Checked before the time moves, so a refused record keeps the time asked for.
    if (table.Count >= kMaxTimerSets) return ReminderChange::TableFull;
    record.Time = NextFreeSecond(table, record.Time);
    AppendTimerSet(table, record);
    return ReminderChange::Added;
}

std::string ReminderSetNotice(const Reminder& record, TimeValue asked) {
    std::string text = "将于 " + TimeText(record.Time) + " 提醒";
    if (record.ShowText && !record.Message.empty()) text += ": " + OneLine(record.Message);
    // The asked time is mentioned only when the record's second differs from it.
    if (TimeOfDayMs(record.Time) / 1000 != TimeOfDayMs(asked) / 1000) {
        text += " (" + TimeText(asked) + " 已有其他提醒)";
    }
    return text;
}

std::string TimerBarText(const Reminder& record) {
    // The message appears even when ShowText is off.
    std::string text = record.Message + " (" + TimeText(record.Time) + ")";
    if (record.Daily) text += kDailyBarMark;
    if (record.Daily && record.SkipNext) text += kSkipNextBarMark;
    return text;
}

}  // namespace heronfarm
