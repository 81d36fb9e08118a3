#pragma once

#include <string>

// Loading a library at run time (dlopen on Linux, LoadLibrary on Windows).
namespace audio {

// The library `name`, loaded for the rest of the process; null with `error`
// saying why when it cannot be.
void *loadLibrary(const char *name, std::string &error);

// The address of `symbol` in `library`, or null.
void *symbolOf(void *library, const char *symbol);

} // namespace audio
