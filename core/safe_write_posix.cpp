/*
 * Carries out the safe writer on POSIX systems with calls relative to a folder descriptor. open()
 * makes any missing folders and opens the destination's folder with O_NOFOLLOW. It then checks the
 * name inside that folder without following links and creates a hidden temporary file beside it
 * with O_EXCL. write() fills that descriptor, and commit() syncs it, checks the name again and
 * renames it into place. Every failure goes through fail(), which drops Platform so its destructor
 * closes the descriptors and unlinks any uncommitted temporary file.
 */
#include "core/safe_write.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

FileIdentity identityOf(const struct stat &status)
{
    return FileIdentity{quint64(status.st_dev), quint64(status.st_ino)};
}

// Makes the missing folders of `folder`, each with `permissions` whatever the
// umask when given. An errno on failure, 0 when the folder is there.
int makeFolders(const QString &folder, int permissions)
{
    const QByteArray name = QFile::encodeName(folder);
    struct stat status;
    // stat follows links, so a folder reached through a link counts as present; anything there
    // that is not a folder stops the chain with ENOTDIR.
    if (::stat(name.constData(), &status) == 0)
        return S_ISDIR(status.st_mode) ? 0 : ENOTDIR;
    const QString parent = QFileInfo(folder).path();
    if (parent != folder) {
        if (const int error = makeFolders(parent, permissions))
            return error;
    }
    // EEXIST is accepted because a folder made between the stat and the mkdir is not an error.
    if (::mkdir(name.constData(), 0777) != 0 && errno != EEXIST)
        return errno;
    if (permissions >= 0 && ::chmod(name.constData(), mode_t(permissions)) != 0)
        return errno;
    return 0;
}

}  // namespace

std::optional<FileIdentity> fileIdentity(const QString &path)
{
    struct stat status;
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    return identityOf(status);
}

struct SafeFileWriter::Platform {
    int folder = -1;     // the destination's folder, opened without following a link
    int temporary = -1;  // the new content, until it is renamed into place
    QByteArray temporaryName;
    QByteArray name;     // the destination's name inside `folder`

    // Order matters: the temporary name is unlinked relative to `folder`, so that descriptor must
    // still be open; commit clears the name after the rename so the placed file is kept.
    ~Platform()
    {
        if (temporary >= 0)
            ::close(temporary);
        if (!temporaryName.isEmpty())
            ::unlinkat(folder, temporaryName.constData(), 0);
        if (folder >= 0)
            ::close(folder);
    }
};

SafeFileWriter::SafeFileWriter(const QString &path, const SafeWriteOptions &options)
    : path(path), options(options)
{
}

SafeFileWriter::~SafeFileWriter() = default;

// Each failure prefixes the path, and dropping Platform cleans up, so a later write() or commit()
// returns false and leaves this message unchanged.
bool SafeFileWriter::fail(const QString &reason)
{
    lastProblem = path + QStringLiteral(": ") + reason;
    platform.reset();
    return false;
}

