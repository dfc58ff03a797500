#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

#include "common/Clock.h"
#include "popup/SoundOutput.h"

namespace heronfarm {

inline constexpr std::chrono::milliseconds kReplayInterval{1500};

// The alert sound's worker: plays FileName at once and again every 1.5 s until stopped.
// It shares only Stop and FileName with the thread that owns it.
class AlertSoundWorker {
  public:
    // The pause between plays ends early when the worker is stopped.
    AlertSoundWorker(SoundOutput& output, std::filesystem::path fileName);
    // The pause between plays is clock.Sleep, which sees a stop only when it returns.
    AlertSoundWorker(SoundOutput& output, std::filesystem::path fileName, Clock& clock);
    // Stops the worker and waits for it.
    ~AlertSoundWorker();
    AlertSoundWorker(const AlertSoundWorker&) = delete;
    AlertSoundWorker& operator=(const AlertSoundWorker&) = delete;

    void Start();
    // Sets Stop; the worker ends after its current pause at the latest.
    void Terminate();
    void WaitFor();

    // Workers whose thread body is running, in the whole process.
    static int RunningCount() { return running_.load(); }

    std::atomic<bool> Stop{false};
    const std::filesystem::path FileName;

  private:
    void Execute();
    void Pause();

    SoundOutput& output_;
    Clock* clock_ = nullptr;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::thread thread_;
    static std::atomic<int> running_;
};

}  // namespace heronfarm
