#include "audio/sound_device.h"

#include <QCoreApplication>

#include <cstdio>

namespace audio {
namespace {

constexpr int kDeviceRate = 48000;
constexpr int kDeviceChannels = 2;
// 512 frames at 48 kHz is about 11 ms per device request, so a sound
// starts within that of vbmp3_play.
constexpr int kDeviceFrames = 512;

void warnNoDevice(const char *reason)
{
    static bool warned = false;
    if (warned)
        return;
    warned = true;
    std::fprintf(stderr, "fukisoku: no sound device (%s); sounds are silent\n", reason);
}

} // namespace

SoundDevice::SoundDevice(SDL_AudioCallback fill, void *userdata)
    : fill(fill)
    , userdata(userdata)
{
}

SoundDevice::~SoundDevice()
{
    close();
}

void SoundDevice::ask()
{
    if (asked)
        return;
    asked = true;
    if (QCoreApplication *application = QCoreApplication::instance())
        QMetaObject::invokeMethod(application, [this] { beginOpening(); }, Qt::QueuedConnection);
    else
        beginOpening();
}

bool SoundDevice::waitUntilOpen()
{
    beginOpening();
    if (opener.joinable())
        opener.join();
    return device != 0;
}

void SoundDevice::close()
{
    if (opener.joinable())  // an opening not yet begun is simply dropped
        opener.join();
    if (device != 0) {
        sdl->CloseAudioDevice(device);  // joins the audio thread
        device = 0;
    }
    if (audioSubsystem) {
        sdl->QuitSubSystem(SDL_INIT_AUDIO);
        audioSubsystem = false;
    }
    asked = false;
    opening = false;
}

// Starts the opener thread, once per asking (a call queued before the device
// was closed finds nothing asked).
void SoundDevice::beginOpening()
{
    if (!asked || opening)
        return;
    opening = true;
    opener = std::thread([this] { open(); });
}

void SoundDevice::open()
{
    openWithSdl();
    if (sdl)
        sdl->TLSCleanup();
}

void SoundDevice::openWithSdl()
{
    sdl = sdlAudio();
    if (!sdl) {
        warnNoDevice(sdlLoadError());
        return;
    }
    // SDL would otherwise take over SIGINT and SIGTERM and turn them into
    // quit events that nobody reads, so the program could not be stopped
    // from outside.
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
    wanted.callback = fill;
    wanted.userdata = userdata;
    // Format, channels and buffer size stay as asked (SDL converts for the
    // hardware if it must); only the rate may follow the hardware.
    device = sdl->OpenAudioDevice(nullptr, 0, &wanted, &format, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device == 0) {
        warnNoDevice(sdl->GetError());
        return;
    }
    sdl->PauseAudioDevice(device, 0);  // runs from now on
}

void SoundDevice::lock()
{
    sdl->LockAudioDevice(device);
}

void SoundDevice::unlock()
{
    sdl->UnlockAudioDevice(device);
}

} // namespace audio
