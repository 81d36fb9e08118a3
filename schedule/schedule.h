#pragma once

#include "records/records.h"

#include <QDate>
#include <QHash>
#include <QList>

#include <array>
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

// What the schedule knows of one verb.
struct VerbMemory {
    double stability = 0;   // days until recall is expected to fall to 90 %
    double difficulty = 0;  // 1 (easy) to 10 (hard)
    QDate lastReview;       // the day of the review that last moved it
    QDate due;              // lastReview + the interval
    int reviews = 0;        // days on which it was reviewed
    int lapses = 0;         // reviews that were wrong after an earlier review
    bool operator==(const VerbMemory &) const = default;
};

namespace fsrs {

// The model's 21 default parameters, w[0] … w[20].
inline constexpr std::array<double, 21> kDefaultWeights{
    0.212,  1.2931, 2.3065, 8.2956, 6.4133, 0.8334, 3.0194, 0.001,  1.8722, 0.1666, 0.796,
    1.4835, 0.0614, 0.2629, 1.6483, 0.6014, 1.8729, 0.5425, 0.0912, 0.0658, 0.1542};

// The recall the next review is placed at.
inline constexpr double kDesiredRetention = 0.9;
// The longest interval, in days (a hundred years: in practice, unbounded).
inline constexpr int kMaxIntervalDays = 36500;

// The test grades a verb "again" (1) when any form was wrong, "good" (3)
// when all three were right; "hard" (2) and "easy" (4) are never given, but
// the formulas keep them.
enum Grade { Again = 1, Hard = 2, Good = 3, Easy = 4 };

// Expected recall `days` after a review that left `stability`.
double retrievability(double days, double stability);
// The days after which recall falls to `retention` (not rounded).
double intervalFor(double stability, double retention = kDesiredRetention);
// The whole days to the next review: rounded, at least 1, at most kMaxIntervalDays.
int intervalDays(double stability);

double initialStability(Grade grade);
double initialDifficulty(Grade grade);  // clamped to [1, 10]
double nextDifficulty(double difficulty, Grade grade);
// Stability after a review on a later day, `recall` being the expected
// recall at that moment; `difficulty` is the one before the review.
double stabilityAfterSuccess(double stability, double difficulty, double recall, Grade grade);
double stabilityAfterLapse(double stability, double difficulty, double recall);

} // namespace fsrs

// The memory after one review on `day`: `before` empty for a verb's first
// review. A review on or before the last review's day leaves `before` as it
// was (one review a verb a day; a clock put back moves nothing).
VerbMemory reviewed(const std::optional<VerbMemory> &before, QDate day, bool right);

// `answer`, the next in time, moves its verb's memory in `memories`: the
// step scheduleVerbs takes for each answer, for a caller that reads the
// answers one at a time.
void scheduleAnswer(QHash<VerbKey, VerbMemory> &memories, const ReviewAnswer &answer);

// Every verb's memory after `answers`, oldest first. Only the first answer
// of a verb on a day moves its schedule; later ones that day (a re-test, the
// re-drill of the missed verbs) are kept in the records but move nothing.
QHash<VerbKey, VerbMemory> scheduleVerbs(const QList<ReviewAnswer> &answers);

// Expected recall of a verb on `day` (1 on the day of its last review).
double recallOn(const VerbMemory &memory, QDate day);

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
