#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// What tests and benchmarks may observe of the playback component.
namespace audio::testing {

// True while the component holds an open sound device.
bool hasDevice();
// Its rate in frames a second; 0 without a device.
int deviceRate();

// Frames of the sound that the last successful vbmp3_open decoded, at the
// file's own rate (gapless, so exactly what the encoder was given)...
std::int64_t decodedFrames();
// ...and the same sound in the device's format, as it will be handed over.
std::int64_t preparedFrames();
// The samples of that sound as prepared (interleaved, the device's format).
std::vector<float> preparedSamples();

// Keeps a copy of every sound sample (not silence) handed to the device from
// startCapture() on; takeCapture() stops and hands the copy over.
void startCapture();
std::vector<float> takeCapture();
// The component's side of it: the audio thread hands over each run of sound
// samples it copies to the device; kept only while a capture runs.
void keepHandedSamples(const float *samples, std::size_t count);

// Frames of sound (not the silence around it) handed to the device since the
// process started, and how many times the device has asked for audio.
// Both only grow.
std::int64_t framesHandedToDevice();
std::int64_t deviceRequests();

// steady_clock time (ns since its epoch) at which the device was handed the
// first frame of the sound last started by vbmp3_play; 0 until then.
std::int64_t firstFrameTime();

} // namespace audio::testing
