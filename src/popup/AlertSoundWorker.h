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

// The alert sound's worker: plays its sound file at once and again every 1.5 s until stopped.
// Its thread shares only the stop request and the file name with the thread that owns it.
class AlertSoundWorker {
  public:
    // The pause between plays ends early when the worker is stopped.
    AlertSoundWorker(SoundOutput& output, std::filesystem::path soundFile);
    // The pause between plays is clock.Sleep, which sees a stop only when it returns.
    AlertSoundWorker(SoundOutput& output, std::filesystem::path soundFile, Clock& clock);
    // Stops the worker and waits for it.
    ~AlertSoundWorker();
    AlertSoundWorker(const AlertSoundWorker&) = delete;
    AlertSoundWorker& operator=(const AlertSoundWorker&) = delete;

    void Start();
    // The worker ends after its current pause at the latest.
    void RequestStop();
    // Waits until the worker's thread has ended (at once when it never started).
    void Wait();

    bool StopRequested() const { return stop_.load(); }
    const std::filesystem::path& SoundFile() const { return soundFile_; }

  private:
    void Run();
    void PauseBetweenPlays();

    std::atomic<bool> stop_{false};
    const std::filesystem::path soundFile_;
    SoundOutput& output_;
    Clock* clock_ = nullptr;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::thread thread_;
};

}  // namespace heronfarm
