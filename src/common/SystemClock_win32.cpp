/*
 * Reads the local time of day, a millisecond tick count and sleeps, through the Windows API.
 */
#include <windows.h>

#include "common/Clock.h"

namespace heronfarm {

TimeValue SystemClock::TimeOfDay() {
    SYSTEMTIME local{};
    GetLocalTime(&local);
    return TimeFromParts(local.wHour, local.wMinute, local.wSecond, local.wMilliseconds);
}

// Wraps to 0 after about 49.7 days of uptime.
std::uint32_t SystemClock::TickCount() { return GetTickCount(); }

void SystemClock::Sleep(std::chrono::milliseconds duration) {
    ::Sleep(static_cast<DWORD>(duration.count()));
}

}  // namespace heronfarm