bool SafeFileWriter::open()
{
    platform = std::make_unique<Platform>();
    const QFileInfo info(path);
    const QString folder = info.absolutePath();
    // A path ending in a separator has no file name and is refused before any folder is made.
    platform->name = QFile::encodeName(info.fileName());
    if (platform->name.isEmpty())
        return fail(QStringLiteral("not a file name; nothing was written"));

    if (const int error = makeFolders(folder, options.folderPermissions))
        return fail(QStringLiteral("cannot make its folder (") + systemError(error) + u')');
    // O_NOFOLLOW only refuses a link in the last place, so links earlier in the path are followed;
    // O_DIRECTORY refuses anything but a folder.
    platform->folder = ::open(QFile::encodeName(folder).constData(),
                              O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (platform->folder < 0) {
        const int error = errno;
        // makeFolders has just found a folder at this path through stat, which follows links, so
        // either error is taken to mean a link in the last place.
        if (error == ELOOP || error == ENOTDIR)
            return fail(QStringLiteral("its folder is a symbolic link; nothing was written"));
        return fail(QStringLiteral("cannot open its folder (") + systemError(error) + u')');
    }
    if (options.folderPermissions >= 0)
        ::fchmod(platform->folder, mode_t(options.folderPermissions));

    struct stat status;
    // AT_SYMLINK_NOFOLLOW reports a dangling link as a link rather than ENOENT; only ENOENT lets a
    // new file be made.
    if (::fstatat(platform->folder, platform->name.constData(), &status, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISLNK(status.st_mode))
            return fail(QStringLiteral("is a symbolic link; nothing was written"));
        if (S_ISDIR(status.st_mode))
            return fail(QStringLiteral("is a folder; nothing was written"));
        if (!S_ISREG(status.st_mode))
            return fail(QStringLiteral("is not a regular file; nothing was written"));
        if (!options.mayReplace)
            return fail(QStringLiteral("already exists; nothing was written"));
        // Compared by device and inode, so another name or hard link of a protected file is
        // refused too.
        if (options.neverReplace.contains(identityOf(status)))
            return fail(QStringLiteral("is a file this command must not replace; nothing was written"));
    } else if (errno != ENOENT) {
        return fail(QStringLiteral("cannot look it up (") + systemError(errno) + u')');
    }

    // Without set permissions, openat masks 0666 by the umask, e.g. 0666 with umask 022 gives
    // 0644.
    const mode_t mode = options.permissions >= 0 ? mode_t(options.permissions) : 0666;
    for (int attempt = 0; attempt < 100; ++attempt) {
        // The name is a dot, the destination's name, a dot and a random 32-bit number in base 36.
        // O_EXCL turns a taken name into EEXIST, which draws another number, up to 100 tries.
        const QByteArray candidate = QByteArrayLiteral(".") + platform->name + QByteArrayLiteral(".")
                                     + QByteArray::number(QRandomGenerator::global()->generate(), 36);
        platform->temporary = ::openat(platform->folder, candidate.constData(),
                                       O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (platform->temporary >= 0) {
            platform->temporaryName = candidate;
            break;
        }
        if (errno != EEXIST)
            return fail(QStringLiteral("cannot make a file in its folder (") + systemError(errno) + u')');
    }
    if (platform->temporary < 0)
        return fail(QStringLiteral("cannot make a file in its folder"));
    if (options.permissions >= 0 && ::fchmod(platform->temporary, mode) != 0)
        return fail(systemError(errno));
    return true;
}

bool SafeFileWriter::write(QByteArrayView bytes)
{
    if (!platform || platform->temporary < 0)
        return false;
    const char *data = bytes.data();
    qsizetype left = bytes.size();
    // write() may store fewer bytes than asked, so the loop advances by what was written and
    // retries on EINTR; e.g. 10 bytes with a first write of 6 send the last 4 next.
    while (left > 0) {
        const ssize_t written = ::write(platform->temporary, data, size_t(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return fail(systemError(errno) + QStringLiteral("; the file was left as it was"));
        }
        data += written;
        left -= written;
    }
    return true;
}

bool SafeFileWriter::commit()
{
    if (!platform || platform->temporary < 0)
        return false;
    // The contents reach the disk before the name points at them; a failure here leaves the
    // destination untouched, and the destructor unlinks the temporary file.
    if (::fsync(platform->temporary) != 0 || ::close(platform->temporary) != 0) {
        platform->temporary = -1;
        return fail(systemError(errno) + QStringLiteral("; the file was left as it was"));
    }
    platform->temporary = -1;

    // Looked at again just before the rename: a link or a folder put there
    // meanwhile is still refused (renameat would replace a link itself, but
    // the writer was asked for a file).
    struct stat status;
    if (::fstatat(platform->folder, platform->name.constData(), &status, AT_SYMLINK_NOFOLLOW) == 0) {
        if (!S_ISREG(status.st_mode))
            return fail(QStringLiteral("is no longer a regular file; nothing was written"));
        if (options.neverReplace.contains(identityOf(status)))
            return fail(QStringLiteral("is a file this command must not replace; nothing was written"));
    }
    if (::renameat(platform->folder, platform->temporaryName.constData(), platform->folder,
                   platform->name.constData()) != 0)
        return fail(systemError(errno) + QStringLiteral("; the file was left as it was"));
    // Cleared once the temporary name is gone, so the reset below keeps the placed file; the
    // folder sync records the rename itself.
    platform->temporaryName.clear();
    ::fsync(platform->folder);
    platform.reset();
    return true;
}

void openFolderToEveryone(const QString &folder)
{
    // The mode is changed through the descriptor, so a link in the last place is never followed;
    // every failure is silent.
    const int descriptor = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0)
        return;
    ::fchmod(descriptor, 0755);
    ::close(descriptor);
}
