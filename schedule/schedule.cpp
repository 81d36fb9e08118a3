/*
 * Derives the review schedule from marked answers. reviewAnswerOf turns each records row into a
 * dated answer, and scheduleVerbs folds these through reviewed() into one memory per verb.
 * dueVerbs and reviewOutlook then pick today's verbs, and todaysReviewText labels them. Answers
 * must arrive oldest first, because an answer no later than its verb's last review moves nothing.
 */
#include "schedule/schedule.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

void scheduleAnswer(QHash<VerbKey, VerbMemory> &memories, const ReviewAnswer &answer)
{
    // An answer with no readable day is dropped.
    if (!answer.day.isValid())
        return;
    const auto known = memories.find(answer.verb);
    // A verb's first answer creates its memory; a later answer counts only on a strictly later
    // day, so a second answer the same day, or an older one, is ignored.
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

QList<VerbKey> dueVerbs(const QHash<VerbKey, VerbMemory> &memories, QDate today, int most)
{
    // Each candidate points into the keys of memories, which stay valid because the hash is not
    // changed here; recall is worked out once per verb, not in every comparison.
    struct Candidate {
        double recall;
        QDate due;
        const VerbKey *verb;
    };
    std::vector<Candidate> due;
    for (auto it = memories.cbegin(); it != memories.cend(); ++it)
        if (it->due <= today)
            due.push_back({recallOn(*it, today), it->due, &it.key()});
    // The forms break ties, so the order does not depend on the hash's iteration order.
    const auto before = [](const Candidate &a, const Candidate &b) {
        if (a.recall != b.recall)
            return a.recall < b.recall;
        if (a.due != b.due)
            return a.due < b.due;
        return std::tie(a.verb->present, a.verb->past, a.verb->participle)
               < std::tie(b.verb->present, b.verb->past, b.verb->participle);
    };
    // A negative most counts as 0, so most −3 keeps nothing, while 5 due verbs with most 20 keeps
    // all 5; partial_sort then orders only the kept prefix.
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
    const QDate day = answerDay(row.answeredAt);
    if (!day.isValid())
        return std::nullopt;
    return ReviewAnswer{row.stored, day, row.correct};
}

int recallPercent(double recall)
{
    // A recall of 0.876 gives 87.6, rounded to 88.
    return int(std::lround(recall * 100.0));
}

ReviewOutlook reviewOutlook(const QHash<VerbKey, VerbMemory> &memories, QDate today, int most)
{
    ReviewOutlook outlook;
    for (const VerbMemory &memory : memories) {
        if (memory.due <= today)
            ++outlook.dueCount;
        // nextDue is the earliest due day of any verb and may already be past; the label shows it
        // only when nothing is due.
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
    // Month and day print without leading zeros and without the year.
    return QStringLiteral("今日の復習はありません（次は %1月%2日）").arg(outlook.nextDue.month()).arg(outlook.nextDue.day());
}

QString glossIn(const QList<Verb> &lesson, const VerbKey &verb)
{
    // The first verb whose three forms match exactly wins.
    for (const Verb &candidate : lesson)
        if (formsOf(candidate) == verb)
            return candidate[Gloss];
    return {};
}
