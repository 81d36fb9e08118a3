#pragma once

#include "lesson/lesson_file.h"

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// What makes a lesson good to learn from, whoever wrote it: the program's own
// sources (tools/check-lesson-sources calls `fukisoku-lesson validate`) and a
// teacher's spreadsheet (`fukisoku-lesson import`) are held to the same rules.
//
// - 1 to 20 verbs (the program's own lessons keep to 15 to 17 besides);
// - each form ASCII letters, an apostrophe or hyphen allowed, with no space
//   and no digit: a learner must be able to type it exactly; and at most
//   kMaxFormLetters of them;
// - no present form twice;
// - a meaning of 1 to 11 JIS X 0208 characters, so that it fits the windows
//   and reads back from the lesson file as it was written.

constexpr int kMaxGlossLength = 11;

// The longest form a lesson may hold, counted in characters so that it is the
// same everywhere whatever fonts a machine has. A form too wide for a window
// is drawn smaller there (windows/text_fit.h); this bound keeps it readable
// on the flash card, the largest text: an average lowercase letter is about
// 31.8 px wide in the card's bold 45 pt (half its 90 pt), so 18 letters take
// about 572 px of the card's 634, and "misunderstanding" (16) about 513 px.
constexpr int kMaxFormLetters = 18;

// How a fault names the place of a cell: `verb` counts from 0, `column` is
// a WordColumn. A spreadsheet says "row 3, column B", a source "fv1.txt:9".
using CellPlace = std::function<QString(qsizetype verb, int column)>;

// Why a lesson cannot have `count` verbs (empty when it can).
QString verbCountFault(qsizetype count);

// Every fault of the cells of `verbs`, each starting with its place. The
// count is verbCountFault's.
QStringList lessonFaults(const QList<Verb> &verbs, const CellPlace &place);

// Why `form` cannot be a verb form (empty when it can).
QString formFault(const QString &form);

// Why `gloss` cannot be a meaning (empty when it can).
QString glossFault(const QString &gloss);

// True for a double-byte JIS X 0208 character of code page 932 that reads
// back as itself (not a CP932 extension, not a half-width character).
bool isJisX0208(QChar ch);

// `text` with each character that code page 932 stores under a neighbour's
// code replaced by that neighbour ("〜" U+301C by "～" U+FF5E, "−" U+2212 by
// "－" U+FF0D, …): what the lesson file would give back anyway.
QString withStoredNeighbours(const QString &text);
