/*
 * Carries out the safe writer on Windows with full paths and handles. open() makes the folder and
 * holds it without delete sharing. It refuses a link in the folder's place, classifies the
 * destination through lookAt(), and creates a dot-prefixed temporary file beside it with
 * CREATE_NEW. write() fills that handle, and commit() flushes and closes it, classifies the
 * destination again and moves the file over it with MoveFileExW. fail() records the message and
 * drops Platform, whose destructor closes both handles and deletes any uncommitted temporary file.
 */
#include "core/safe_write.h"

#include "core/reparse_point_win32.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <windows.h>

// The Windows form of the safe writer: the folder is held open (and so cannot
// be renamed away) while the temporary file beside the destination is written,
// flushed and moved over it. Links (symbolic links and mount points) are
// refused as on Linux. Windows has no mode bits: `permissions` and
// `folderPermissions` are not applied; a new file takes its folder's rights.

namespace {

// FormatMessageW allocates the text itself and LocalFree releases it; an unknown code is shown
// bare as "error N". Trimming drops the line break system messages end with.
QString systemError(DWORD error)
{
    wchar_t *text = nullptr;
    FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                   nullptr, error, 0, reinterpret_cast<wchar_t *>(&text), 0, nullptr);
    const QString message = text ? QString::fromWCharArray(text).trimmed()
                                 : QStringLiteral("error %1").arg(error);
    LocalFree(text);
    return message;
}

std::wstring nativeName(const QString &path)
{
    return QDir::toNativeSeparators(path).toStdWString();
}

