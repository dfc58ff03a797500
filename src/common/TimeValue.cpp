/*
 * Represents times of day as fractions of a day, TimeValue. TimeOfDayMs rounds to whole
 * milliseconds within one day, and TimeFromParts builds a value from its parts. TimeText formats a
 * value as "h:mm:ss", and TryStrToTime parses "h", "h:m" or "h:m:s", with StrToTime throwing on
 * failure.
 */
#include "common/TimeValue.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "common/Errors.h"

namespace heronfarm {

std::int64_t TimeOfDayMs(TimeValue value) {
    // Rounds, then wraps into one day: 1.5 gives 12:00, and -0.25 gives -21600000 plus a day,
    // which is 18:00.
    std::int64_t ms = std::llround(value * static_cast<double>(kMsPerDay)) % kMsPerDay;
    return ms < 0 ? ms + kMsPerDay : ms;
}

TimeValue TimeFromParts(int hours, int minutes, int seconds, int milliseconds) {
    // 64-bit, so large parts cannot overflow.
    const std::int64_t ms = std::int64_t{hours} * 3'600'000 + std::int64_t{minutes} * 60'000 +
                            std::int64_t{seconds} * 1'000 + milliseconds;
    return static_cast<double>(ms) / static_cast<double>(kMsPerDay);
}

std::string TimeText(TimeValue value) {
    // Drops the milliseconds: 0.5 gives "12:00:00".
    const std::int64_t seconds = TimeOfDayMs(value) / 1000;
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%d:%02d:%02d", static_cast<int>(seconds / 3600),
                  static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60));
    return buffer;
}

namespace {

void SkipBlanks(std::string_view text, std::size_t& pos) {
    while (pos < text.size() && text[pos] == ' ') ++pos;
}

// A run of decimal digits between optional blanks. Leading zeros do not count; a value past
// every part's range stays just past it, so a long run of digits needs no length limit.
std::optional<int> ReadNumber(std::string_view text, std::size_t& pos) {
    // 60 is above every limit (23, 59, 59), so the cap still rejects the number: "999" reads as 60
    // and fails, while "0007" reads as 7.
    constexpr int kPastEveryRange = 60;
    SkipBlanks(text, pos);
    const std::size_t start = pos;
    int value = 0;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
        value = std::min(value * 10 + (text[pos] - '0'), kPastEveryRange);
        ++pos;
    }
    if (pos == start) return std::nullopt;
    SkipBlanks(text, pos);
    return value;
}

}  // namespace

std::optional<TimeValue> TryStrToTime(std::string_view text) {
    int parts[3] = {0, 0, 0};
    const int limits[3] = {23, 59, 59};
    std::size_t pos = 0;
    for (int i = 0; i < 3; ++i) {
        const auto number = ReadNumber(text, pos);
        // Rejects hour 24 and minute or second 60.
        if (!number || *number > limits[i]) return std::nullopt;
        parts[i] = *number;
        // Text may end after any part: "7" gives 7:00:00 and "7:30" gives 7:30:00. "7:" fails,
        // because no number follows the colon.
        if (pos == text.size()) return TimeFromParts(parts[0], parts[1], parts[2]);
        // Any character other than ':' fails, and so does a fourth part.
        if (text[pos] != ':' || i == 2) return std::nullopt;
        ++pos;
    }
    return std::nullopt;
}

TimeValue StrToTime(std::string_view text) {
    if (const auto value = TryStrToTime(text)) return *value;
    throw ConversionError("'" + std::string(text) + "' is not a valid time");
}

}  // namespace heronfarm
