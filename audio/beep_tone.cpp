/*
 * Builds the short beep that a failed cue plays where the desktop has no bell, and tells which Qt
 * platform plugins ring a bell of their own.
 */
#include "audio/beep_tone.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace audio {

namespace {

constexpr double kFrequency = 880.0;
constexpr double kLevel = 0.4;
constexpr double kFadeSeconds = 0.005;

} // namespace

PcmSound beepTone(int rate, int channels)
{
    PcmSound tone;
    tone.rate = rate;
    tone.channels = channels;
    // A rate or channel count of zero or less gives an empty tone that still carries those values.
    if (rate <= 0 || channels <= 0)
        return tone;
    const int frames = int(std::lround(kBeepSeconds * rate));
    const double fadeFrames = kFadeSeconds * rate;
    tone.samples.reserve(size_t(frames) * size_t(channels));
    for (int i = 0; i < frames; ++i) {
        // The gain rises linearly over the first fade frames and falls over the last. At 48 kHz
        // that is 240 frames each way.
        const double fade = std::min({1.0, i / fadeFrames, (frames - 1 - i) / fadeFrames});
        const float sample = float(kLevel * fade * std::sin(2 * std::numbers::pi * kFrequency * i / rate));
        tone.samples.insert(tone.samples.end(), size_t(channels), sample);
    }
    return tone;
}

bool platformHasBell(const QString &platformName)
{
    return platformName == QLatin1String("xcb") || platformName == QLatin1String("windows")
        || platformName == QLatin1String("cocoa");
}

} // namespace audio
