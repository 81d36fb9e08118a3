#pragma once

#include "lesson/lesson_file.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// The other direction of the lesson files, used by the lesson tool: plain
// text (UTF-8, four lines a verb) in, a scrambled CP932 lesson file out.

struct WrittenLesson {
    QByteArray bytes;  // the lesson file, every line ending in CR LF
    QString error;     // empty on success; names the source, line and character otherwise
};

// Scrambles a plain lesson (lines ending in LF or CR LF; one final line end
// is optional). Refuses a line count that is not a multiple of four, more
// than 20 verbs, and any character that has no stored form.
WrittenLesson writeLesson(const QString &plainText, const QString &sourceName);

// A loaded lesson as plain text: four lines a verb, each ending in LF.
QString plainLessonText(const QList<Verb> &verbs);

// Every problem with the lessons of a program folder: each Data/fv1.dat to
// fv6.dat must load whole, with 1 to 20 verbs and no empty cell.
QStringList checkLessons(const QString &programFolder);
