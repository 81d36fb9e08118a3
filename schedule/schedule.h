#pragma once

#include "records/records.h"
#include "schedule/verb_memory.h"

#include <QDate>
#include <QHash>
#include <QList>

#include <optional>

// The spaced review: from every marked test answer, when each verb should be
// asked again. A memory model (FSRS-6 with its published default parameters)
// keeps per verb a stability (days until recall falls to 90 %) and a
// difficulty (1 to 10); each review moves both, and the next review falls
// where recall is expected to have fallen to 90 %.
//
// Pure functions over plain data: no windows, no database, no clock. Every
// date comes in from the caller, so tests and benchmarks never wait.

// A verb is one item whatever lesson asked it: its three stored forms,
// compared exactly, as the test marks them.
using VerbKey = VerbForms;

// One marked test answer, as far as the schedule needs it.
struct ReviewAnswer {
    VerbKey verb;   // the forms the lesson holds (not what was typed)
    QDate day;      // the learner's local day of the answer
    bool right = false;  // all three forms right
};

// `answer`, the next in time, moves its verb's memory in `memories`: the
// step scheduleVerbs takes for each answer, for a caller that reads the
// answers one at a time.
void scheduleAnswer(QHash<VerbKey, VerbMemory> &memories, const ReviewAnswer &answer);

// Every verb's memory after `answers`, oldest first. Only the first answer
// of a verb on a day moves its schedule; later ones that day (a re-test, the
// re-drill of the missed verbs) are kept in the records but move nothing.
QHash<VerbKey, VerbMemory> scheduleVerbs(const QList<ReviewAnswer> &answers);

// The verbs due on `today` (due on or before it), lowest expected recall
// first, at most `most` of them. Equal recall: the earlier due first, then
// the forms in order, so that the list is the same on every run.
QList<VerbKey> dueVerbs(const QHash<VerbKey, VerbMemory> &memories, QDate today, int most = 20);

// The records' answers as reviews: the stored forms, the local day the
// answer was written on, and whether it was right. Answers whose time does
// not read are left out.
QList<ReviewAnswer> reviewAnswersOf(const QList<AnswerRow> &rows);
// One of them; nothing when its time does not read.
std::optional<ReviewAnswer> reviewAnswerOf(const AnswerRow &row);

// Expected recall in whole percent, rounded.
int recallPercent(double recall);

// What the menu says of today's review.
struct ReviewOutlook {
    int dueCount = 0;      // every verb due today (the review loads at most 20 of them)
    QList<VerbKey> verbs;  // the verbs today's review asks: dueVerbs()
    QDate nextDue;         // the earliest due day of any verb; invalid when none was ever tested
    bool operator==(const ReviewOutlook &) const = default;
};

// The longest review: as many verbs as a lesson holds.
inline constexpr int kMostReviewVerbs = 20;

ReviewOutlook reviewOutlook(const QHash<VerbKey, VerbMemory> &memories, QDate today, int most = kMostReviewVerbs);

// The menu's label: "今日の復習　12語" (the full due count), or
// "今日の復習はありません（次は 12月15日）", or "今日の復習はありません"
// when no verb has been tested.
QString todaysReviewText(const ReviewOutlook &outlook);

// The title the drills show for the review.
inline const QString kReviewTitle = QStringLiteral("今日の復習");

// The meaning of `verb` in `lesson`, or empty when the lesson does not hold it.
QString glossIn(const QList<Verb> &lesson, const VerbKey &verb);
