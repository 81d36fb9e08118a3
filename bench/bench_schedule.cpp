// The spaced review: how long scheduling takes, and what it is worth.
//
// 1. scheduleVerbs over 10,000 answers to 120 verbs, and dueVerbs on the
//    result (goal: at most 5 ms a call).
// 2. A simulated learner over 60 days. Its memory is NOT the scheduler's
//    model: each verb is forgotten exponentially, with a half-life of its
//    own that doubles with each right answer at least a day after the verb
//    was last seen and halves with each wrong one; every answer shows the
//    verb again. 120 verbs in 6 lessons, one lesson learnt (drilled, then
//    tested whole) each of the first 6 days; three kinds of learner, by the
//    half-life a verb has once drilled. Strategies compared: the
//    scheduler's due verbs (at most 20) every day; each lesson re-tested
//    weekly; each lesson's missed verbs re-tested daily, as the menu's
//    re-drill offers. The table gives the reviews done after the learning
//    tests and the expected share of the verbs recalled on day 60, both
//    averaged over 20 learners of each kind (fixed seeds).
//
//   bench_schedule
#include "bench/support.h"
#include "schedule/schedule.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <random>

namespace {

constexpr int kVerbs = 120;
constexpr int kLessonSize = 20;
constexpr int kLessons = kVerbs / kLessonSize;
constexpr int kDays = 60;
constexpr int kLearners = 20;

const QDate kDay0(2026, 4, 1);

VerbKey verbNumbered(int n)
{
    const QString stem = QStringLiteral("v%1").arg(n);
    return {stem, stem + QStringLiteral("ed"), stem + QStringLiteral("en")};
}

void timeScheduling()
{
    // 10,000 answers over 400 days, 25 a day, each to one of the 120 verbs.
    std::mt19937 random(7);
    QList<VerbKey> verbs;
    for (int n = 0; n < kVerbs; ++n)
        verbs.append(verbNumbered(n));
    QList<ReviewAnswer> answers;
    for (int i = 0; i < 10'000; ++i)
        answers.append({verbs[int(random() % kVerbs)], kDay0.addDays(i / 25), random() % 10 < 8});

    std::vector<double> scheduling, choosing;
    qsizetype kept = 0;
    for (int round = 0; round < 200; ++round) {
        const double start = bench::nowMs();
        const auto memories = scheduleVerbs(answers);
        const double scheduled = bench::nowMs();
        kept += dueVerbs(memories, kDay0.addDays(401)).size();
        scheduling.push_back(scheduled - start);
        choosing.push_back(bench::nowMs() - scheduled);
    }
    bench::report("scheduleVerbs: 120 verbs, 10,000 answers", scheduling);
    bench::report("dueVerbs: 120 verbs, at most 20", choosing);
    std::printf("(dueVerbs gave %lld verbs a call)\n\n", static_cast<long long>(kept / 200));
}

// The simulated learner's memory of one verb.
struct Trace {
    double halfLife = 0;  // days
    int lastSeen = 0;
    bool lastRight = false;
};

class Learner
{
public:
    Learner(unsigned seed, double fewestDays, double mostDays) : random(seed)
    {
        std::uniform_real_distribution<double> firstHalfLife(fewestDays, mostDays);
        for (Trace &trace : traces)
            trace.halfLife = firstHalfLife(random);
    }

    double recall(int verb, int day) const
    {
        const Trace &trace = traces[size_t(verb)];
        return std::exp2(-double(day - trace.lastSeen) / trace.halfLife);
    }

    // The learner answers `verb` in a test on `day`.
    bool answer(int verb, int day, bool learning = false)
    {
        Trace &trace = traces[size_t(verb)];
        // The drill of a new lesson is the verb's first sight.
        if (learning)
            trace.lastSeen = day;
        // Just drilled, a verb is still right only 85 % of the time.
        const double chance = learning ? 0.85 : recall(verb, day);
        const bool right = std::uniform_real_distribution<double>(0.0, 1.0)(random) < chance;
        if (right && day - trace.lastSeen >= 1)
            trace.halfLife *= 2;
        else if (!right)
            trace.halfLife = std::max(trace.halfLife / 2, 0.25);
        trace.lastSeen = day;
        trace.lastRight = right;
        answers.append({verbNumbered(verb), kDay0.addDays(day), right});
        if (!learning)
            ++reviews;
        return right;
    }

    bool lastRight(int verb) const { return traces[size_t(verb)].lastRight; }

    double recalledShare(int day) const
    {
        double sum = 0;
        for (int verb = 0; verb < kVerbs; ++verb)
            sum += recall(verb, day);
        return sum / kVerbs;
    }

    QList<ReviewAnswer> answers;
    int reviews = 0;

private:
    std::mt19937 random;
    std::array<Trace, kVerbs> traces{};
};

// A strategy: the reviews of `day`, before that day's new lesson.
using Strategy = std::function<void(Learner &, int day)>;

void learnLesson(Learner &learner, int lesson, int day)
{
    for (int verb = lesson * kLessonSize; verb < (lesson + 1) * kLessonSize; ++verb)
        learner.answer(verb, day, true);
}

int lessonsLearntBefore(int day)
{
    return std::min(day, kLessons);
}

// The learners compared: a verb's half-life after it is first drilled,
// drawn between these days (weak, middling and strong memories).
constexpr std::array<std::pair<double, double>, 3> kFirstHalfLives{{{1, 4}, {3, 10}, {7, 20}}};

void simulate(const char *name, const Strategy &review)
{
    std::printf("%-44s", name);
    for (const auto &firstHalfLife : kFirstHalfLives) {
        double reviews = 0, recalled = 0;
        for (int seed = 1; seed <= kLearners; ++seed) {
            Learner learner{unsigned(seed), firstHalfLife.first, firstHalfLife.second};
            for (int day = 0; day < kDays; ++day) {
                review(learner, day);
                if (day < kLessons)
                    learnLesson(learner, day, day);
            }
            reviews += learner.reviews;
            recalled += learner.recalledShare(kDays);
        }
        std::printf("  %6.0f %6.1f %%", reviews / kLearners, 100 * recalled / kLearners);
    }
    std::printf("\n");
}

// The verb numbered n is "vN".
int numberOf(const VerbKey &verb)
{
    return verb.present.mid(1).toInt();
}

void simulateStrategies()
{
    std::printf("60 days, 120 verbs: reviews after the learning tests, and the expected share\n"
                "recalled on day 60 (mean of %d learners), by the verbs' first half-life:\n",
                kLearners);
    std::printf("%-44s", "");
    for (const auto &firstHalfLife : kFirstHalfLives)
        std::printf("  %15s", qPrintable(QStringLiteral("%1-%2 days").arg(firstHalfLife.first).arg(firstHalfLife.second)));
    std::printf("\n");
    simulate("the scheduler's due verbs, at most 20 a day", [](Learner &learner, int day) {
        const auto memories = scheduleVerbs(learner.answers);
        for (const VerbKey &verb : dueVerbs(memories, kDay0.addDays(day), 20))
            learner.answer(numberOf(verb), day);
    });
    simulate("each lesson re-tested weekly", [](Learner &learner, int day) {
        for (int lesson = 0; lesson < lessonsLearntBefore(day); ++lesson)
            if ((day - lesson) % 7 == 0)
                for (int verb = lesson * kLessonSize; verb < (lesson + 1) * kLessonSize; ++verb)
                    learner.answer(verb, day);
    });
    simulate("the missed verbs re-tested daily", [](Learner &learner, int day) {
        for (int verb = 0; verb < lessonsLearntBefore(day) * kLessonSize; ++verb)
            if (!learner.lastRight(verb))
                learner.answer(verb, day);
    });
    simulate("(no review after the learning tests)", [](Learner &, int) {});
}

} // namespace

int main()
{
    timeScheduling();
    simulateStrategies();
    return 0;
}
