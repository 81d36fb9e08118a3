// Any bytes as an MP3 file, opened, played and closed through the playback
// component (SDL's dummy driver unless told otherwise): never crashes, open
// gives 0 or 1, and a file that opens has decoded to some sound.

#include "audio/testing.h"
#include "audio/vbmp3.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include <unistd.h>

namespace {

// One file per process, rewritten for every input and removed at exit. A
// plain array, so that it still exists when the exit handler runs.
char inputPath[64];

void removeInput()
{
    std::remove(inputPath);
}

void startComponentOnce()
{
    static const bool started = [] {
        std::snprintf(inputPath, sizeof inputPath, "/tmp/fuzz_vbmp3_open-%d.mp3", int(getpid()));
        std::atexit(removeInput);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        vbmp3_init();
        std::atexit([] { vbmp3_free(); });
        return true;
    }();
    (void)started;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    startComponentOnce();
    std::FILE *file = std::fopen(inputPath, "wb");
    if (!file)
        std::abort();
    if (size > 0 && std::fwrite(data, 1, size, file) != size)
        std::abort();
    std::fclose(file);

    Mp3OpenInfo info{};
    const std::int16_t result = vbmp3_open(inputPath, &info);
    if (result != 0 && result != 1)
        std::abort();
    if (result == 1 && (audio::testing::decodedFrames() <= 0 || audio::testing::preparedFrames() <= 0))
        std::abort();
    vbmp3_play();
    vbmp3_close();
    return 0;
}
