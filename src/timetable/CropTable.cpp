#include "timetable/CropTable.h"

namespace heronfarm {
namespace {

// The time of day of t in whole seconds; the milliseconds are cut off, never rounded up.
std::int64_t WholeSecondsOfDay(TimeValue t) { return TimeOfDayMs(t) / 1000; }

}  // namespace

std::uint32_t StageReachedSecs(int p, int k, int q) {
    std::uint32_t hours = 0;
    for (int stage = 0; stage <= k; ++stage) hours += CropStageHours[stage][p];
    if (k >= 3) {
        hours += static_cast<std::uint32_t>(q) * (CropStageHours[3][p] + CropStageHours[4][p]);
    }
    return hours * 3600;
}

TimeValue TimeAfterSecs(std::uint32_t seconds, TimeValue t) {
    const std::int64_t total = WholeSecondsOfDay(t) + seconds;
    return static_cast<double>(total) / static_cast<double>(kSecondsPerDay);
}

TimeValue TimeBeforeSecs(std::int32_t seconds, TimeValue t) {
    const std::int64_t days = seconds / kSecondsPerDay + 1;
    const std::int64_t total = days * kSecondsPerDay + WholeSecondsOfDay(t) - seconds;
    return static_cast<double>(total) / static_cast<double>(kSecondsPerDay);
}

}  // namespace heronfarm
