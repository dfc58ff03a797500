/*
 * Repeats play-then-pause on a thread of its own until a stop is requested. The owning thread and
 * the worker share only stop_, and the pause waits on wake_ unless a Clock was given.
 */
#include "popup/AlertSoundWorker.h"

#include <utility>

namespace heronfarm {

AlertSoundWorker::AlertSoundWorker(SoundOutput& output, std::filesystem::path soundFile)
    : soundFile_(std::move(soundFile)), output_(output) {}

AlertSoundWorker::AlertSoundWorker(SoundOutput& output, std::filesystem::path soundFile,
                                   Clock& clock)
    : soundFile_(std::move(soundFile)), output_(output), clock_(&clock) {}

AlertSoundWorker::~AlertSoundWorker() {
    RequestStop();
    Wait();
}

void AlertSoundWorker::Start() {
    if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
}

void AlertSoundWorker::RequestStop() {
    {
        std::lock_guard lock(mutex_);
        // Set under the mutex so that the waiting predicate in PauseBetweenPlays cannot read the
        // old value and then miss this notify.
        stop_ = true;
    }
    wake_.notify_all();
}

void AlertSoundWorker::Wait() {
    if (thread_.joinable()) thread_.join();
}

void AlertSoundWorker::Run() {
    while (!stop_) {
        output_.PlayAsync(soundFile_);
        PauseBetweenPlays();
    }
}

void AlertSoundWorker::PauseBetweenPlays() {
    if (clock_ != nullptr) {
        clock_->Sleep(kReplayInterval);
        return;
    }
    std::unique_lock lock(mutex_);
    wake_.wait_for(lock, kReplayInterval, [this] { return stop_.load(); });
}

}  // namespace heronfarm
