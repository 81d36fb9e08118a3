/*
 * Builds the ordered list of places a lesson or word file may be, then picks the first one
 * present, with the program folder as the last resort. Each lookup joins one relative path onto
 * every data folder in turn and tests each result with a predicate the caller gives, which
 * defaults to pathPresent.
 */
#include "core/data_folders.h"

#include <QFileInfo>
#include <QStandardPaths>

QStringList ownDataFolders()
{
    // AppDataLocation: $XDG_DATA_HOME/fukisoku, then $XDG_DATA_DIRS/fukisoku each.
    return QStandardPaths::standardLocations(QStandardPaths::AppDataLocation);
}

QStringList candidatesIn(const QStringList &folders, const QString &relativePath)
{
    QStringList candidates;
    for (const QString &folder : folders)
        candidates << folder + u'/' + relativePath;
    return candidates;
}

QString firstPresent(const QStringList &candidates, const QString &fallback,
                     const std::function<bool(const QString &)> &present)
{
    for (const QString &candidate : candidates)
        if (present(candidate))
            return candidate;
    return fallback;
}

bool pathPresent(const QString &path)
{
    const QFileInfo info(path);
    // exists() follows a link, so only isSymLink() catches a dangling one.
    return info.exists() || info.isSymLink();
}

QString lessonLocation(const QStringList &ownFolders, const QString &programFolder,
                       const QString &lessonFile, const std::function<bool(const QString &)> &present)
{
    const QString relative = QStringLiteral("Data/") + lessonFile + QStringLiteral(".dat");
    return firstPresent(candidatesIn(ownFolders, relative), programFolder + u'/' + relative, present);
}

QString wordSoundLocation(const QStringList &ownFolders, const QString &soundDir, const QString &fileName,
                          const std::function<bool(const QString &)> &present)
{
    // No slash is added here, so soundDir must already end in one.
    return firstPresent(candidatesIn(ownFolders, QStringLiteral("MDA/") + fileName), soundDir + fileName,
                        present);
}
