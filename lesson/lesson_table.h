#pragma once

#include "lesson/lesson_file.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// A lesson typed in a spreadsheet and exported as text: one verb a row,
// present form, past form, past participle, meaning.
//
// - Encoding: UTF-16 with a byte-order mark (a Japanese spreadsheet's
//   "Unicode テキスト") or without one (told by its NUL bytes), UTF-8 with or
//   without a mark (strict), else code page 932.
// - Cells separated by tabs, or by commas when the first row has no tab;
//   cells quoted as spreadsheets quote them ("a, b" and "say ""hi""").
// - Rows end in CR LF, LF or CR. Empty rows, and empty cells after the
//   fourth, are left out.
// - A first row naming the columns (現在形 過去形 過去分詞 意味, or present,
//   past, participle, meaning) is a header, not a verb.
// - Characters that code page 932 stores under a neighbour's code are
//   replaced by it ("〜" U+301C becomes "～" U+FF5E); so is a half-width
//   "~" in a meaning.
// - The faults are in the language of the installed translation
//   (translations/message_translation.h).

struct LessonTable {
    QList<Verb> verbs;
    QList<int> rows;       // the row of the file (from 1) that each verb came from
    QString encoding;      // "UTF-16", "UTF-8" or "code page 932"
    bool hasHeader = false;
    QStringList faults;    // every fault, each naming its row and column; empty when good
};

LessonTable readLessonTable(const QByteArray &bytes);

// The spreadsheet's name of a column: "A" for the present forms.
QString columnLetter(int column);
