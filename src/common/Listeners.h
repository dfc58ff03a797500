#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace heronfarm {

// An event with any number of listeners, called in the order they were added; a listener added
// while the event is delivered hears the next delivery, not this one.
template <typename... Args>
class Listeners {
  public:
    using Listener = std::function<void(Args...)>;

    void Add(Listener listener) { listeners_.push_back(std::move(listener)); }

    void operator()(Args... args) const {
        const std::vector<Listener> current = listeners_;
        for (const Listener& listener : current) listener(args...);
    }

  private:
    std::vector<Listener> listeners_;
};

}  // namespace heronfarm
