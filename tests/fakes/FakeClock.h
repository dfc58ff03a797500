#pragma once

#include <vector>

#include "common/Clock.h"

namespace heronfarm::testing {

// Time stands still until a test moves it; sleeps are recorded and move both clocks on.
class FakeClock final : public Clock {
  public:
    TimeValue TimeOfDay() override { return timeOfDay; }
    std::uint32_t TickCount() override { return tick; }
    void Sleep(std::chrono::milliseconds duration) override {
        sleeps.push_back(duration);
        tick += static_cast<std::uint32_t>(duration.count());
    }

    TimeValue timeOfDay = 0;
    std::uint32_t tick = 0;
    std::vector<std::chrono::milliseconds> sleeps;
};

}  // namespace heronfarm::testing
