#pragma once

#include <chrono>
#include <cstdint>

#include "common/TimeValue.h"

namespace heronfarm {

class Clock {
  public:
    virtual ~Clock() = default;
    // The current local time of day with milliseconds; the whole part is 0.
    virtual TimeValue TimeOfDay() = 0;
    // Milliseconds since an arbitrary start; wraps after 49.7 days like the Windows tick count.
    virtual std::uint32_t TickCount() = 0;
    // Blocks the calling thread: for worker threads only; the user-interface thread defers.
    virtual void Sleep(std::chrono::milliseconds duration) = 0;
};

class SystemClock final : public Clock {
  public:
    TimeValue TimeOfDay() override;
    std::uint32_t TickCount() override;
    void Sleep(std::chrono::milliseconds duration) override;
};

}  // namespace heronfarm
