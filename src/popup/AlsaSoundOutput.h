#pragma once

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>
#include <thread>

#include "popup/AlertSound.h"
#include "popup/SoundOutput.h"

namespace heronfarm {

// Plays WAVE files on the default ALSA device from a thread of its own, started at the first
// play. Without a sound device it stays silent; an unreadable file plays DefaultBeep().
class AlsaSoundOutput final : public SoundOutput {
  public:
    AlsaSoundOutput() = default;
    ~AlsaSoundOutput() override;
    AlsaSoundOutput(const AlsaSoundOutput&) = delete;
    AlsaSoundOutput& operator=(const AlsaSoundOutput&) = delete;

    void PlayAsync(const std::filesystem::path& file) override;

    // Plays finished or given up, for tests and diagnostics.
    int CompletedPlays() const { return completed_.load(); }

  private:
    void Run();
    void Play(const WaveClip& clip);
    // Sleeps up to `ms`; true when a new play or the end cut it short.
    bool Interrupted(int ms);

    std::mutex mutex_;
    std::condition_variable wake_;
    std::optional<std::filesystem::path> pending_;
    bool quit_ = false;
    std::atomic<bool> cut_{false};
    std::atomic<int> completed_{0};
    std::thread thread_;
};

}  // namespace heronfarm
