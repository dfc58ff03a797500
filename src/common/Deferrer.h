#pragma once

#include <chrono>
#include <functional>

namespace heronfarm {

// Runs a step later on the user-interface thread, so that a written wait never blocks the thread
// the browser engine and the other commands share. Steps run in the order of their due times;
// steps due at the same time run in the order they were deferred.
class Deferrer {
  public:
    virtual ~Deferrer() = default;
    virtual void Defer(std::chrono::milliseconds wait, std::function<void()> step) = 0;
};

}  // namespace heronfarm
