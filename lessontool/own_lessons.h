#pragma once

#include "lessontool/command_context.h"

#include <QString>
#include <QStringList>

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
// Wrong words are named on the context's error stream, with status 1.
// `import` asks whether to speak the new words only when the context is
// interactive and its output a terminal.
int runImportCommand(const QStringList &args, const CommandContext &context);
int runListCommand(const QStringList &args, const CommandContext &context);
int runSpeakCommand(const QStringList &args, const CommandContext &context);
int runAddSoundCommand(const QStringList &args, const CommandContext &context);
int runValidateCommand(const QStringList &args, const CommandContext &context);

// What `check` finds in the user's and the system's data folders: each
// lesson there must load whole and keep the rules, each MP3 there must
// decode, and every word of the lessons in effect (with `programFolder`
// behind them) must have a pronunciation somewhere. Each names its folder.
QStringList ownFolderProblems(const QString &programFolder);
