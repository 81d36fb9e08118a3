#include "audio/vbmp3.h"

#include "audio/beep_tone.h"
#include "audio/mp3_decoder.h"
#include "audio/sound_device.h"
#include "audio/testing.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <vector>

namespace {

std::int64_t steadyNow()
{
    using namespace std::chrono;
    return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
}

// What the audio thread publishes; only ever written there, read anywhere.
struct DeviceCounters {
    std::atomic<std::int64_t> framesHanded{0};
    std::atomic<std::int64_t> requests{0};
    std::atomic<std::int64_t> firstFrameTime{0};
};

// Plays one sound at a time through the sound device. The UI thread calls
// every member; the audio thread runs only fill(). They share `sounding` and
// `position`, which are touched only under the device lock (SDL holds it
// around fill()), and the atomic counters. A sound is freed only by the UI
// thread, and only after it has been taken out of `sounding` under the lock.
class Player
{
public:
    ~Player() { closeDevice(); }

    // Begins a cycle of the component. The device is asked for by the first
    // start only and kept: opening and closing it costs tens of milliseconds
    // (much more with some sound servers) on every return to the menu.
    void start()
    {
        released = false;
        device.ask();
    }

    // Ends the cycle: stops what sounds and forgets what is open. The device
    // keeps running, handed silence, until closeDevice().
    void release()
    {
        close();
        released = true;
    }

    void closeDevice()
    {
        device.close();
        released = true;
        sounding = nullptr;
        opened.reset();
        tone.reset();
    }

    // Stops what sounds and prepares `path`; false when it does not decode.
    bool open(const char *path)
    {
        const bool hasDevice = device.waitUntilOpen();
        close();
        std::optional<audio::PcmSound> decoded = audio::decodeMp3File(path);
        if (!decoded)
            return false;
        lastDecodedFrames = decoded->frames();
        auto sound = std::make_unique<audio::PcmSound>(
            hasDevice ? audio::convertSound(*decoded, device.rate(), device.channels()) : std::move(*decoded));
        lastPreparedFrames = sound->frames();
        opened = std::move(sound);
        return true;
    }

    void close()
    {
        handOver(nullptr);
        opened.reset();
    }

    // Starts the opened sound from its beginning, replacing whatever sounds.
    void play()
    {
        if (opened && !released)
            handOver(opened.get());
    }

    // Starts the beep tone, replacing whatever sounds; what is opened stays
    // opened. Silent without a device.
    void playTone()
    {
        if (!device.waitUntilOpen())
            return;
        if (!tone)
            tone = std::make_unique<audio::PcmSound>(audio::beepTone(device.rate(), device.channels()));
        handOver(tone.get());
    }

    bool hasDevice() { return device.waitUntilOpen(); }
    int deviceRate() { return device.waitUntilOpen() ? device.rate() : 0; }

    std::vector<float> preparedSamples() const { return opened ? opened->samples : std::vector<float>(); }
    std::int64_t decodedFrames() const { return lastDecodedFrames; }
    std::int64_t preparedFrames() const { return lastPreparedFrames; }
    const DeviceCounters &deviceCounters() const { return counters; }

private:
    void handOver(const audio::PcmSound *sound)
    {
        device.whileLocked([&] {
            sounding = sound;
            position = 0;
            if (sound)
                counters.firstFrameTime.store(0);
        });
    }

    // The audio thread, with the device lock held: copies the next frames of
    // the sounding sound, silence after its end.
    static void SDLCALL fill(void *userdata, Uint8 *stream, int length)
    {
        Player &player = *static_cast<Player *>(userdata);
        float *out = reinterpret_cast<float *>(stream);
        const size_t wanted = size_t(length) / sizeof(float);
        size_t copied = 0;
        if (const audio::PcmSound *sound = player.sounding) {
            if (player.position == 0)
                player.counters.firstFrameTime.store(steadyNow());
            copied = std::min(wanted, sound->samples.size() - player.position);
            std::memcpy(out, sound->samples.data() + player.position, copied * sizeof(float));
            audio::testing::keepHandedSamples(out, copied);
            player.position += copied;
            if (player.position >= sound->samples.size())
                player.sounding = nullptr;
            player.counters.framesHanded.fetch_add(std::int64_t(copied) / sound->channels);
        }
        std::fill(out + copied, out + wanted, 0.0f);
        player.counters.requests.fetch_add(1);
    }

    audio::SoundDevice device{&Player::fill, this};
    bool released = true;  // outside a cycle: from vbmp3_free to vbmp3_init
    std::unique_ptr<audio::PcmSound> opened;  // owned by the UI thread
    std::unique_ptr<audio::PcmSound> tone;    // made at the first beep, in the device's format
    std::int64_t lastDecodedFrames = 0;
    std::int64_t lastPreparedFrames = 0;

    // Shared with the audio thread under the device lock.
    const audio::PcmSound *sounding = nullptr;
    size_t position = 0;  // in samples

    DeviceCounters counters;
};

Player &player()
{
    static Player instance;
    return instance;
}

void record(audio::Call::Kind kind)
{
    audio::CallRecorder::record({kind, QString(), 0});
}

} // namespace

int vbmp3_init()
{
    record(audio::Call::Init);
    player().start();
    return 1;
}

int vbmp3_free()
{
    record(audio::Call::Free);
    player().release();
    return 1;
}

std::int16_t vbmp3_open(const char *path, Mp3OpenInfo *)
{
    const std::int16_t result = player().open(path) ? 1 : 0;
    audio::CallRecorder::record({audio::Call::Open, QString::fromUtf8(path), result});
    return result;
}

int vbmp3_close()
{
    record(audio::Call::Close);
    player().close();
    return 1;
}

int vbmp3_play()
{
    record(audio::Call::Play);
    player().play();
    return 1;
}

namespace audio {

void playBeepTone()
{
    player().playTone();
}

void closeSoundDevice()
{
    player().closeDevice();
}

namespace testing {

bool hasDevice()
{
    return player().hasDevice();
}

int deviceRate()
{
    return player().deviceRate();
}

std::int64_t decodedFrames()
{
    return player().decodedFrames();
}

std::int64_t preparedFrames()
{
    return player().preparedFrames();
}

std::vector<float> preparedSamples()
{
    return player().preparedSamples();
}

std::int64_t framesHandedToDevice()
{
    return player().deviceCounters().framesHanded.load();
}

std::int64_t deviceRequests()
{
    return player().deviceCounters().requests.load();
}

std::int64_t firstFrameTime()
{
    return player().deviceCounters().firstFrameTime.load();
}

} // namespace testing
} // namespace audio
