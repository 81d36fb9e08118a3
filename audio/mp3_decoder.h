#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace audio {

// A whole sound in memory: 32-bit float samples, channels interleaved.
struct PcmSound {
    std::vector<float> samples;
    int rate = 0;
    int channels = 0;

    std::int64_t frames() const
    {
        return channels > 0 ? std::int64_t(samples.size()) / channels : 0;
    }
};

// The longest sound that is held: a longer file plays its first 15 s. A word
// or cue lasts a second or two; the bound keeps a long recording put in by
// mistake from filling the memory (15 s at 48 kHz stereo is under 6 MB).
constexpr int kMaxSoundSeconds = 15;

// Decodes an MP3 file with libmpg123, gapless (the encoder's delay and
// padding are cut away), at the file's own rate and channels, up to its end
// or its first kMaxSoundSeconds, whichever comes first: decoding stops there.
// Nothing when the path is not a regular file (it never waits on a named
// pipe or reads a device) or no MP3 frame in it decodes.
std::optional<PcmSound> decodeMp3File(const char *path);

// The whole length of an MP3 file in seconds, found by reading every frame's
// header without decoding. Nothing when decodeMp3File would give nothing.
std::optional<double> mp3FileSeconds(const char *path);

// `sound` resampled and remixed to `rate` and `channels`, down to its last
// sample (the resampler's held-back tail is flushed).
PcmSound convertSound(const PcmSound &sound, int rate, int channels);

} // namespace audio
