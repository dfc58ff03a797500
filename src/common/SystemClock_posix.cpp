/*
 * Reads the local time of day, a millisecond tick count and sleeps, on POSIX. Wall time comes from
 * system_clock with localtime_r, and ticks come from steady_clock, so changing the system clock
 * does not disturb them.
 */
#include <ctime>
#include <thread>

#include "common/Clock.h"

namespace heronfarm {

TimeValue SystemClock::TimeOfDay() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    // Taken from the same `now` as the seconds, so the parts belong to one instant.
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() %
        1000;
    return TimeFromParts(local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(ms));
}

std::uint32_t SystemClock::TickCount() {
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    // Narrowed to 32 bits, so the count wraps about every 49.7 days, like GetTickCount.
    return static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

void SystemClock::Sleep(std::chrono::milliseconds duration) {
    std::this_thread::sleep_for(duration);
}

}  // namespace heronfarm
