#pragma once

#include "audio/sdl_audio.h"

#include <thread>

namespace audio {

// The process's one SDL audio device: 48 kHz (or the hardware's rate),
// stereo, 32-bit float, 512 frames a request. Opening it loads SDL and the
// sound server's client and talks to the server, which takes tens of
// milliseconds (seconds with some servers), so it opens on a thread of its
// own, started from the event loop after ask(): the menu that asks for it is
// on the screen by then. Every use waits for that thread first, so nothing
// ever sees a half-opened device.
//
// Used from the UI thread only; SDL's audio thread runs only `fill`, with
// the device lock held.
class SoundDevice
{
public:
    // `fill(userdata, stream, bytes)` writes the next `bytes` of 32-bit float
    // samples, interleaved in the device's channels.
    SoundDevice(SDL_AudioCallback fill, void *userdata);
    ~SoundDevice();
    SoundDevice(const SoundDevice &) = delete;
    SoundDevice &operator=(const SoundDevice &) = delete;

    // Asks for the device; it stays open, handed whatever `fill` writes,
    // until close(). Once asked, further asking does nothing.
    void ask();

    // Waits for the opening asked for (and begins it now when the event
    // loop has not yet run); true when the device is open.
    bool waitUntilOpen();
    // Its rate and channels; valid once waitUntilOpen() has returned true.
    int rate() const { return format.freq; }
    int channels() const { return format.channels; }

    // Runs `change` with the device lock held, so that `fill` sees all of it
    // or none of it; without a device, does not run it.
    template <typename Change>
    void whileLocked(Change &&change)
    {
        if (!waitUntilOpen())
            return;
        lock();
        change();
        unlock();
    }

    // Closes the device and SDL's audio subsystem. An opening asked for but
    // not yet begun is dropped; one under way is waited for. A later ask()
    // opens it again.
    void close();

private:
    void beginOpening();
    // On the opener thread.
    void open();
    void openWithSdl();
    void lock();
    void unlock();

    SDL_AudioCallback fill;
    void *userdata;
    bool asked = false;    // the device has been asked for
    bool opening = false;  // ... and the opener thread started
    std::thread opener;    // joined before anything touches the members below
    const SdlAudio *sdl = nullptr;
    bool audioSubsystem = false;
    SDL_AudioDeviceID device = 0;
    SDL_AudioSpec format{};
};

} // namespace audio
