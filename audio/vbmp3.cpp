#include "audio/vbmp3.h"

#include "audio/beep_tone.h"
#include "audio/mp3_decoder.h"
#include "audio/sdl_audio.h"
#include "audio/testing.h"

#include <QCoreApplication>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

namespace {

constexpr int kDeviceRate = 48000;
constexpr int kDeviceChannels = 2;
// 512 frames at 48 kHz is about 11 ms per device request, so a sound
// starts within that of vbmp3_play.
constexpr int kDeviceFrames = 512;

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

// The one owner of the sound device. The UI thread calls every member; the
// audio thread runs only fill(). They share `sounding` and `position`, which
// are touched only under the device lock (SDL holds it around fill()), and
// the atomic counters. A sound is freed only by the UI thread, and only after
// it has been taken out of `sounding` under the lock.
class Player
{
public:
    ~Player() { closeDevice(); }

    // Begins a cycle of the component. The device is asked for by the first
    // start only and kept: opening and closing it costs tens of milliseconds
    // (much more with some sound servers) on every return to the menu.
    // Opening it loads SDL and the sound server's client and talks to the
    // server. The menu starts the first cycle while it is being built and
    // makes no sound itself, so the opening waits for the event loop (the
    // menu is on the screen by then) and runs beside the UI thread; every
    // use of the device waits for it to be done (waitForDevice).
    void start()
    {
        released = false;
        if (asked)
            return;
        asked = true;
        if (QCoreApplication *application = QCoreApplication::instance())
            QMetaObject::invokeMethod(application, [this] { beginOpening(); }, Qt::QueuedConnection);
        else
            beginOpening();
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
        if (opener.joinable())  // an opening not yet begun is simply dropped
            opener.join();
        released = true;
        if (device != 0) {
            sdl->CloseAudioDevice(device);  // joins the audio thread
            device = 0;
        }
        sounding = nullptr;
        opened.reset();
        tone.reset();
        if (audioSubsystem) {
            sdl->QuitSubSystem(SDL_INIT_AUDIO);
            audioSubsystem = false;
        }
        asked = false;
        opening = false;
    }

    // Stops what sounds and prepares `path`; false when it does not decode.
    bool open(const char *path)
    {
        waitForDevice();
        close();
        std::optional<audio::PcmSound> decoded = audio::decodeMp3File(path);
        if (!decoded)
            return false;
        lastDecodedFrames = decoded->frames();
        auto sound = std::make_unique<audio::PcmSound>(
            device != 0 ? audio::convertSound(*decoded, deviceFormat.freq, deviceFormat.channels) : std::move(*decoded));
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
        waitForDevice();
        if (device == 0)
            return;
        if (!tone)
            tone = std::make_unique<audio::PcmSound>(audio::beepTone(deviceFormat.freq, deviceFormat.channels));
        handOver(tone.get());
    }

    bool hasDevice()
    {
        waitForDevice();
        return device != 0;
    }

    int deviceRate()
    {
        waitForDevice();
        return device != 0 ? deviceFormat.freq : 0;
    }

    std::vector<float> preparedSamples() const { return opened ? opened->samples : std::vector<float>(); }

    // For tests: keeps a copy of every sound sample handed to the device
    // from now until takeCapture().
    void startCapture()
    {
        waitForDevice();
        if (device == 0)
            return;
        sdl->LockAudioDevice(device);
        captured.clear();
        capturing = true;
        sdl->UnlockAudioDevice(device);
    }

    std::vector<float> takeCapture()
    {
        waitForDevice();
        std::vector<float> taken;
        if (device == 0)
            return taken;
        sdl->LockAudioDevice(device);
        capturing = false;
        taken.swap(captured);
        sdl->UnlockAudioDevice(device);
        return taken;
    }

    std::int64_t decodedFrames() const { return lastDecodedFrames; }
    std::int64_t preparedFrames() const { return lastPreparedFrames; }
    const DeviceCounters &deviceCounters() const { return counters; }

private:
    // Runs on the opener thread, once per opening; nothing else touches the
    // device's members until waitForDevice() has joined it.
    void openDevice()
    {
        openDeviceWithSdl();
        if (sdl)
            sdl->TLSCleanup();
    }

