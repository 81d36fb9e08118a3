#pragma once

#include <SDL.h>

namespace audio {

// The SDL2 calls the sound component makes, looked up in libSDL2 when they
// are first wanted instead of linked into the program. SDL2 brings some
// thirty libraries with it (X11, Wayland, the clients of every sound server,
// codecs); loading them all before main() cost the menu several
// milliseconds of its start. Looked up this way they load beside the UI
// thread, while the menu is being built (see SoundDevice in sound_device.h).
struct SdlAudio {
    decltype(&SDL_SetHint) SetHint;
    decltype(&SDL_GetError) GetError;
    decltype(&SDL_InitSubSystem) InitSubSystem;
    decltype(&SDL_QuitSubSystem) QuitSubSystem;
    decltype(&SDL_OpenAudioDevice) OpenAudioDevice;
    decltype(&SDL_PauseAudioDevice) PauseAudioDevice;
    decltype(&SDL_CloseAudioDevice) CloseAudioDevice;
    decltype(&SDL_LockAudioDevice) LockAudioDevice;
    decltype(&SDL_UnlockAudioDevice) UnlockAudioDevice;
    decltype(&SDL_NewAudioStream) NewAudioStream;
    decltype(&SDL_AudioStreamPut) AudioStreamPut;
    decltype(&SDL_AudioStreamGet) AudioStreamGet;
    decltype(&SDL_AudioStreamFlush) AudioStreamFlush;
    decltype(&SDL_FreeAudioStream) FreeAudioStream;
    // SDL keeps per-thread data (its error text) that it frees itself only
    // for threads it made; a thread of ours that called SDL calls this last.
    decltype(&SDL_TLSCleanup) TLSCleanup;
};

// The calls, loaded at the first use (from any thread; the library stays
// loaded), or null when libSDL2 or one of the calls is missing.
const SdlAudio *sdlAudio();

// Why sdlAudio() is null; empty when it is not.
const char *sdlLoadError();

} // namespace audio
