/*
 * dlopen binds every symbol at load time and keeps them private to the library; on failure,
 * dlerror's text becomes the error.
 */
#include "audio/shared_library.h"

#include <dlfcn.h>

namespace audio {

void *loadLibrary(const char *name, std::string &error)
{
    void *library = dlopen(name, RTLD_NOW | RTLD_LOCAL);
    if (!library)
        error = dlerror();
    return library;
}

void *symbolOf(void *library, const char *symbol)
{
    return dlsym(library, symbol);
}

} // namespace audio
