#include "audio/mp3_decoder.h"

#include "core/regular_file.h"

#include "audio/sdl_audio.h"
#include <mpg123.h>

#include <algorithm>
#include <cstring>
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

// A decoder reading a regular file. The handle is declared last, so that it
// lets go of the file before the descriptor closes.
struct OpenMp3File {
    FileDescriptor file;
    Mp3Handle handle;
};

// Nothing when `path` is not a regular file or the decoder cannot start on it.
std::optional<OpenMp3File> openMp3File(const char *path)
{
    OpenedFile opened = openRegularFile(path);
    if (opened.problem != OpenedFile::None || !libraryReady())
        return std::nullopt;
    OpenMp3File mp3{std::move(opened.descriptor), newDecoder()};
    if (!mp3.handle || mpg123_open_fd(mp3.handle.get(), mp3.file.get()) != MPG123_OK)
        return std::nullopt;
    return mp3;
}

} // namespace

std::optional<PcmSound> decodeMp3File(const char *path)
{
    const std::optional<OpenMp3File> mp3 = openMp3File(path);
    if (!mp3)
        return std::nullopt;
    mpg123_handle *handle = mp3->handle.get();

    PcmSound sound;
    size_t maxSamples = 0;  // kMaxSoundSeconds in the stream's format
    std::vector<unsigned char> block(mpg123_outblock(handle));
    for (;;) {
        size_t bytes = 0;
        const int result = mpg123_read(handle, block.data(), block.size(), &bytes);
        if (result == MPG123_NEW_FORMAT) {
            long rate = 0;
            int channels = 0;
            int encoding = 0;
            mpg123_getformat(handle, &rate, &channels, &encoding);
            if (encoding != MPG123_ENC_FLOAT_32 || (sound.rate != 0 && rate != sound.rate)
                || (sound.channels != 0 && channels != sound.channels))
                break;
            sound.rate = int(rate);
            sound.channels = channels;
            maxSamples = size_t(kMaxSoundSeconds) * size_t(rate) * size_t(channels);
            // The length the stream announces (or its estimate from the
            // file's size), so that the samples are not copied as they grow.
            if (const off_t announced = mpg123_length(handle); announced > 0)
                sound.samples.reserve(std::min(maxSamples, size_t(announced) * size_t(channels)));
        }
        if (bytes > 0 && sound.channels > 0) {
            const size_t oldSize = sound.samples.size();
            const size_t added = std::min(bytes / sizeof(float), maxSamples - oldSize);
            sound.samples.resize(oldSize + added);
            std::memcpy(sound.samples.data() + oldSize, block.data(), added * sizeof(float));
        }
        // Done, as long as a sound may be, or damage the decoder cannot get
        // past: keep what decoded.
        if ((result != MPG123_OK && result != MPG123_NEW_FORMAT)
            || (maxSamples > 0 && sound.samples.size() == maxSamples))
            break;
    }
    if (sound.frames() == 0)
        return std::nullopt;
    return sound;
}

std::optional<double> mp3FileSeconds(const char *path)
{
    const std::optional<OpenMp3File> mp3 = openMp3File(path);
    if (!mp3)
        return std::nullopt;
    mpg123_handle *handle = mp3->handle.get();
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    if (mpg123_getformat(handle, &rate, &channels, &encoding) != MPG123_OK || rate <= 0
        || mpg123_scan(handle) != MPG123_OK)
        return std::nullopt;
    const off_t frames = mpg123_length(handle);
    if (frames <= 0)
        return std::nullopt;
    return double(frames) / double(rate);
}

PcmSound convertSound(const PcmSound &sound, int rate, int channels)
{
    if (sound.rate == rate && sound.channels == channels)
        return sound;
    PcmSound converted;
    converted.rate = rate;
    converted.channels = channels;
    const SdlAudio *sdl = sdlAudio();
    if (!sdl)
        return converted;
    SDL_AudioStream *stream = sdl->NewAudioStream(AUDIO_F32SYS, Uint8(sound.channels), sound.rate,
                                                 AUDIO_F32SYS, Uint8(channels), rate);
    if (!stream)
        return converted;
    const std::int64_t frames = (sound.frames() * rate + sound.rate / 2) / sound.rate;
    const size_t wanted = size_t(frames) * size_t(channels);
    converted.samples.reserve(wanted);

    // Takes what the resampler has ready, up to the sound's true length.
    std::vector<float> block(16384);  // whole frames for up to 8 channels
    const auto takeReady = [&] {
        for (;;) {
            const int got = sdl->AudioStreamGet(stream, block.data(), int(block.size() * sizeof(float)));
            if (got <= 0)
                return;
            const size_t take = std::min(size_t(got) / sizeof(float), wanted - converted.samples.size());
            converted.samples.insert(converted.samples.end(), block.begin(), block.begin() + std::ptrdiff_t(take));
        }
    };
    // A second at a time, so that the resampler never holds a copy of the
    // whole sound beside the input and the output.
    const size_t piece = size_t(sound.rate) * size_t(sound.channels);
    for (size_t at = 0; at < sound.samples.size(); at += piece) {
        const size_t count = std::min(piece, sound.samples.size() - at);
        sdl->AudioStreamPut(stream, sound.samples.data() + at, int(count * sizeof(float)));
        takeReady();
    }
    // SDL's resampler keeps back about 512 frames of the end even after a
    // flush, so it is given silence beyond the end and its output is cut to
    // the sound's true length (it starts aligned: nothing to cut in front).
    const std::vector<float> silence(size_t(std::max(sound.rate / 10, 4096)) * size_t(sound.channels), 0.0f);
    sdl->AudioStreamPut(stream, silence.data(), int(silence.size() * sizeof(float)));
    sdl->AudioStreamFlush(stream);
    takeReady();
    sdl->FreeAudioStream(stream);
    return converted;
}

} // namespace audio
