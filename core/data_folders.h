#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// Where lessons and pronunciations come from. A teacher's own lessons and
// word files live in data folders outside the program folder, which an
// installed program cannot write: first the user's (~/.local/share/fukisoku),
// then the system's (/usr/local/share/fukisoku, /usr/share/fukisoku), and
// last the program folder's own Data/ and MDA/.

// The user's data folder, then the system's, each ending in "/fukisoku".
QStringList ownDataFolders();

// The one system data folder that `--system` writes, for every account of
// the computer, whatever the environment says: on Linux
// /usr/local/share/fukisoku, which Debian's default XDG_DATA_DIRS reads
// (reading goes through XDG_DATA_DIRS, as ownDataFolders() lists them); on
// Windows the known folder ProgramData's fukisoku. Empty when there is none.
QString systemDataFolder();

// `relativePath` ("Data/fv1.dat", "MDA/x.mp3") in each of `folders`, in order.
QStringList candidatesIn(const QStringList &folders, const QString &relativePath);

// The first candidate for which `present` holds, else `fallback`. Anything
// at a name counts as present, so that a broken file in a folder in front
// is reported by whoever opens it rather than passed over.
QString firstPresent(const QStringList &candidates, const QString &fallback,
                     const std::function<bool(const QString &)> &present);

// True when anything (file, folder, even a dangling link) has this path.
bool pathPresent(const QString &path);

// The lesson file of `lessonFile` ("fv1"): Data/fv1.dat in the first of
// `ownFolders` that has one, else in `programFolder`.
QString lessonLocation(const QStringList &ownFolders, const QString &programFolder,
                       const QString &lessonFile,
                       const std::function<bool(const QString &)> &present = pathPresent);

// The file of a word whose derived file name is `fileName`: MDA/fileName in
// the first of `ownFolders` that has one, else soundDir + fileName.
QString wordSoundLocation(const QStringList &ownFolders, const QString &soundDir,
                          const QString &fileName,
                          const std::function<bool(const QString &)> &present = pathPresent);
