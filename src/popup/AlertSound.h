#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace heronfarm {

// The built-in alert sound "bugu": a RIFF WAVE of 8,024 bytes, PCM, mono, 11,000 samples a
// second, 8 bits, 7,936 bytes of samples - a two-note cuckoo call.
inline constexpr std::size_t kBuguWaveSize = 8024;
inline constexpr std::size_t kBuguSampleBytes = 7936;
inline constexpr std::uint32_t kBuguSampleRate = 11000;

std::string BuguWaveBytes();

// Writes the built-in sound to `soundFile` unless a file is there already (a user's own sound
// is kept). True when it wrote the file. Throws FileError when it cannot be written.
bool WriteAlertSoundIfMissing(const std::filesystem::path& soundFile);

// The PCM samples of a WAVE file.
struct WaveClip {
    std::uint16_t channels = 0;
    std::uint32_t sampleRate = 0;
    std::uint16_t bitsPerSample = 0;  // 8 (unsigned) or 16 (signed, little-endian)
    std::string samples;
};

// Empty when the bytes are not a PCM WAVE with 1 or 2 channels and 8 or 16 bits.
std::optional<WaveClip> ParseWave(std::string_view bytes);

// A short default beep for when the sound file cannot be played (8-bit mono).
WaveClip DefaultBeep();

}  // namespace heronfarm
