#include "audio/sdl_audio.h"

#include "audio/shared_library.h"

#include <string>
#include <type_traits>

namespace audio {
namespace {

// The library's name as its Debian package installs it (libsdl2-2.0-0,
// 2.0.16 or later for SDL_TLSCleanup); on Windows, the DLL beside the program.
#ifdef _WIN32
constexpr const char *kLibraryName = "SDL2.dll";
#else
constexpr const char *kLibraryName = "libSDL2-2.0.so.0";
#endif

struct Loaded {
    SdlAudio calls{};
    bool complete = false;
    std::string error;

    Loaded()
    {
        void *library = loadLibrary(kLibraryName, error);
        if (!library)
            return;
        bool missing = false;
        const auto lookUp = [&](auto &call, const char *name) {
            call = reinterpret_cast<std::remove_reference_t<decltype(call)>>(symbolOf(library, name));
            if (!call && !missing) {
                missing = true;
                error = std::string(kLibraryName) + " has no " + name;
            }
        };
        lookUp(calls.SetHint, "SDL_SetHint");
        lookUp(calls.GetError, "SDL_GetError");
        lookUp(calls.InitSubSystem, "SDL_InitSubSystem");
        lookUp(calls.QuitSubSystem, "SDL_QuitSubSystem");
        lookUp(calls.OpenAudioDevice, "SDL_OpenAudioDevice");
        lookUp(calls.PauseAudioDevice, "SDL_PauseAudioDevice");
        lookUp(calls.CloseAudioDevice, "SDL_CloseAudioDevice");
        lookUp(calls.LockAudioDevice, "SDL_LockAudioDevice");
        lookUp(calls.UnlockAudioDevice, "SDL_UnlockAudioDevice");
        lookUp(calls.NewAudioStream, "SDL_NewAudioStream");
        lookUp(calls.AudioStreamPut, "SDL_AudioStreamPut");
        lookUp(calls.AudioStreamGet, "SDL_AudioStreamGet");
        lookUp(calls.AudioStreamFlush, "SDL_AudioStreamFlush");
        lookUp(calls.FreeAudioStream, "SDL_FreeAudioStream");
        lookUp(calls.TLSCleanup, "SDL_TLSCleanup");
        // The library stays loaded to the end: SDL's threads may still run
        // code of it while the process exits.
        complete = !missing;
    }
};

// Never destroyed: the sound device is closed by a static destructor as a
// last resort, which may run after this one's.
const Loaded &loaded()
{
    static const Loaded *instance = new Loaded;
    return *instance;
}

} // namespace

const SdlAudio *sdlAudio()
{
    return loaded().complete ? &loaded().calls : nullptr;
}

const char *sdlLoadError()
{
    return loaded().error.c_str();
}

} // namespace audio
