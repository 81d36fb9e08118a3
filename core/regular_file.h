#pragma once

#include <QByteArray>

#include <functional>
#include <optional>

// Opening a lesson or sound file without ever blocking or reading without
// end: a named pipe, a device or a link to one is refused before anything is
// read from it. The type is looked up before the open (so that no device is
// ever opened) and again on the opened descriptor (so that a file swapped in
// between is still caught); the open itself does not wait for a pipe's writer.

// An open file descriptor, closed with its owner.
class FileDescriptor
{
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : fd(fd) {}
    FileDescriptor(FileDescriptor &&other) noexcept : fd(other.fd) { other.fd = -1; }
    FileDescriptor &operator=(FileDescriptor &&other) noexcept;
    FileDescriptor(const FileDescriptor &) = delete;
    FileDescriptor &operator=(const FileDescriptor &) = delete;
    ~FileDescriptor();

    int get() const { return fd; }
    bool isOpen() const { return fd >= 0; }

private:
    int fd = -1;
};

struct OpenedFile {
    enum Problem {
        None,        // `descriptor` is open on a regular file
        Missing,     // no such file (or a link to nothing)
        Folder,      // a folder
        NotRegular,  // a named pipe, a device, a socket, or a link to one
        CannotOpen   // anything else: `error` says why
    };
    Problem problem = CannotOpen;
    int error = 0;  // the errno of a failed look-up or open (on Windows, GetLastError's code)
    FileDescriptor descriptor;
};

// Opens `path` (in the system's file-name encoding) for reading if it is a
// regular file or a link to one. `afterLookUp`, when given, runs between the
// look-up and the open: a test puts another file in the path's place there.
OpenedFile openRegularFile(const char *path, const std::function<void()> &afterLookUp = {});

// Reads from `fd` until its end or until `limit` bytes have come, whichever
// is first. Nothing on a read error (errno says which).
std::optional<QByteArray> readAtMost(int fd, qsizetype limit);
