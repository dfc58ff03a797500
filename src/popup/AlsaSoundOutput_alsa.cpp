/*
 * Implements SoundOutput over ALSA with one playback thread. The thread takes the latest requested
 * file, loads it and hands the clip to a PcmDevice. PlayAsync stores the file in pending_ and sets
 * cut_, which stops any clip still playing; Run clears cut_ when it picks up the next file. The
 * device checks IsCut while writing and sleeps in WaitForCut while the buffer drains, so both a
 * new play and the destructor end playback early.
 */
#include <alsa/asoundlib.h>

#include <algorithm>
#include <cstdarg>

#include "common/Errors.h"
#include "common/TextFile.h"
#include "popup/AlsaSoundOutput.h"

namespace heronfarm {
namespace {

// ALSA writes its complaints to stderr; a machine without sound is normal here.
void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}

// Any failure to read or parse, including a missing file or an AppError, yields DefaultBeep, so a
// play request always sounds something.
WaveClip LoadClip(const std::filesystem::path& file) {
    try {
        if (const auto bytes = ReadWholeFile(file)) {
            if (auto clip = ParseWave(*bytes)) return std::move(*clip);
        }
    } catch (const AppError&) {
    }
    return DefaultBeep();
}

class AlsaPcmDevice final : public PcmDevice {
  public:
    void Play(const WaveClip& clip, PlayCut& cut) override;
};

}  // namespace

std::unique_ptr<PcmDevice> MakeAlsaPcmDevice() { return std::make_unique<AlsaPcmDevice>(); }

// ownDevice_ is declared before device_, so it already exists when device_ is bound to it.
AlsaSoundOutput::AlsaSoundOutput() : ownDevice_(MakeAlsaPcmDevice()), device_(*ownDevice_) {}

AlsaSoundOutput::AlsaSoundOutput(PcmDevice& device) : device_(device) {}

AlsaSoundOutput::~AlsaSoundOutput() {
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
        // Setting cut_ ends the clip the thread may be playing, and quit_ makes Run return instead
        // of taking another file.
        cut_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void AlsaSoundOutput::PlayAsync(const std::filesystem::path& file) {
    {
        std::lock_guard lock(mutex_);
        // Only the latest file is kept: two plays before the thread wakes sound only the second.
        pending_ = file;
        cut_ = true;
        if (!thread_.joinable()) {
            static std::once_flag quiet;
            // The ALSA error handler is process-wide, so it is installed once for all outputs.
            std::call_once(quiet, [] { snd_lib_error_set_handler(&QuietAlsa); });
            thread_ = std::thread([this] { Run(); });
        }
    }
    wake_.notify_all();
}

void AlsaSoundOutput::Run() {
    for (;;) {
        std::filesystem::path file;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return quit_ || pending_.has_value(); });
            if (quit_) return;
            file = std::move(*pending_);
            pending_.reset();
            // Cleared under the lock together with taking the file, so a PlayAsync that arrives
            // later sets it again and cuts this clip.
            cut_ = false;
        }
        device_.Play(LoadClip(file), *this);
    }
}

bool AlsaSoundOutput::WaitForCut(std::chrono::milliseconds time) {
    std::unique_lock lock(mutex_);
    return wake_.wait_for(lock, time, [this] { return cut_.load(); });
}

void AlsaPcmDevice::Play(const WaveClip& clip, PlayCut& cut) {
    snd_pcm_t* pcm = nullptr;
    // Non-blocking open: a device held by another program must not stall us.
    if (snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) return;
    const snd_pcm_format_t format =
        clip.bitsPerSample == 8 ? SND_PCM_FORMAT_U8 : SND_PCM_FORMAT_S16_LE;
    // Lets ALSA resample (soft_resample 1) and asks for a latency of 200 ms.
    if (snd_pcm_set_params(pcm, format, SND_PCM_ACCESS_RW_INTERLEAVED, clip.channels,
                           clip.sampleRate, 1, 200'000) < 0) {
        snd_pcm_close(pcm);
        return;
    }
    const std::size_t frameBytes = std::size_t{clip.channels} * (clip.bitsPerSample / 8u);
    // Frames come from the clip's bytes divided by the bytes per frame: a 7,936-byte mono 8-bit
    // clip gives 7,936 frames.
    const auto frames = static_cast<snd_pcm_uframes_t>(clip.samples.size() / frameBytes);
    snd_pcm_uframes_t done = 0;
    int failures = 0;
    while (done < frames && !cut.IsCut()) {
        const snd_pcm_sframes_t written =
            snd_pcm_writei(pcm, clip.samples.data() + done * frameBytes, frames - done);
        if (written >= 0) {
            done += static_cast<snd_pcm_uframes_t>(written);
            continue;
        }
        if (written == -EAGAIN) {
            // Waits for room in the device's buffer; gives up on a device that never drains.
            if (snd_pcm_wait(pcm, 500) <= 0 && ++failures > 4) break;
            continue;
        }
        if (snd_pcm_recover(pcm, static_cast<int>(written), 1) < 0 || ++failures > 4) break;
    }
    // Lets the clip sound to its end unless a new play or the end cuts it.
    snd_pcm_sframes_t delay = 0;
    int waited = 0;
    // Caps the drain wait at the clip's length plus 500 ms: 7,936 frames at 11,000 Hz give 721 +
    // 500 = 1,221 ms.
    const int limit = static_cast<int>(1000 * frames / clip.sampleRate) + 500;
    while (!cut.IsCut() && waited < limit && snd_pcm_delay(pcm, &delay) == 0 && delay > 0) {
        // Sleeps for the queued audio, but in steps of at most 50 ms so that a cut is seen
        // quickly: 2,200 frames queued at 11,000 Hz is 200 ms, clamped to 50.
        const int ms = std::clamp(static_cast<int>(1000 * delay / clip.sampleRate), 1, 50);
        if (cut.WaitForCut(std::chrono::milliseconds(ms))) break;
        waited += ms;
    }
    // Drop discards whatever is still queued, so a cut clip stops at once.
    snd_pcm_drop(pcm);
    snd_pcm_close(pcm);
}

}  // namespace heronfarm
