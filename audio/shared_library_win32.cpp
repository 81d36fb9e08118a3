/*
 * Loads libraries on Windows with LoadLibraryW and looks up symbols with GetProcAddress.
 */
#include "audio/shared_library.h"

#include <QString>

#include <windows.h>

namespace audio {

void *loadLibrary(const char *name, std::string &error)
{
    // The UTF-8 name is widened so that a non-ASCII name reaches LoadLibraryW intact.
    const std::wstring wideName = QString::fromUtf8(name).toStdWString();
    HMODULE library = LoadLibraryW(wideName.c_str());
    if (!library) {
        const DWORD code = GetLastError();
        wchar_t *text = nullptr;
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, code, 0, reinterpret_cast<wchar_t *>(&text), 0, nullptr);
        // The error reads "name: system message", trimmed of its trailing line break. When
        // FormatMessageW gives no text, it reads "name: error <code>".
        error = std::string(name) + ": "
                + (text ? QString::fromWCharArray(text).trimmed().toStdString()
                        : "error " + std::to_string(code));
        LocalFree(text);
    }
    return library;
}

void *symbolOf(void *library, const char *symbol)
{
    return reinterpret_cast<void *>(GetProcAddress(static_cast<HMODULE>(library), symbol));
}

} // namespace audio
