#pragma once

#include <chrono>
#include <functional>
#include <utility>
#include <vector>

#include "common/Deferrer.h"
#include "fakes/FakeClock.h"

namespace heronfarm::testing {

// Records every wait. By default a step runs at once, as if its wait had passed (the clock, when
// given, moves on by it); with `hold` set, steps wait until the test runs them, in due order.
class FakeDeferrer final : public Deferrer {
  public:
    explicit FakeDeferrer(FakeClock* clock = nullptr) : clock_(clock) {}

    void Defer(std::chrono::milliseconds wait, std::function<void()> step) override {
        waits.push_back(wait);
        if (hold) {
            held_.push_back({elapsed_ + wait, sequence_++, std::move(step)});
            return;
        }
        if (clock_) clock_->tick += static_cast<std::uint32_t>(wait.count());
        step();
    }

    // Runs the steps held now in due order; steps they defer stay held for the next call.
    void RunHeld() {
        const unsigned heldBefore = sequence_;
        for (;;) {
            auto next = held_.end();
            for (auto it = held_.begin(); it != held_.end(); ++it) {
                if (it->sequence >= heldBefore) continue;
                if (next == held_.end() || it->due < next->due ||
                    (it->due == next->due && it->sequence < next->sequence)) {
                    next = it;
                }
            }
            if (next == held_.end()) return;
            Held step = std::move(*next);
            held_.erase(next);
            if (step.due > elapsed_) {
                if (clock_)
                    clock_->tick += static_cast<std::uint32_t>((step.due - elapsed_).count());
                elapsed_ = step.due;
            }
            step.step();
        }
    }
    std::size_t HeldCount() const { return held_.size(); }

    bool hold = false;
    std::vector<std::chrono::milliseconds> waits;

  private:
    struct Held {
        std::chrono::milliseconds due;
        unsigned sequence;
        std::function<void()> step;
    };
    FakeClock* clock_;
    std::chrono::milliseconds elapsed_{0};
    unsigned sequence_ = 0;
    std::vector<Held> held_;
};

}  // namespace heronfarm::testing
