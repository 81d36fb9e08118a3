#pragma once

#include "lesson/lesson_file.h"

#include <QString>

// What kind of mistake a wrongly typed form is, so that the review after a
// test can name it. Marking itself stays exact: a near miss is still wrong.
enum class MistakeKind {
    None,           // the form is right
    Blank,          // nothing typed
    Spaces,         // right but for spaces before, after or inside
    Capitals,       // right but for capital letters
    PresentKept,    // the present form typed for the past form or participle
    Swapped,        // the past form for the participle, or the other way round
    Regularised,    // made regular: "goed", "teached", "taked"
    Spelling,       // one letter away: added, missing, doubled, swapped or another
    OtherWord       // none of these
};

// The kind of mistake in `typed` as form `column` (Present, Past or
// Participle) of `verb`. Where several kinds fit, the first of the list above
// wins: "come" typed as the past form of come–came–come is the present kept,
// not the participle.
MistakeKind mistakeKind(const QString &typed, int column, const Verb &verb);

// The kind as the learner reads it ("規則変化にしてしまった"); empty for None.
QString mistakeKindText(MistakeKind kind);

// True when `a` becomes `b` by adding, removing or changing one letter, or by
// swapping two letters side by side.
bool oneLetterApart(const QString &a, const QString &b);
