#include "core/regular_file.h"

#include "core/reparse_point_win32.h"

#include <QString>

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <utility>

// On Windows the devices to keep away from are names (CON, NUL, COM1,
// \\.\pipe\...) rather than file types: what is opened must be a file on a
// disk. A symbolic link or mount point is refused, not followed (other reparse
// points, such as a cloud file, are files like any other). `error` holds
// GetLastError's code, which qt_error_string reads on Windows.

namespace {

OpenedFile problem(OpenedFile::Problem problem, DWORD error = 0)
{
    OpenedFile file;
    file.problem = problem;
    file.error = int(error);
    return file;
}

OpenedFile lookUpFailed(DWORD error)
{
    return problem(error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? OpenedFile::Missing
                                                                                   : OpenedFile::CannotOpen,
                   error);
}

class Handle
{
public:
    explicit Handle(HANDLE handle) : handle(handle) {}
    ~Handle()
    {
        if (handle != INVALID_HANDLE_VALUE)
            CloseHandle(handle);
    }
    Handle(const Handle &) = delete;
    Handle &operator=(const Handle &) = delete;
    HANDLE get() const { return handle; }
    HANDLE release() { return std::exchange(handle, INVALID_HANDLE_VALUE); }
    void reset(HANDLE other)
    {
        if (handle != INVALID_HANDLE_VALUE)
            CloseHandle(handle);
        handle = other;
    }

private:
    HANDLE handle;
};

} // namespace

OpenedFile openRegularFile(const char *path, const std::function<void()> &afterLookUp)
{
    if (!path)
        return problem(OpenedFile::Missing, ERROR_FILE_NOT_FOUND);
    const std::wstring name = QString::fromLocal8Bit(path).toStdWString();
    const DWORD attributes = GetFileAttributesW(name.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return lookUpFailed(GetLastError());
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return problem(OpenedFile::Folder);
    if (afterLookUp)
        afterLookUp();

    // Looked at again on the opened handle: whatever took the name's place
    // since the look-up is what counts.
    Handle handle(CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS,
                              nullptr));
    if (handle.get() == INVALID_HANDLE_VALUE)
        return lookUpFailed(GetLastError());
    if (GetFileType(handle.get()) != FILE_TYPE_DISK)
        return problem(OpenedFile::NotRegular);
    BY_HANDLE_FILE_INFORMATION information{};
    if (!GetFileInformationByHandle(handle.get(), &information))
        return problem(OpenedFile::CannotOpen, GetLastError());
    if (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        return problem(OpenedFile::Folder);
    if (information.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
        if (isLinkReparsePoint(handle.get()))
            return problem(OpenedFile::NotRegular);
        // Another kind of reparse point is read through its owner's filter.
        handle.reset(CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                 nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (handle.get() == INVALID_HANDLE_VALUE)
            return lookUpFailed(GetLastError());
        if (GetFileType(handle.get()) != FILE_TYPE_DISK || !GetFileInformationByHandle(handle.get(), &information)
            || (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            return problem(OpenedFile::NotRegular);
    }

    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle.get()), _O_RDONLY | _O_BINARY);
    if (fd < 0)
        return problem(OpenedFile::CannotOpen, ERROR_TOO_MANY_OPEN_FILES);
    handle.release();  // the descriptor owns it now

    OpenedFile file;
    file.problem = OpenedFile::None;
    file.descriptor = FileDescriptor(fd);
    return file;
}
