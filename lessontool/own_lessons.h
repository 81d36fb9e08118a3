#pragma once

#include "lesson/lesson_table.h"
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

// The steps of import, remove and speak, which the commands above and the
// menu (a spreadsheet dropped on a lesson) share. Outside text in their
// messages is printable.

// A teacher's spreadsheet export, read and checked whole.
struct ImportTable {
    LessonTable table;
    QString problem;     // the file could not be read at all (missing, a folder, too long)
    QStringList faults;  // every fault of the table, each "SOURCE: row R, column C …"
    bool isGood() const { return problem.isEmpty() && faults.isEmpty(); }
};
ImportTable readImportTable(const QString &source);

// Writes `verbs` (read from `source`) as lesson `lesson` of the user's data
// folder, or the system's: the whole file or nothing. The written path, or
// the problem.
struct ImportedLesson {
    QString path;
    QString problem;
};
ImportedLesson writeImportedLesson(const QList<Verb> &verbs, const QString &source, int lesson, bool system);

// The teacher's lesson file of `lesson` in the user's (or system's) data
// folder, present or not.
QString ownLessonPath(int lesson, bool system);
// Removes it, so that the program's lesson (or one behind it) is in effect
// again: empty when done, else the problem.
QString removeOwnLesson(int lesson, bool system);

// The words of `verbs` with no pronunciation in any MDA folder ("went").
QStringList silentWords(const QList<Verb> &verbs);

// The programs the voice needs that are not installed (festival, sox, lame),
// and the Debian packages that bring the voice.
QStringList missingSpeechPrograms();
extern const QStringList kSpeechPackages;

// Speaks `words` (each a valid form) into the MDA of the user's (or
// system's) data folder.
struct SpokenWords {
    QStringList stored;    // the words whose pronunciation is now in place
    QStringList problems;  // why others stay silent
    QString failure;       // the voice did not run (or no folder): nothing stored
};
SpokenWords speakWordsInto(const QStringList &words, bool system);
