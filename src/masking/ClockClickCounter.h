#pragma once

#include <cstdint>

namespace heronfarm {

// Counts mouse releases on the main window's clock label: the hidden masking command opens on the
// 15th release and then on every 16th one after it (31st, 47th, ...). No time limit applies.
class ClockClickCounter {
  public:
    // One release of any mouse button; true when the command is to run now.
    bool CountRelease() {
        if (clockClickCount_ > 15) clockClickCount_ = 0;
        ++clockClickCount_;
        return clockClickCount_ == 15;
    }

    std::int32_t ClockClickCount() const { return clockClickCount_; }

  private:
    std::int32_t clockClickCount_ = 0;
};

}  // namespace heronfarm
