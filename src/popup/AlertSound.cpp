/*
 * Builds the built-in two-note alert as an 8-bit mono RIFF WAVE in memory, writes it to disk only
 * when no file is there, and reads WAVE bytes back into a WaveClip for playback. The little-endian
 * Put and Get helpers serve both directions: BuguWaveBytes lays out the header chunks with Put16
 * and Put32 and appends samples made by Note, while ParseWave walks the chunks with Get16 and
 * Get32. DefaultBeep reuses Note for one short tone to play when a file cannot be parsed.
 */
#include "popup/AlertSound.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <system_error>

#include "common/TextFile.h"

namespace heronfarm {
namespace {

// Writes the low byte first, as RIFF requires: 0x1F40 becomes 0x40 then 0x1F.
void Put16(std::string& out, std::uint16_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>(value >> 8);
}

void Put32(std::string& out, std::uint32_t value) {
    Put16(out, static_cast<std::uint16_t>(value & 0xFFFF));
    Put16(out, static_cast<std::uint16_t>(value >> 16));
}

// Each byte goes through unsigned char first so that a byte of 0x80 or above is not sign-extended
// before the shift. The caller must keep at + 1 within the bytes.
std::uint16_t Get16(std::string_view bytes, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                      static_cast<unsigned char>(bytes[at + 1]) << 8);
}

std::uint32_t Get32(std::string_view bytes, std::size_t at) {
    return Get16(bytes, at) | static_cast<std::uint32_t>(Get16(bytes, at + 2)) << 16;
}

// A soft bell-like note: quick rise, exponential fall, a touch of octave for warmth.
double Note(double frequency, double seconds, double length) {
    // Outside [0, length) the note is silent, so two notes can be summed over one timeline. Attack
    // ramps to full over 12 ms and release over the last 30 ms: at 6 ms attack is 0.5.
    if (seconds < 0 || seconds >= length) return 0;
    const double attack = std::min(1.0, seconds / 0.012);
    const double release = std::min(1.0, (length - seconds) / 0.03);
    const double decay = std::exp(-seconds * 5.5);
    const double phase = 2 * std::numbers::pi * frequency * seconds;
    return attack * release * decay * (std::sin(phase) + 0.25 * std::sin(2 * phase));
}

// Sample i is at time i / 11000 s. The 7,936 samples cover about 0.72 s, so the second note, which
// starts at 0.32 s and lasts 0.40 s, ends at sample 7,920, inside the buffer.
std::string BuguSamples() {
    std::string samples(kBuguSampleBytes, '\0');
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double t = static_cast<double>(i) / kBuguSampleRate;
        // "bu" on E6, then "gu" a major third lower, as a cuckoo calls.
        const double value = 0.62 * Note(1318.5, t, 0.30) + 0.62 * Note(1046.5, t - 0.32, 0.40);
        // Unsigned 8-bit PCM centres on 128. With value clamped to ±1.2, the level stays between 8
        // and 248.
        const long level = std::lround(128 + 100 * std::clamp(value, -1.2, 1.2));
        samples[i] = static_cast<char>(std::clamp(level, 0L, 255L));
    }
    return samples;
}

}  // namespace

std::string BuguWaveBytes() {
    // An even-sized name padded with NULs: the LIST chunk brings the file to its fixed size.
    static constexpr std::string_view kName("HeronFarm bugu chime\0\0\0\0", 24);
    // The header sizes add up to the fixed size: 12 for RIFF, 24 for fmt, 44 for LIST with the
    // 24-byte name, 8 for the data header, plus 7,936 samples, 8,024 in all.
    std::string wave;
    wave.reserve(kBuguWaveSize);
    wave += "RIFF";
    // The RIFF size leaves out its own id and size field, so it is 8,016.
    Put32(wave, kBuguWaveSize - 8);
    wave += "WAVE";
    wave += "fmt ";
    Put32(wave, 16);
    Put16(wave, 1);  // PCM
    Put16(wave, 1);  // mono
    Put32(wave, kBuguSampleRate);
    // At one byte per mono sample, the byte rate equals the sample rate.
    Put32(wave, kBuguSampleRate);  // bytes a second
    Put16(wave, 1);                // block size
    Put16(wave, 8);                // bits a sample
    wave += "LIST";
    // The LIST size counts INFO (4), the INAM header (8) and the name (24): 36.
    Put32(wave, static_cast<std::uint32_t>(4 + 8 + kName.size()));
    wave += "INFO";
    wave += "INAM";
    Put32(wave, static_cast<std::uint32_t>(kName.size()));
    wave += kName;
    wave += "data";
    Put32(wave, kBuguSampleBytes);
    wave += BuguSamples();
    return wave;
}

