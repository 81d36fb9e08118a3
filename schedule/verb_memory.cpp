/*
 * Implements the memory model's formulas and combines them in reviewed(). A first review takes
 * stability and difficulty straight from the grade. A later one computes the recall expected on
 * that day and feeds it, with the old values, to the success or lapse formula. The due day then
 * falls at the rounded interval. From reviewed, only the grades Again and Good reach these
 * formulas.
 */
#include "schedule/verb_memory.h"

#include <algorithm>
#include <cmath>

namespace fsrs {

namespace {

const auto &w = kDefaultWeights;

// The forgetting curve is (1 + factor·t/S)^(−decay), its factor chosen so
// that recall is exactly 90 % when t = S.
const double kDecay = w[20];
// Setting t = S gives (1 + factor)^(−decay) = 0.9, which solves to this value.
const double kFactor = std::pow(0.9, -1.0 / kDecay) - 1.0;

double clampDifficulty(double difficulty)
{
    return std::clamp(difficulty, 1.0, 10.0);
}

} // namespace

double retrievability(double days, double stability)
{
    // A day before the last review counts as day 0, so the recall is 1.
    return std::pow(1.0 + kFactor * std::max(days, 0.0) / stability, -kDecay);
}

double intervalFor(double stability, double retention)
{
    // This is the forgetting curve solved for t; at retention 0.9 it gives exactly the stability,
    // so a stability of 3.4 means 3.4 days.
    return stability / kFactor * (std::pow(retention, -1.0 / kDecay) - 1.0);
}

int intervalDays(double stability)
{
    // A stability of 3.4 rounds to 3 days; any interval that rounds to 0 is raised to 1.
    const double days = std::round(intervalFor(stability));
    return int(std::clamp(days, 1.0, double(kMaxIntervalDays)));
}

double initialStability(Grade grade)
{
    // Grades 1 to 4 pick w[0] to w[3].
    return w[grade - 1];
}

double initialDifficulty(Grade grade)
{
    return clampDifficulty(w[4] - std::exp(w[5] * (grade - 1)) + 1.0);
}

double nextDifficulty(double difficulty, Grade grade)
{
    // The step shrinks as the difficulty nears 10, and the result is drawn a
    // little towards the difficulty of a first "easy".
    const double step = -w[6] * (grade - 3);
    // At difficulty 1 the full step applies and at 10 none; Good (3) has no step, and Again raises
    // the difficulty.
    const double damped = difficulty + step * (10.0 - difficulty) / 9.0;
    return clampDifficulty(w[7] * initialDifficulty(Easy) + (1.0 - w[7]) * damped);
}

double stabilityAfterSuccess(double stability, double difficulty, double recall, Grade grade)
{
    const double hard = grade == Hard ? w[15] : 1.0;
    const double easy = grade == Easy ? w[16] : 1.0;
    // Every factor is positive and the recall is at most 1, so a success never lowers stability; a
    // lower recall at the review gives a bigger gain.
    return stability
           * (std::exp(w[8]) * (11.0 - difficulty) * std::pow(stability, -w[9])
                  * (std::exp(w[10] * (1.0 - recall)) - 1.0) * hard * easy
              + 1.0);
}

double stabilityAfterLapse(double stability, double difficulty, double recall)
{
    const double afterLapse = w[11] * std::pow(difficulty, -w[12]) * (std::pow(stability + 1.0, w[13]) - 1.0)
                              * std::exp(w[14] * (1.0 - recall));
    // A lapse never leaves the memory stronger than it was.
    return std::min(afterLapse, stability / std::exp(w[17] * w[18]));
}

} // namespace fsrs

VerbMemory reviewed(const std::optional<VerbMemory> &before, QDate day, bool right)
{
    const fsrs::Grade grade = right ? fsrs::Good : fsrs::Again;
    VerbMemory after;
    if (!before) {
        after.stability = fsrs::initialStability(grade);
        after.difficulty = fsrs::initialDifficulty(grade);
    } else {
        // A review on the same day or earlier leaves everything unchanged, the review count
        // included.
        if (!day.isValid() || day <= before->lastReview)
            return *before;
        after = *before;
        const double recall = recallOn(*before, day);
        after.stability = right ? fsrs::stabilityAfterSuccess(before->stability, before->difficulty, recall, grade)
                                : fsrs::stabilityAfterLapse(before->stability, before->difficulty, recall);
        after.difficulty = fsrs::nextDifficulty(before->difficulty, grade);
        // A wrong first review is not a lapse, since only this branch counts lapses.
        if (!right)
            ++after.lapses;
    }
    ++after.reviews;
    after.lastReview = day;
    after.due = day.addDays(fsrs::intervalDays(after.stability));
    return after;
}

double recallOn(const VerbMemory &memory, QDate day)
{
    return fsrs::retrievability(double(memory.lastReview.daysTo(day)), memory.stability);
}
