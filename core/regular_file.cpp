/*
 * Closes the descriptors that FileDescriptor owns, and reads an open descriptor into memory up to
 * a cap, growing the buffer as data arrives.
 */
#include "core/regular_file.h"

#include <algorithm>
#include <cerrno>

#include <unistd.h>

FileDescriptor &FileDescriptor::operator=(FileDescriptor &&other) noexcept
{
    // A self-move is left alone, because closing first would close the very descriptor being kept.
    if (this != &other) {
        if (fd >= 0)
            ::close(fd);
        fd = other.fd;
        other.fd = -1;
    }
    return *this;
}

FileDescriptor::~FileDescriptor()
{
    if (fd >= 0)
        ::close(fd);
}

std::optional<QByteArray> readAtMost(int fd, qsizetype limit)
{
    QByteArray bytes;
    qsizetype filled = 0;
    // Buffer sizes start at 64 KiB and double but never pass the limit. For example, a limit of
    // 100 KiB gives 64 KiB, then 100 KiB.
    while (filled < limit) {
        // Grows as the file goes on, so that a short file takes little memory.
        if (filled == bytes.size())
            bytes.resize(std::min(limit, std::max<qsizetype>(64 * 1024, bytes.size() * 2)));
        const ssize_t got = ::read(fd, bytes.data() + filled, size_t(bytes.size() - filled));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            break;
        filled += got;
    }
    bytes.truncate(filled);
    return bytes;
}