bool WriteAlertSoundIfMissing(const std::filesystem::path& soundFile) {
    std::error_code error;
    // With the error_code overload, a failed check returns false. An unreadable location therefore
    // falls through to an attempted write, which throws if it fails.
    if (std::filesystem::exists(soundFile, error)) return false;
    WriteFileAtomically(soundFile, BuguWaveBytes());
    return true;
}

std::optional<WaveClip> ParseWave(std::string_view bytes) {
    if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE") {
        return std::nullopt;
    }
    std::optional<WaveClip> clip;
    bool haveFormat = false;
    std::size_t at = 12;
    // Walks chunk by chunk. Each chunk needs an 8-byte header, and a body cut short by the end of
    // the bytes is clamped in available to what remains.
    while (at + 8 <= bytes.size()) {
        const std::string_view id = bytes.substr(at, 4);
        const std::uint32_t size = Get32(bytes, at + 4);
        const std::size_t body = at + 8;
        const std::size_t available = std::min<std::size_t>(size, bytes.size() - body);
        if (id == "fmt ") {
            // Format tag 1 is PCM. Channels, rate and bits are read at body offsets 2, 4 and 14;
            // the byte rate and block size between them are not used.
            if (available < 16 || Get16(bytes, body) != 1) return std::nullopt;
            clip.emplace();
            clip->channels = Get16(bytes, body + 2);
            clip->sampleRate = Get32(bytes, body + 4);
            clip->bitsPerSample = Get16(bytes, body + 14);
            haveFormat = true;
        } else if (id == "data") {
            // Samples mean nothing until fmt has given the frame layout, so a data chunk before
            // fmt is refused.
            if (!haveFormat) return std::nullopt;
            // A clip cut short still plays what there is, in whole frames.
            const std::size_t frame = std::size_t{clip->channels} * (clip->bitsPerSample / 8u);
            if (frame == 0) return std::nullopt;
            // Trims to whole frames: 1,001 bytes of 16-bit stereo, with 4-byte frames, keep 1,000.
            clip->samples = std::string(bytes.substr(body, available - available % frame));
            break;
        }
        // Chunk bodies are padded to an even length, so an odd size skips one extra byte.
        at = body + size + (size & 1);
        if (at < body) break;  // size overflowed
    }
    if (!clip || clip->samples.empty()) return std::nullopt;
    if (clip->channels < 1 || clip->channels > 2) return std::nullopt;
    if (clip->bitsPerSample != 8 && clip->bitsPerSample != 16) return std::nullopt;
    if (clip->sampleRate < 1000 || clip->sampleRate > 192000) return std::nullopt;
    return clip;
}

WaveClip DefaultBeep() {
    // Holds 1,833 samples (11000 / 6 in integer division), about a sixth of a second of 880 Hz.
    WaveClip beep{1, kBuguSampleRate, 8, std::string(kBuguSampleRate / 6, '\0')};
    for (std::size_t i = 0; i < beep.samples.size(); ++i) {
        const double t = static_cast<double>(i) / kBuguSampleRate;
        const double value = Note(880.0, t, 1.0 / 6);
        // Scaled by 90, so the level stays within 20 to 236 and fits a byte without clamping.
        beep.samples[i] = static_cast<char>(std::lround(128 + 90 * std::clamp(value, -1.2, 1.2)));
    }
    return beep;
}

}  // namespace heronfarm
