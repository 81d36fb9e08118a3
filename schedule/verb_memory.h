#pragma once

#include <QDate>

#include <array>
#include <optional>

// The memory model of one verb (FSRS-6 with its published default
// parameters), apart from the rest of the schedule: the records keep each
// verb's memory as its answers are written, and need only this.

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

// Expected recall of a verb on `day` (1 on the day of its last review).
double recallOn(const VerbMemory &memory, QDate day);

