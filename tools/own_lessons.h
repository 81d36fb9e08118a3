#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The lesson tool's commands for a teacher's own lessons and pronunciations,
// which go into the user's data folder (or with --system the system's),
// never into the program folder:
//
//   import FILE --lesson N [--system] [--speak|--no-speak]
//   import --lesson N --remove [--system]
//   list
//   speak --lesson N [--system]
//   add-sound WORD FILE.mp3 [--system]
//   validate PLAIN.txt        (the rules of tools/check-lesson-sources)
//
// The exit status of the command, or nothing when `args` is none of them.
std::optional<int> runOwnLessonCommand(const QStringList &args);

// The usage lines of these commands.
QString ownLessonUsage();

// What `check` finds in the user's and the system's data folders: each
// lesson there must load whole and keep the rules, each MP3 there must
// decode, and every word of the lessons in effect (with `programFolder`
// behind them) must have a pronunciation somewhere. Each names its folder.
QStringList ownFolderProblems(const QString &programFolder);
