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

// Decodes a whole MP3 file with libmpg123, gapless (the encoder's delay and
// padding are cut away), at the file's own rate and channels. Nothing when
// the path is not a regular file or no MP3 frame in it decodes.
std::optional<PcmSound> decodeMp3File(const char *path);

// `sound` resampled and remixed to `rate` and `channels`, down to its last
// sample (the resampler's held-back tail is flushed).
PcmSound convertSound(const PcmSound &sound, int rate, int channels);

} // namespace audio
