#include "common/CommandQueue.h"

#include <utility>

namespace heronfarm {

struct CommandQueue::State {
    Deferrer& deferrer;
    bool running = false;
    std::deque<Command> waiting;
};

// Shared by the copies of one command's Finished; the command ends at the first call or when
// the last copy goes.
struct CommandQueue::Ticket {
    std::weak_ptr<State> state;
    bool finished = false;

    void Finish() {
        if (finished) return;
        finished = true;
        const std::shared_ptr<State> s = state.lock();
        if (!s) return;
        s->running = false;
        if (s->waiting.empty()) return;
        s->running = true;  // reserved for the next, so that a new command queues behind it
        s->deferrer.Defer(std::chrono::milliseconds(0), [weak = state] {
            const std::shared_ptr<State> s = weak.lock();
            if (!s || s->waiting.empty()) {
                if (s) s->running = false;
                return;
            }
            Command next = std::move(s->waiting.front());
            s->waiting.pop_front();
            Start(s, next);
        });
    }
    ~Ticket() { Finish(); }
};

CommandQueue::CommandQueue(Deferrer& deferrer)
    : state_(std::make_shared<State>(State{deferrer, false, {}})) {}

CommandQueue::~CommandQueue() = default;

bool CommandQueue::Busy() const { return state_->running; }

void CommandQueue::Run(Command command) {
    if (state_->running) {
        state_->waiting.push_back(std::move(command));
        return;
    }
    Start(state_, command);
}

void CommandQueue::Start(const std::shared_ptr<State>& state, const Command& command) {
    state->running = true;
    auto ticket = std::make_shared<Ticket>();
    ticket->state = state;
    command([ticket] { ticket->Finish(); });
}

}  // namespace heronfarm
