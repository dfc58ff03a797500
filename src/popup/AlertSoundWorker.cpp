#include "popup/AlertSoundWorker.h"

#include <utility>

namespace heronfarm {

std::atomic<int> AlertSoundWorker::running_{0};

AlertSoundWorker::AlertSoundWorker(SoundOutput& output, std::filesystem::path fileName)
    : FileName(std::move(fileName)), output_(output) {}

AlertSoundWorker::AlertSoundWorker(SoundOutput& output, std::filesystem::path fileName, Clock& clock)
    : FileName(std::move(fileName)), output_(output), clock_(&clock) {}

AlertSoundWorker::~AlertSoundWorker() {
    Terminate();
    WaitFor();
}

void AlertSoundWorker::Start() {
    if (!thread_.joinable()) thread_ = std::thread([this] { Execute(); });
}

void AlertSoundWorker::Terminate() {
    {
        std::lock_guard lock(mutex_);
        Stop = true;
    }
    wake_.notify_all();
}

void AlertSoundWorker::WaitFor() {
    if (thread_.joinable()) thread_.join();
}

void AlertSoundWorker::Execute() {
    ++running_;
    while (!Stop) {
        output_.PlayAsync(FileName);
        Pause();
    }
    --running_;
}

void AlertSoundWorker::Pause() {
    if (clock_ != nullptr) {
        clock_->Sleep(kReplayInterval);
        return;
    }
    std::unique_lock lock(mutex_);
    wake_.wait_for(lock, kReplayInterval, [this] { return Stop.load(); });
}

}  // namespace heronfarm
