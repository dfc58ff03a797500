#pragma once

#include <deque>
#include <functional>
#include <memory>

#include "common/Deferrer.h"

namespace heronfarm {

// Runs commands whose steps continue after waits and page answers one after the other, so that a
// key, a timer or a page event arriving meanwhile never runs in the middle of another command:
// it waits its turn, as it would have behind a command that blocked the thread.
class CommandQueue {
  public:
    // Called by a command once it has finished. A command that drops it unfinished (a step threw,
    // or an answer never came and the chain was let go) counts as finished then.
    using Finished = std::function<void()>;
    using Command = std::function<void(Finished finished)>;

    // The next command starts through `deferrer`, never inside the call that finished the last.
    explicit CommandQueue(Deferrer& deferrer);
    ~CommandQueue();
    CommandQueue(const CommandQueue&) = delete;
    CommandQueue& operator=(const CommandQueue&) = delete;

    // Starts the command at once when none is running, else after those queued before it. An
    // error thrown by its first step reaches the caller; the queue goes on.
    void Run(Command command);
    bool Busy() const;

  private:
    struct State;
    struct Ticket;
    static void Start(const std::shared_ptr<State>& state, const Command& command);

    std::shared_ptr<State> state_;
};

}  // namespace heronfarm
