#pragma once

#include <chrono>
#include <memory>

#include "popup/AlertSound.h"

namespace heronfarm {

// Tells a device that its clip has been cut short: by a newer play or by the output's end.
class PlayCut {
  public:
    virtual ~PlayCut() = default;
    virtual bool IsCut() const = 0;
    // Waits up to `time`; true when the clip was cut meanwhile.
    virtual bool WaitForCut(std::chrono::milliseconds time) = 0;
};

// A sound device that plays one clip at a time.
class PcmDevice {
  public:
    virtual ~PcmDevice() = default;
    // Returns when the clip has sounded to its end, was cut, or cannot be played.
    virtual void Play(const WaveClip& clip, PlayCut& cut) = 0;
};

// The default ALSA playback device. Without a sound device it stays silent.
std::unique_ptr<PcmDevice> MakeAlsaPcmDevice();

}  // namespace heronfarm
