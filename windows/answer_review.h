#pragma once

#include "lesson/lesson_file.h"
#include "records/records.h"
#include "windows/mistake_kind.h"

#include <QDialog>
#include <QList>
#include <QString>

#include <array>

// ---- pure rules -------------------------------------------------------------

// One marked answer of a test run: the verb asked (its four columns as
// stored) and the three forms as typed.
struct RunAnswer {
    Verb verb;
    VerbForms typed;
};

// One form of a wrong answer as the review shows it.
struct ReviewForm {
    QString typed;  // as typed
    QString right;  // as stored
    MistakeKind kind = MistakeKind::None;  // None: typed right
    bool operator==(const ReviewForm &) const = default;
};

// One wrong answer of the run.
struct ReviewRow {
    int question = 0;  // its number in the run, from 1
    QString gloss;
    std::array<ReviewForm, 3> forms;  // present, past, participle
    bool operator==(const ReviewRow &) const = default;
};

// The wrong answers of a run, in the order asked. An answer is wrong exactly
// when the test marked it wrong: some form differs from the stored one.
QList<ReviewRow> reviewRows(const QList<RunAnswer> &answers);

// A typed form as the review shows it: "（空欄）" for nothing, each space
// as "␣" so that a stray one can be seen.
QString shownTyped(const QString &typed);

// ---- the window -------------------------------------------------------------

// The wrong answers of a finished test, one block a verb: its gloss, what was
// typed beside the right forms, each wrong form marked "×" and named by its
// kind of mistake, and a speaker button for every right form. A modal dialog
// of the test window, closed with 閉じる or Escape.
class AnswerReview : public QDialog
{
    Q_OBJECT

public:
    explicit AnswerReview(const QList<ReviewRow> &rows, QWidget *parent);
};
