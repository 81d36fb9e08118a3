// Any bytes as an MP3 file, opened, played and closed through the playback
// component (SDL's dummy driver unless told otherwise): never crashes, open
// gives 0 or 1, and a file that opens has decoded to some sound.

#include "audio/testing.h"
#include "audio/vbmp3.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace {

// One file per process, rewritten for every input; removed at exit.
const std::string &inputPath()
{
    static const std::string path = [] {
        const auto file = std::filesystem::temp_directory_path()
                          / ("fuzz_vbmp3_open-" + std::to_string(getpid()) + ".mp3");
        std::atexit([] { std::filesystem::remove(inputPath()); });
        return file.string();
    }();
    return path;
}

void startComponentOnce()
{
    static const bool started = [] {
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
    std::FILE *file = std::fopen(inputPath().c_str(), "wb");
    if (!file)
        std::abort();
    if (size > 0 && std::fwrite(data, 1, size, file) != size)
        std::abort();
    std::fclose(file);

    Mp3OpenInfo info{};
    const std::int16_t result = vbmp3_open(inputPath().c_str(), &info);
    if (result != 0 && result != 1)
        std::abort();
    if (result == 1 && (audio::testing::decodedFrames() <= 0 || audio::testing::preparedFrames() <= 0))
        std::abort();
    vbmp3_play();
    vbmp3_close();
    return 0;
}
