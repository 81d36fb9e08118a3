// Times the playback component: opening (decoding and converting) a short
// word file, and the latency from vbmp3_play to the first frame handed to
// the sound device. Runs on whatever driver SDL picks; for example
//   SDL_AUDIODRIVER=dummy build/bench/bench_audio
//   SDL_AUDIODRIVER=pulseaudio PULSE_SERVER=unix:/path/native build/bench/bench_audio
// Arguments: [word file] [cue file]; the test tones by default.

#include "audio/testing.h"
#include "audio/vbmp3.h"
#include "bench/support.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using bench::nowNs;
using bench::report;

using Clock = std::chrono::steady_clock;

int open(const std::string &path)
{
    Mp3OpenInfo info{};
    return vbmp3_open(path.c_str(), &info);
}

} // namespace

int main(int argc, char **argv)
{
    const std::string fixtures = FUKISOKU_SOURCE_DIR "/tests/fixtures/";
    const std::string word = argc > 1 ? argv[1] : fixtures + "tone-16k-mono.mp3";
    const std::string cue = argc > 2 ? argv[2] : fixtures + "tone-44k-mono.mp3";

    const std::int64_t initStart = nowNs();
    vbmp3_init();
    std::printf("driver: %s, device: %s\n", SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "none",
                audio::testing::hasDevice() ? "open" : "none");
    // A sound server may take its time before it first asks for more (a
    // PulseAudio null sink up to 2 s); the program inits at the menu, long
    // before the first sound, so the cues are timed from then on.
    const std::int64_t giveUp = initStart + 5'000'000'000;
    while (audio::testing::hasDevice() && audio::testing::deviceRequests() < 3 && nowNs() < giveUp)
        std::this_thread::yield();
    std::printf("device start-up: %.1f ms from vbmp3_init to its third request\n",
                double(nowNs() - initStart) / 1e6);

    if (open(word) != 1 || open(cue) != 1) {
        std::fprintf(stderr, "cannot open %s or %s\n", word.c_str(), cue.c_str());
        return 1;
    }

    std::vector<double> openMs;
    for (int i = 0; i < 200; ++i) {
        const std::int64_t start = nowNs();
        open(word);
        openMs.push_back(double(nowNs() - start) / 1e6);
    }
    std::printf("word file: %s (%lld frames decoded)\n", word.c_str(),
                static_cast<long long>(audio::testing::decodedFrames()));
    report("vbmp3_open (decode + convert)", openMs);

    if (!audio::testing::hasDevice()) {
        vbmp3_free();
        return 0;
    }
    // Cues come at random moments against the device's rhythm, as a
    // learner's answers do.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> pauseUs(0, 20000);
    std::vector<double> latencyMs;
    for (int i = 0; i < 200; ++i) {
        vbmp3_close();
        open(cue);
        std::this_thread::sleep_for(std::chrono::microseconds(pauseUs(random)));
        const std::int64_t start = nowNs();
        vbmp3_play();
        const std::int64_t deadline = start + 2'000'000'000;
        while (audio::testing::firstFrameTime() == 0 && nowNs() < deadline)
            std::this_thread::yield();
        const std::int64_t first = audio::testing::firstFrameTime();
        if (first == 0) {
            std::fprintf(stderr, "cue %d never reached the device\n", i);
            return 1;
        }
        latencyMs.push_back(double(first - start) / 1e6);
    }
    report("vbmp3_play to first frame handed", latencyMs);
    vbmp3_free();
    return 0;
}
