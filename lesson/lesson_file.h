#pragma once

#include "core/shared_state.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <array>

// One verb of a lesson: present form, past form, past participle, gloss.
using Verb = std::array<QString, kWordColumns>;

// What reading a lesson file gave: the verbs that load, and a message for
// anything wrong with the file (empty when the file is sound).
struct ParsedLesson {
    enum Outcome {
        Complete,  // 0 to 20 whole records
        Partial,   // some verbs load; the message says what was left out
        Failed     // nothing loads; the message names the file and the line
    };
    Outcome outcome = Complete;
    QList<Verb> verbs;
    QString message;
};

// The most of a lesson file that is read: far above any real lesson (20
// verbs take a few kilobytes), low enough that no file can fill the memory.
constexpr qsizetype kMaxLessonBytes = 1024 * 1024;

// Parses the bytes of a lesson file (CP932, four scrambled lines a verb,
// lines ending in CR LF or LF). `fileName` only names the file in messages.
// `cutShort` says the file goes on beyond `bytes`: an unterminated last line
// is then incomplete and loads nothing, and the message says the rest of the
// file was left out.
ParsedLesson parseLesson(const QByteArray &bytes, const QString &fileName, bool cutShort = false);

// Reads and parses the file at `path`: at most its first kMaxLessonBytes, and
// only when it is a regular file (never waits on a named pipe or reads a device).
ParsedLesson readLessonFile(const QString &path);

// The lesson file of LessonFile: Data/LessonFile.dat in the user's or the
// system's data folder when one has it (a teacher's own lesson), else in the
// program folder.
QString lessonPath();
// The same for any lesson file name ("fv1" … "fv6").
QString lessonPath(const QString &lessonFile);

// Loads the file of LessonFile into WordTable rows 1..n and sets WordCount.
// The table is not cleared: rows above the new WordCount keep what they held.
// On Failed nothing of the shared state changes. Returns what the reading gave.
ParsedLesson LoadLesson();
