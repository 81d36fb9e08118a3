#include "audio/mp3_decoder.h"

#include <SDL.h>
#include <mpg123.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>

namespace audio {
namespace {

struct HandleDeleter {
    void operator()(mpg123_handle *handle) const
    {
        mpg123_close(handle);
        mpg123_delete(handle);
    }
};
using Mp3Handle = std::unique_ptr<mpg123_handle, HandleDeleter>;

bool libraryReady()
{
    // A no-op on current libmpg123, required once per process on older ones.
    static const bool ready = mpg123_init() == MPG123_OK;
    return ready;
}

// A decoder that gives 32-bit float at the stream's own rate and channels,
// stops at the end the stream announces, and prints nothing.
Mp3Handle newDecoder()
{
    int error = MPG123_OK;
    Mp3Handle handle(mpg123_new(nullptr, &error));
    if (!handle)
        return nullptr;
    mpg123_param(handle.get(), MPG123_ADD_FLAGS,
                 MPG123_QUIET | MPG123_GAPLESS | MPG123_NO_FRANKENSTEIN, 0);
    mpg123_format_none(handle.get());
    const long *rates = nullptr;
    size_t rateCount = 0;
    mpg123_rates(&rates, &rateCount);
    for (size_t i = 0; i < rateCount; ++i)
        mpg123_format(handle.get(), rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32);
    return handle;
}

} // namespace

std::optional<PcmSound> decodeMp3File(const char *path)
{
    std::error_code error;
    if (!path || !std::filesystem::is_regular_file(path, error) || !libraryReady())
        return std::nullopt;
    Mp3Handle handle = newDecoder();
    if (!handle || mpg123_open(handle.get(), path) != MPG123_OK)
        return std::nullopt;

    PcmSound sound;
    std::vector<unsigned char> block(mpg123_outblock(handle.get()));
    for (;;) {
        size_t bytes = 0;
        const int result = mpg123_read(handle.get(), block.data(), block.size(), &bytes);
        if (result == MPG123_NEW_FORMAT) {
            long rate = 0;
            int channels = 0;
            int encoding = 0;
            mpg123_getformat(handle.get(), &rate, &channels, &encoding);
            if (encoding != MPG123_ENC_FLOAT_32 || (sound.rate != 0 && rate != sound.rate)
                || (sound.channels != 0 && channels != sound.channels))
                break;
            sound.rate = int(rate);
            sound.channels = channels;
        }
        if (bytes > 0 && sound.channels > 0) {
            const size_t oldSize = sound.samples.size();
            sound.samples.resize(oldSize + bytes / sizeof(float));
            std::memcpy(sound.samples.data() + oldSize, block.data(), bytes / sizeof(float) * sizeof(float));
        }
        // Done, or damage the decoder cannot get past: keep what decoded.
        if (result != MPG123_OK && result != MPG123_NEW_FORMAT)
            break;
    }
    if (sound.frames() == 0)
        return std::nullopt;
    return sound;
}

PcmSound convertSound(const PcmSound &sound, int rate, int channels)
{
    if (sound.rate == rate && sound.channels == channels)
        return sound;
    PcmSound converted;
    converted.rate = rate;
    converted.channels = channels;
    SDL_AudioStream *stream = SDL_NewAudioStream(AUDIO_F32SYS, Uint8(sound.channels), sound.rate,
                                                 AUDIO_F32SYS, Uint8(channels), rate);
    if (!stream)
        return converted;
    // SDL's resampler keeps back about 512 frames of the end even after a
    // flush, so it is given silence beyond the end and its output is cut to
    // the sound's true length (it starts aligned: nothing to cut in front).
    const std::vector<float> silence(size_t(std::max(sound.rate / 10, 4096)) * size_t(sound.channels), 0.0f);
    SDL_AudioStreamPut(stream, sound.samples.data(), int(sound.samples.size() * sizeof(float)));
    SDL_AudioStreamPut(stream, silence.data(), int(silence.size() * sizeof(float)));
    SDL_AudioStreamFlush(stream);
    converted.samples.resize(size_t(SDL_AudioStreamAvailable(stream)) / sizeof(float));
    const int got = SDL_AudioStreamGet(stream, converted.samples.data(),
                                       int(converted.samples.size() * sizeof(float)));
    SDL_FreeAudioStream(stream);
    const std::int64_t frames = (sound.frames() * rate + sound.rate / 2) / sound.rate;
    const size_t wanted = size_t(frames) * size_t(channels);
    converted.samples.resize(std::min(wanted, size_t(std::max(got, 0)) / sizeof(float)));
    return converted;
}

} // namespace audio
