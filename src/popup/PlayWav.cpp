/*
 * Uses the same replay loop as the alert worker under other names: Execute plays FileName, pauses
 * and repeats until Stop is set, and the destructor terminates and joins. running_ is shared by
 * every instance and counts the threads currently inside Execute.
 */
#include "popup/PlayWav.h"

#include <utility>

namespace heronfarm {

std::atomic<int> TPlayWav::running_{0};

TPlayWav::TPlayWav(SoundOutput& output, std::filesystem::path fileName)
    : FileName(std::move(fileName)), output_(output) {}

TPlayWav::TPlayWav(SoundOutput& output, std::filesystem::path fileName, Clock& clock)
    : FileName(std::move(fileName)), output_(output), clock_(&clock) {}

TPlayWav::~TPlayWav() {
    Terminate();
    WaitFor();
}

void TPlayWav::Start() {
    if (!thread_.joinable()) thread_ = std::thread([this] { Execute(); });
}

void TPlayWav::Terminate() {
    {
        std::lock_guard lock(mutex_);
        Stop = true;
    }
    wake_.notify_all();
}

void TPlayWav::WaitFor() {
    if (thread_.joinable()) thread_.join();
}

void TPlayWav::Execute() {
    ++running_;
    while (!Stop) {
        output_.PlayAsync(FileName);
        Pause();
    }
    --running_;
}

void TPlayWav::Pause() {
    if (clock_ != nullptr) {
        clock_->Sleep(kReplayInterval);
        return;
    }
    std::unique_lock lock(mutex_);
    // Stop is checked inside the wait, so Terminate's notify ends the pause at once instead of
    // after the full interval.
    wake_.wait_for(lock, kReplayInterval, [this] { return Stop.load(); });
}

}  // namespace heronfarm