    void openDeviceWithSdl()
    {
        sdl = audio::sdlAudio();
        if (!sdl) {
            warnNoDevice(audio::sdlLoadError());
            return;
        }
        // SDL would otherwise take over SIGINT and SIGTERM and turn them
        // into quit events that nobody reads, so the program could not be
        // stopped from outside.
        sdl->SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        if (sdl->InitSubSystem(SDL_INIT_AUDIO) != 0) {
            warnNoDevice(sdl->GetError());
            return;
        }
        audioSubsystem = true;
        SDL_AudioSpec wanted{};
        wanted.freq = kDeviceRate;
        wanted.format = AUDIO_F32SYS;
        wanted.channels = kDeviceChannels;
        wanted.samples = kDeviceFrames;
        wanted.callback = &Player::fill;
        wanted.userdata = this;
        // Format, channels and buffer size stay as asked (SDL converts for the
        // hardware if it must); only the rate may follow the hardware.
        device = sdl->OpenAudioDevice(nullptr, 0, &wanted, &deviceFormat, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
        if (device == 0) {
            warnNoDevice(sdl->GetError());
            return;
        }
        sdl->PauseAudioDevice(device, 0);  // runs from now on, silent while nothing sounds
    }

    // Starts the opener thread, once per asking (a call queued before the
    // device was closed finds nothing asked).
    void beginOpening()
    {
        if (!asked || opening)
            return;
        opening = true;
        opener = std::thread([this] { openDevice(); });
    }

    void waitForDevice()
    {
        beginOpening();
        if (opener.joinable())
            opener.join();
    }

    void handOver(const audio::PcmSound *sound)
    {
        waitForDevice();
        if (device == 0)
            return;
        sdl->LockAudioDevice(device);
        sounding = sound;
        position = 0;
        if (sound)
            counters.firstFrameTime.store(0);
        sdl->UnlockAudioDevice(device);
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
            if (player.capturing)
                player.captured.insert(player.captured.end(), out, out + copied);
            player.position += copied;
            if (player.position >= sound->samples.size())
                player.sounding = nullptr;
            player.counters.framesHanded.fetch_add(std::int64_t(copied) / sound->channels);
        }
        std::fill(out + copied, out + wanted, 0.0f);
        player.counters.requests.fetch_add(1);
    }

    static void warnNoDevice(const char *reason)
    {
        static bool warned = false;
        if (warned)
            return;
        warned = true;
        std::fprintf(stderr, "fukisoku: no sound device (%s); sounds are silent\n", reason);
    }

    bool asked = false;     // the device has been asked for
    bool opening = false;   // ... and the opener thread started
    std::thread opener;     // opens the device; joined before any use of it
    const audio::SdlAudio *sdl = nullptr;
    bool released = true;   // outside a cycle: from vbmp3_free to vbmp3_init
    bool audioSubsystem = false;
    SDL_AudioDeviceID device = 0;
    SDL_AudioSpec deviceFormat{};
    std::unique_ptr<audio::PcmSound> opened;  // owned by the UI thread
    std::unique_ptr<audio::PcmSound> tone;    // made at the first beep, in the device's format
    std::int64_t lastDecodedFrames = 0;
    std::int64_t lastPreparedFrames = 0;

    // Shared with the audio thread under the device lock.
    const audio::PcmSound *sounding = nullptr;
    size_t position = 0;  // in samples

    DeviceCounters counters;

    // Tests only, under the device lock.
    bool capturing = false;
    std::vector<float> captured;
};

Player &player()
{
    static Player instance;
    return instance;
}

audio::CallRecorder *newestRecorder = nullptr;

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

CallRecorder::CallRecorder()
    : previous(newestRecorder)
{
    newestRecorder = this;
}

CallRecorder::~CallRecorder()
{
    newestRecorder = previous;
}

QList<Call> CallRecorder::calls() const
{
    return recorded;
}

void CallRecorder::clear()
{
    recorded.clear();
}

void CallRecorder::record(const Call &call)
{
    if (newestRecorder)
        newestRecorder->recorded.append(call);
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

void startCapture()
{
    player().startCapture();
}

std::vector<float> takeCapture()
{
    return player().takeCapture();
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
