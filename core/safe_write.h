#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

// The one way the program and its tool write a file (a lesson, a sound, an
// export): the whole new file or the old one, never half of each, and never
// through a link.
//
// The destination's folder is opened itself, refusing a folder that is a
// symbolic link (a link further up the path, such as a ~/.local/share that
// points elsewhere, is fine). The new content goes to a temporary file made
// inside that folder, is flushed to the disk and renamed over the
// destination. A destination that is a symbolic link (even a dangling one)
// or anything but a regular file is refused with a message naming it, and
// nothing is written.

// Which file a path is, independent of its name (device and inode).
struct FileIdentity {
    quint64 device = 0;
    quint64 inode = 0;
    friend bool operator==(const FileIdentity &, const FileIdentity &) = default;
};

// The identity of the file at `path` (links followed); none when it is missing.
std::optional<FileIdentity> fileIdentity(const QString &path);

struct SafeWriteOptions {
    // False: an existing destination is refused ("already exists").
    bool mayReplace = true;
    // The new file's permissions whatever the umask (0644 for files every
    // user must read); -1: 0666 less the umask, as any new file.
    int permissions = -1;
    // The same for folders made on the way to the destination; -1: 0777 less the umask.
    int folderPermissions = -1;
    // Files the destination must never be, whatever its name (the records
    // database beside an export, say).
    QList<FileIdentity> neverReplace;
};

// Writes a file in pieces; `commit()` puts it in place. A writer destroyed
// without a commit leaves the destination as it was and no temporary file.
class SafeFileWriter
{
public:
    explicit SafeFileWriter(const QString &path, const SafeWriteOptions &options = {});
    ~SafeFileWriter();
    SafeFileWriter(const SafeFileWriter &) = delete;
    SafeFileWriter &operator=(const SafeFileWriter &) = delete;

    // Checks the destination and makes the temporary file; false with
    // `problem()` when the destination is refused or cannot be written.
    bool open();
    bool write(QByteArrayView bytes);
    // Flushes, and renames the temporary file over the destination.
    bool commit();

    // Why the last step failed: the destination's path and the reason.
    QString problem() const { return lastProblem; }

    struct Platform;

private:
    bool fail(const QString &reason);

    QString path;
    SafeWriteOptions options;
    QString lastProblem;
    std::unique_ptr<Platform> platform;
};

// Opens a folder made under a strict umask to every account again (0755),
// never through a link. Windows folders take their rights from their parent
// (no mode bits): nothing is done there.
void openFolderToEveryone(const QString &folder);

// Writes `bytes` as the whole of `path`; an empty string when done, otherwise
// the problem (naming the path).
QString writeFileSafely(const QString &path, QByteArrayView bytes, const SafeWriteOptions &options = {});