bool isNotFound(DWORD error)
{
    // A missing folder on the way counts as missing, the same as a missing file.
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

// Opens `path` itself, a link rather than what it points to, to look at it.
HANDLE openForLooking(const std::wstring &path, DWORD share)
{
    // Read-attribute access is enough for the information calls. FILE_FLAG_OPEN_REPARSE_POINT
    // opens a link itself, and FILE_FLAG_BACKUP_SEMANTICS lets a folder be opened.
    return CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, share, nullptr, OPEN_EXISTING,
                       FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

FileIdentity identityOf(const BY_HANDLE_FILE_INFORMATION &information)
{
    // The volume serial stands for the device, and the two halves of the file index form the
    // inode, e.g. high 1 and low 2 give 0x100000002.
    return FileIdentity{information.dwVolumeSerialNumber,
                        quint64(information.nFileIndexHigh) << 32 | information.nFileIndexLow};
}

// What is at the destination now.
struct Destination {
    // Unknown remains when the open or the information call fails, with `error` holding the code;
    // identity is set only for Regular.
    enum Kind { Missing, Regular, Link, Folder, Other, Unknown } kind = Unknown;
    FileIdentity identity;
    DWORD error = 0;
};

Destination lookAt(const std::wstring &path)
{
    Destination found;
    HANDLE handle = openForLooking(path, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
    if (handle == INVALID_HANDLE_VALUE) {
        found.error = GetLastError();
        found.kind = isNotFound(found.error) ? Destination::Missing : Destination::Unknown;
        return found;
    }
    BY_HANDLE_FILE_INFORMATION information{};
    // A handle that is not a disk file is Other before any information is read.
    if (GetFileType(handle) != FILE_TYPE_DISK)
        found.kind = Destination::Other;
    else if (!GetFileInformationByHandle(handle, &information))
        found.error = GetLastError();
    else if (isLinkReparsePoint(handle))
        found.kind = Destination::Link;
    else if (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        found.kind = Destination::Folder;
    else {
        found.kind = Destination::Regular;
        found.identity = identityOf(information);
    }
    CloseHandle(handle);
    return found;
}

}  // namespace

// Without FILE_FLAG_OPEN_REPARSE_POINT, the open goes through links to their target.
std::optional<FileIdentity> fileIdentity(const QString &path)
{
    // Links followed, as on Linux.
    HANDLE handle = CreateFileW(nativeName(path).c_str(), FILE_READ_ATTRIBUTES,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return std::nullopt;
    BY_HANDLE_FILE_INFORMATION information{};
    const bool known = GetFileInformationByHandle(handle, &information);
    CloseHandle(handle);
    if (!known)
        return std::nullopt;
    return identityOf(information);
}

struct SafeFileWriter::Platform {
    HANDLE folder = INVALID_HANDLE_VALUE;     // the destination's folder, held against renaming
    HANDLE temporary = INVALID_HANDLE_VALUE;  // the new content, until it is moved into place
    std::wstring temporaryName;               // full paths
    std::wstring name;

    // The handle is closed before DeleteFileW, and commit clears the path after the move, so only
    // an uncommitted file is deleted.
    ~Platform()
    {
        if (temporary != INVALID_HANDLE_VALUE)
            CloseHandle(temporary);
        if (!temporaryName.empty())
            DeleteFileW(temporaryName.c_str());
        if (folder != INVALID_HANDLE_VALUE)
            CloseHandle(folder);
    }
};

SafeFileWriter::SafeFileWriter(const QString &path, const SafeWriteOptions &options)
    : path(path), options(options)
{
}

SafeFileWriter::~SafeFileWriter() = default;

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
    if (info.fileName().isEmpty())
        return fail(QStringLiteral("not a file name; nothing was written"));
    platform->name = nativeName(info.absoluteFilePath());

    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(folder))
        return fail(QStringLiteral("cannot make its folder"));
    // No FILE_SHARE_DELETE: the folder cannot be renamed or removed while it is held.
    platform->folder = openForLooking(nativeName(folder), FILE_SHARE_READ | FILE_SHARE_WRITE);
    if (platform->folder == INVALID_HANDLE_VALUE)
        return fail(QStringLiteral("cannot open its folder (") + systemError(GetLastError()) + u')');
    // The folder was opened with FILE_FLAG_OPEN_REPARSE_POINT, so a link in its place is seen here
    // rather than followed.
    if (isLinkReparsePoint(platform->folder))
        return fail(QStringLiteral("its folder is a symbolic link; nothing was written"));

    const Destination destination = lookAt(platform->name);
    switch (destination.kind) {
    case Destination::Missing:
        break;
    case Destination::Link:
        return fail(QStringLiteral("is a symbolic link; nothing was written"));
    case Destination::Folder:
        return fail(QStringLiteral("is a folder; nothing was written"));
    case Destination::Other:
        return fail(QStringLiteral("is not a regular file; nothing was written"));
    case Destination::Unknown:
        // Any error but not-found, including a failed information call, refuses the write with its
        // system message.
        return fail(QStringLiteral("cannot look it up (") + systemError(destination.error) + u')');
    case Destination::Regular:
        if (!options.mayReplace)
            return fail(QStringLiteral("already exists; nothing was written"));
        if (options.neverReplace.contains(destination.identity))
            return fail(QStringLiteral("is a file this command must not replace; nothing was written"));
        break;
    }

    for (int attempt = 0; attempt < 100; ++attempt) {
        // The name is a dot, the file name, a dot and a random 32-bit number in base 36.
        // CREATE_NEW fails on a taken name, so another number is drawn, up to 100 tries.
        const QString candidate = folder + QStringLiteral("/.") + info.fileName() + u'.'
                                  + QString::number(QRandomGenerator::global()->generate(), 36);
        const std::wstring candidateName = nativeName(candidate);
        // Share mode 0 keeps other handles off the file while it is written.
        platform->temporary = CreateFileW(candidateName.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                          FILE_ATTRIBUTE_NORMAL, nullptr);
        if (platform->temporary != INVALID_HANDLE_VALUE) {
            platform->temporaryName = candidateName;
            break;
        }
        // Either code means the name is taken; any other error ends the search.
        if (const DWORD error = GetLastError(); error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS)
            return fail(QStringLiteral("cannot make a file in its folder (") + systemError(error) + u')');
    }
    if (platform->temporary == INVALID_HANDLE_VALUE)
        return fail(QStringLiteral("cannot make a file in its folder"));
    return true;
}

bool SafeFileWriter::write(QByteArrayView bytes)
{
    if (!platform || platform->temporary == INVALID_HANDLE_VALUE)
        return false;
    const char *data = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        DWORD written = 0;
        // WriteFile takes a 32-bit count, so at most 1 << 30 bytes go per call; e.g. 2.5 GiB take
        // three calls, each advancing by what was written.
        const DWORD chunk = DWORD(std::min<qsizetype>(left, 1 << 30));
        if (!WriteFile(platform->temporary, data, chunk, &written, nullptr))
            return fail(systemError(GetLastError()) + QStringLiteral("; the file was left as it was"));
        data += written;
        left -= written;
    }
    return true;
}

bool SafeFileWriter::commit()
{
    if (!platform || platform->temporary == INVALID_HANDLE_VALUE)
        return false;
    // The error is read before CloseHandle can change it. The handle is closed whether or not the
    // flush worked, then marked so the destructor does not close it again.
    const bool flushed = FlushFileBuffers(platform->temporary);
    const DWORD flushError = GetLastError();
    CloseHandle(platform->temporary);
    platform->temporary = INVALID_HANDLE_VALUE;
    if (!flushed)
        return fail(systemError(flushError) + QStringLiteral("; the file was left as it was"));

    // Looked at again just before the move: a link or a folder put there
    // meanwhile is still refused (the move would replace a link itself).
    const Destination destination = lookAt(platform->name);
    // Only Missing or Regular go on; a Link, Folder, Other or failed look is refused.
    if (destination.kind != Destination::Missing && destination.kind != Destination::Regular)
        return fail(QStringLiteral("is no longer a regular file; nothing was written"));
    if (destination.kind == Destination::Regular && options.neverReplace.contains(destination.identity))
        return fail(QStringLiteral("is a file this command must not replace; nothing was written"));
    // MOVEFILE_WRITE_THROUGH makes the call return only once the move has been flushed to the
    // disk.
    if (!MoveFileExW(platform->temporaryName.c_str(), platform->name.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return fail(systemError(GetLastError()) + QStringLiteral("; the file was left as it was"));
    // Cleared so the reset below does not delete the file now at the destination.
    platform->temporaryName.clear();
    platform.reset();
    return true;
}

void openFolderToEveryone(const QString &)
{
}
