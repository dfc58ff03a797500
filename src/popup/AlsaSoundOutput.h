#pragma once

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "popup/PcmDevice.h"
#include "popup/SoundOutput.h"

namespace heronfarm {

// Plays WAVE files from a thread of its own, started at the first play, on the default ALSA
// device or on a given one. An unreadable file plays DefaultBeep().
class AlsaSoundOutput final : public SoundOutput, private PlayCut {
  public:
    AlsaSoundOutput();
    // Plays through `device`, which must outlive the output.
    explicit AlsaSoundOutput(PcmDevice& device);
    ~AlsaSoundOutput() override;
    AlsaSoundOutput(const AlsaSoundOutput&) = delete;
    AlsaSoundOutput& operator=(const AlsaSoundOutput&) = delete;

    void PlayAsync(const std::filesystem::path& file) override;

  private:
    void Run();
    bool IsCut() const override { return cut_.load(); }
    bool WaitForCut(std::chrono::milliseconds time) override;

    std::unique_ptr<PcmDevice> ownDevice_;
    PcmDevice& device_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::optional<std::filesystem::path> pending_;
    bool quit_ = false;
    std::atomic<bool> cut_{false};
    std::thread thread_;
};

}  // namespace heronfarm
