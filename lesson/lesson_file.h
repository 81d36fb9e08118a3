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

// Parses the bytes of a lesson file (CP932, four scrambled lines a verb,
// lines ending in CR LF or LF). `fileName` only names the file in messages.
ParsedLesson parseLesson(const QByteArray &bytes, const QString &fileName);

// Reads and parses the file at `path`.
ParsedLesson readLessonFile(const QString &path);

// The lesson file of LessonFile: Data/LessonFile.dat in the user's or the
// system's data folder when one has it (a teacher's own lesson), else in the
// program folder.
QString lessonPath();

// Loads the file of LessonFile into WordTable rows 1..n and sets WordCount.
// The table is not cleared: rows above the new WordCount keep what they held.
// On Failed nothing of the shared state changes. Returns what the reading gave.
ParsedLesson LoadLesson();
