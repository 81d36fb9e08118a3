#include "schedule/schedule.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

namespace fsrs {

namespace {

const auto &w = kDefaultWeights;

// The forgetting curve is (1 + factor·t/S)^(−decay), its factor chosen so
// that recall is exactly 90 % when t = S.
const double kDecay = w[20];
const double kFactor = std::pow(0.9, -1.0 / kDecay) - 1.0;

double clampDifficulty(double difficulty)
{
    return std::clamp(difficulty, 1.0, 10.0);
}

} // namespace

double retrievability(double days, double stability)
{
    return std::pow(1.0 + kFactor * std::max(days, 0.0) / stability, -kDecay);
}

double intervalFor(double stability, double retention)
{
    return stability / kFactor * (std::pow(retention, -1.0 / kDecay) - 1.0);
}

int intervalDays(double stability)
{
    const double days = std::round(intervalFor(stability));
    return int(std::clamp(days, 1.0, double(kMaxIntervalDays)));
}

double initialStability(Grade grade)
{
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
    const double damped = difficulty + step * (10.0 - difficulty) / 9.0;
    return clampDifficulty(w[7] * initialDifficulty(Easy) + (1.0 - w[7]) * damped);
}

double stabilityAfterSuccess(double stability, double difficulty, double recall, Grade grade)
{
    const double hard = grade == Hard ? w[15] : 1.0;
    const double easy = grade == Easy ? w[16] : 1.0;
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
        if (!day.isValid() || day <= before->lastReview)
            return *before;
        after = *before;
        const double recall = recallOn(*before, day);
        after.stability = right ? fsrs::stabilityAfterSuccess(before->stability, before->difficulty, recall, grade)
                                : fsrs::stabilityAfterLapse(before->stability, before->difficulty, recall);
        after.difficulty = fsrs::nextDifficulty(before->difficulty, grade);
        if (!right)
            ++after.lapses;
    }
    ++after.reviews;
    after.lastReview = day;
    after.due = day.addDays(fsrs::intervalDays(after.stability));
    return after;
}

void scheduleAnswer(QHash<VerbKey, VerbMemory> &memories, const ReviewAnswer &answer)
{
    if (!answer.day.isValid())
        return;
    const auto known = memories.find(answer.verb);
    if (known == memories.end())
        memories.insert(answer.verb, reviewed(std::nullopt, answer.day, answer.right));
    else if (answer.day > known->lastReview)
        *known = reviewed(*known, answer.day, answer.right);
}

QHash<VerbKey, VerbMemory> scheduleVerbs(const QList<ReviewAnswer> &answers)
{
    QHash<VerbKey, VerbMemory> memories;
    for (const ReviewAnswer &answer : answers)
        scheduleAnswer(memories, answer);
    return memories;
}

double recallOn(const VerbMemory &memory, QDate day)
{
    return fsrs::retrievability(double(memory.lastReview.daysTo(day)), memory.stability);
}

QList<VerbKey> dueVerbs(const QHash<VerbKey, VerbMemory> &memories, QDate today, int most)
{
    struct Candidate {
        double recall;
        QDate due;
        const VerbKey *verb;
    };
    std::vector<Candidate> due;
    for (auto it = memories.cbegin(); it != memories.cend(); ++it)
        if (it->due <= today)
            due.push_back({recallOn(*it, today), it->due, &it.key()});
    const auto before = [](const Candidate &a, const Candidate &b) {
        if (a.recall != b.recall)
            return a.recall < b.recall;
        if (a.due != b.due)
            return a.due < b.due;
        return std::tie(a.verb->present, a.verb->past, a.verb->participle)
               < std::tie(b.verb->present, b.verb->past, b.verb->participle);
    };
    const size_t kept = std::min(due.size(), size_t(std::max(most, 0)));
    std::partial_sort(due.begin(), due.begin() + std::ptrdiff_t(kept), due.end(), before);
    QList<VerbKey> verbs;
    verbs.reserve(qsizetype(kept));
    for (size_t i = 0; i < kept; ++i)
        verbs.append(*due[i].verb);
    return verbs;
}

QList<ReviewAnswer> reviewAnswersOf(const QList<AnswerRow> &rows)
{
    QList<ReviewAnswer> answers;
    answers.reserve(rows.size());
    for (const AnswerRow &row : rows)
        if (const std::optional<ReviewAnswer> answer = reviewAnswerOf(row))
            answers.append(*answer);
    return answers;
}

std::optional<ReviewAnswer> reviewAnswerOf(const AnswerRow &row)
{
    // The time is written in the learner's local time with its offset, so
    // its date part is the learner's day then, wherever the computer is now.
    // Only the date is read: the menu reads every answer at its start, and a
    // whole QDateTime with its offset takes ten times as long.
    if (row.answeredAt.size() < 19 || row.answeredAt[10] != u'T')
        return std::nullopt;
    const QDate day = QDate::fromString(QStringView(row.answeredAt).left(10), Qt::ISODate);
    if (!day.isValid())
        return std::nullopt;
    return ReviewAnswer{row.stored, day, row.correct};
}

int recallPercent(double recall)
{
    return int(std::lround(recall * 100.0));
}

ReviewOutlook reviewOutlook(const QHash<VerbKey, VerbMemory> &memories, QDate today, int most)
{
    ReviewOutlook outlook;
    for (const VerbMemory &memory : memories) {
        if (memory.due <= today)
            ++outlook.dueCount;
        if (!outlook.nextDue.isValid() || memory.due < outlook.nextDue)
            outlook.nextDue = memory.due;
    }
    outlook.verbs = dueVerbs(memories, today, most);
    return outlook;
}

QString todaysReviewText(const ReviewOutlook &outlook)
{
    if (outlook.dueCount > 0)
        return QStringLiteral("%1　%2語").arg(kReviewTitle).arg(outlook.dueCount);
    if (!outlook.nextDue.isValid())
        return QStringLiteral("今日の復習はありません");
    return QStringLiteral("今日の復習はありません（次は %1月%2日）").arg(outlook.nextDue.month()).arg(outlook.nextDue.day());
}

QString glossIn(const QList<Verb> &lesson, const VerbKey &verb)
{
    for (const Verb &candidate : lesson)
        if (formsOf(candidate) == verb)
            return candidate[Gloss];
    return {};
}
