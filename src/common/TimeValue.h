#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace heronfarm {

// A count of days whose fractional part is the time of day (0.5 is 12:00:00).
using TimeValue = double;

inline constexpr std::int64_t kMsPerDay = 86'400'000;
inline constexpr std::int64_t kSecondsPerDay = 86'400;

// The time of day of a value in whole milliseconds, 0 .. kMsPerDay - 1 (whole days ignored).
std::int64_t TimeOfDayMs(TimeValue value);

// A time of day built exactly from its parts: (h * 3,600,000 + m * 60,000 + s * 1,000 + ms) /
// 86,400,000.
TimeValue TimeFromParts(int hours, int minutes, int seconds, int milliseconds = 0);

// "h:mm:ss": hours without a leading zero, milliseconds cut off.
std::string TimeText(TimeValue value);

// Reads "h[:m[:s]]" with blanks allowed around the numbers; hours 0-23, minutes and seconds 0-59.
std::optional<TimeValue> TryStrToTime(std::string_view text);

// As TryStrToTime; throws ConversionError naming the text when it is not a time.
TimeValue StrToTime(std::string_view text);

}  // namespace heronfarm
