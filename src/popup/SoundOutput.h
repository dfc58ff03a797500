#pragma once

#include <filesystem>

namespace heronfarm {

// Plays a WAVE file without waiting for it. A new play cuts off a clip still sounding; a file
// that cannot be played gives the default beep. Safe to call from any thread.
class SoundOutput {
  public:
    virtual ~SoundOutput() = default;
    virtual void PlayAsync(const std::filesystem::path& file) = 0;
};

}  // namespace heronfarm
