// The spaced review: the memory model's steps, worked out by hand, and the
// rules the schedule keeps (one review a verb a day, one item a verb, the
// due verbs weakest first).

#include "schedule/schedule.h"

#include <QTest>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// One answer of a test verb: its day as an offset and whether it was right.
struct Step {
    int day;     // days after kDay0
    bool right;
};

// Every date in these tests is an offset from this one, so the dates shown in the outlook labels
// follow from it.
const QDate kDay0(2026, 4, 1);

const VerbKey kGo{u"go"_s, u"went"_s, u"gone"_s};
const VerbKey kSee{u"see"_s, u"saw"_s, u"seen"_s};
// kPut is never answered in any test here; it stands for a verb with no memory and no gloss.
const VerbKey kPut{u"put"_s, u"put"_s, u"put"_s};

// The answers keep the order of the steps, not sorted by day, so a row can place an answer dated
// before an earlier one.
QList<ReviewAnswer> answersOf(const VerbKey &verb, const QList<Step> &steps)
{
    QList<ReviewAnswer> answers;
    for (const Step &step : steps)
        answers.append({verb, kDay0.addDays(step.day), step.right});
    return answers;
}

// The memory of one verb after its answers.
VerbMemory memoryAfter(const QList<Step> &steps)
{
    // A verb absent from the result would come back from value() as a default-constructed memory.
    const auto memories = scheduleVerbs(answersOf(kGo, steps));
    return memories.value(kGo);
}

// A verb of its own for each number: "v7", "v7ed", "v7en".
VerbKey numberedVerb(int n)
{
    // Distinct numbers give distinct stems, so the keys never collide however many verbs a test
    // makes.
    const QString stem = u"v%1"_s.arg(n);
    return {stem, stem + u"ed"_s, stem + u"en"_s};
}

} // namespace

// These registrations let data columns hold step lists and answer lists for QFETCH.
Q_DECLARE_METATYPE(QList<Step>)
Q_DECLARE_METATYPE(QList<ReviewAnswer>)

class TestSchedule : public QObject
{
    Q_OBJECT

private slots:
    void steps_data();
    void steps();
    void forgettingCurve_data();
    void forgettingCurve();
    void intervalsGrowWithEachGoodAndFallAfterAnAgain_data();
    void intervalsGrowWithEachGoodAndFallAfterAnAgain();
    void recallFallsDayByDay();
    void oneReviewAVerbADay_data();
    void oneReviewAVerbADay();
    void oneItemPerVerb();
    void dueVerbsWeakestFirst_data();
    void dueVerbsWeakestFirst();
    void recordsAnswersAsReviews();
    void todaysReviewOutlook_data();
    void todaysReviewOutlook();
    void glossOfAVerbInALesson();
};

// Stability and difficulty are checked to within 1e-4, and interval is the whole days from the
// last review to the due day; in the four-goods row each review falls on the previous due day: 0 +
// 2 = 2, 2 + 11 = 13, 13 + 46 = 59, and the next due is 59 + 163 = 222, the day the lapse row
// misses.
void TestSchedule::steps_data()
{
    QTest::addColumn<QList<Step>>("steps");
    QTest::addColumn<double>("stability");
    QTest::addColumn<double>("difficulty");
    QTest::addColumn<int>("interval");
    QTest::addColumn<int>("reviews");
    QTest::addColumn<int>("lapses");

    // Worked out apart from this program, from the model's formulas.
    QTest::addRow("first review good") << QList<Step>{{0, true}} << 2.3065 << 2.118104 << 2 << 1 << 0;
    // A miss on the very first review counts as a review but not as a lapse, as in the next row
    // too; the miss on day 222, after goods, is the one that adds a lapse.
    QTest::addRow("first review again") << QList<Step>{{0, false}} << 0.212 << 6.4133 << 1 << 1 << 0;
    QTest::addRow("again, then good the next day")
        << QList<Step>{{0, false}, {1, true}} << 1.886788 << 6.407887 << 2 << 2 << 0;
    QTest::addRow("second good on its due day")
        << QList<Step>{{0, true}, {2, true}} << 10.964332 << 2.116986 << 11 << 2 << 0;
    QTest::addRow("four goods, each on its due day")
        << QList<Step>{{0, true}, {2, true}, {13, true}, {59, true}} << 162.681274 << 2.114753 << 163 << 4 << 0;
    QTest::addRow("a lapse after four goods")
        << QList<Step>{{0, true}, {2, true}, {13, true}, {59, true}, {222, false}} << 4.712406 << 7.399173 << 5
        << 5 << 1;
    // Compared with the on-time second good (stability about 10.96), the same good 98 days late
    // gives about 51.06, while difficulty stays the same.
    QTest::addRow("good after a gap of 100 days")
        << QList<Step>{{0, true}, {100, true}} << 51.058433 << 2.116986 << 51 << 2 << 0;
}

void TestSchedule::steps()
{
    QFETCH(QList<Step>, steps);
    QFETCH(double, stability);
    QFETCH(double, difficulty);
    QFETCH(int, interval);
    QFETCH(int, reviews);
    QFETCH(int, lapses);

    const VerbMemory memory = memoryAfter(steps);
    QVERIFY2(std::abs(memory.stability - stability) < 1e-4,
             qPrintable(u"stability %1, expected %2"_s.arg(memory.stability).arg(stability)));
    QVERIFY2(std::abs(memory.difficulty - difficulty) < 1e-4,
             qPrintable(u"difficulty %1, expected %2"_s.arg(memory.difficulty).arg(difficulty)));
    // lastReview is the day of the last step, and due is checked only as an offset from it.
    QCOMPARE(memory.lastReview, kDay0.addDays(steps.last().day));
    QCOMPARE(int(memory.lastReview.daysTo(memory.due)), interval);
    QCOMPARE(memory.reviews, reviews);
    QCOMPARE(memory.lapses, lapses);
}

void TestSchedule::forgettingCurve_data()
{
    QTest::addColumn<double>("days");
    QTest::addColumn<double>("stability");
    QTest::addColumn<double>("recall");

    // Recall is 1 on the day of the review and 0.9 once as many days have passed as the stability.
    QTest::addRow("just reviewed") << 0.0 << 5.0 << 1.0;
    QTest::addRow("after its stability: 90 %") << 5.0 << 5.0 << 0.9;
    QTest::addRow("twice its stability") << 10.0 << 5.0 << 0.845885;
    QTest::addRow("a year on a weak verb") << 365.0 << 0.212 << 0.317911;
}

void TestSchedule::forgettingCurve()
{
    QFETCH(double, days);
    QFETCH(double, stability);
    QFETCH(double, recall);

    QVERIFY2(std::abs(fsrs::retrievability(days, stability) - recall) < 1e-5,
             qPrintable(QString::number(fsrs::retrievability(days, stability))));
    // The interval is where recall falls to the retention asked for.
    QVERIFY(std::abs(fsrs::retrievability(fsrs::intervalFor(stability, 0.8), stability) - 0.8) < 1e-9);
    // intervalFor with a retention given lands where recall equals that retention, and without one
    // it equals the stability, where recall is 0.9 by the second row; so the default retention
    // behaves as 0.9.
    QVERIFY(std::abs(fsrs::intervalFor(stability) - stability) < 1e-9);
}

void TestSchedule::intervalsGrowWithEachGoodAndFallAfterAnAgain_data()
{
    QTest::addColumn<bool>("firstRight");
    QTest::addColumn<int>("lateBy");  // days after the due day each review comes

    QTest::addRow("learnt at once, reviewed when due") << true << 0;
    QTest::addRow("missed at first, reviewed when due") << false << 0;
    QTest::addRow("learnt at once, reviewed 3 days late") << true << 3;
}

void TestSchedule::intervalsGrowWithEachGoodAndFallAfterAnAgain()
{
    QFETCH(bool, firstRight);
    QFETCH(int, lateBy);

    // The first review has no earlier memory, so nullopt is passed; six goods follow, each dated
    // its due day plus lateBy, and each must lengthen both the interval and the stability.
    VerbMemory memory = reviewed(std::nullopt, kDay0, firstRight);
    int interval = int(memory.lastReview.daysTo(memory.due));
    for (int good = 0; good < 6; ++good) {
        const VerbMemory next = reviewed(memory, memory.due.addDays(lateBy), true);
        const int nextInterval = int(next.lastReview.daysTo(next.due));
        QVERIFY2(nextInterval > interval, qPrintable(u"good %1: %2 days after %3"_s.arg(good).arg(nextInterval).arg(interval)));
        QVERIFY(next.stability > memory.stability);
        memory = next;
        interval = nextInterval;
    }
    // The closing miss must shorten the interval below the last good's, lower stability, raise
    // difficulty and add exactly one lapse.
    const VerbMemory lapsed = reviewed(memory, memory.due.addDays(lateBy), false);
    QVERIFY(lapsed.lastReview.daysTo(lapsed.due) < interval);
    QVERIFY(lapsed.stability < memory.stability);
    QVERIFY(lapsed.difficulty > memory.difficulty);
    QCOMPARE(lapsed.lapses, memory.lapses + 1);
}

void TestSchedule::recallFallsDayByDay()
{
    // Two memories: a failed first review, stability 0.212, and three goods on their due days;
    // recall must fall strictly and stay above zero every day for 3650 days.
    for (const QList<Step> &steps : {QList<Step>{{0, false}}, QList<Step>{{0, true}, {2, true}, {13, true}}}) {
        const VerbMemory memory = memoryAfter(steps);
        QCOMPARE(recallOn(memory, memory.lastReview), 1.0);
        double before = 1.0;
        for (int day = 1; day <= 3650; ++day) {
            const double recall = recallOn(memory, memory.lastReview.addDays(day));
            QVERIFY2(recall < before && recall > 0, qPrintable(u"day %1: %2"_s.arg(day).arg(recall)));
            before = recall;
        }
    }
}

void TestSchedule::oneReviewAVerbADay_data()
{
    QTest::addColumn<QList<Step>>("counted");
    QTest::addColumn<QList<Step>>("withLater");  // the same, with answers that must not count

    // In each row the first answer of a day is the one that counts: the second row keeps the miss
    // on day 2 and ignores the rights after it, the third keeps the miss on day 0 and the right on
    // day 1.
    QTest::addRow("a wrong re-test the same day")
        << QList<Step>{{0, true}} << QList<Step>{{0, true}, {0, false}};
    QTest::addRow("a right re-drill the day of a miss")
        << QList<Step>{{0, true}, {2, false}} << QList<Step>{{0, true}, {2, false}, {2, true}, {2, true}};
    QTest::addRow("several answers on each of two days")
        << QList<Step>{{0, false}, {1, true}} << QList<Step>{{0, false}, {0, true}, {1, true}, {1, false}, {1, false}};
    // The answer on day 3 comes after day 5 in the list, and is dropped.
    QTest::addRow("an answer dated before the last review (a clock put back)")
        << QList<Step>{{0, true}, {5, true}} << QList<Step>{{0, true}, {5, true}, {3, false}};
}

void TestSchedule::oneReviewAVerbADay()
{
    QFETCH(QList<Step>, counted);
    QFETCH(QList<Step>, withLater);

    const VerbMemory memory = memoryAfter(withLater);
    // Comparing whole memories relies on VerbMemory's equality; the review count also shows each
    // ignored answer left no trace.
    QCOMPARE(memory, memoryAfter(counted));
    QCOMPARE(memory.reviews, int(counted.size()));
}

void TestSchedule::oneItemPerVerb()
{
    // Lesson 1 and a teacher's lesson both hold "go"; lesson 2 asks "see".
    QList<ReviewAnswer> answers{{kGo, kDay0, true}, {kSee, kDay0, false}, {kGo, kDay0.addDays(2), true}};
    // "Go" is another verb: the test compares the forms exactly.
    answers.append({VerbKey{u"Go"_s, u"went"_s, u"gone"_s}, kDay0.addDays(2), false});

    // Three keys result: kGo, kSee and the capitalised one; kGo's memory equals that of its two
    // answers alone, so the miss on the capitalised key leaves it untouched.
    const auto memories = scheduleVerbs(answers);
    QCOMPARE(int(memories.size()), 3);
    QCOMPARE(memories.value(kGo), memoryAfter({{0, true}, {2, true}}));
    QCOMPARE(memories.value(kSee).reviews, 1);
    QCOMPARE(memories.value(kSee).lastReview, kDay0);
    QVERIFY(!memories.contains(kPut));
}

void TestSchedule::dueVerbsWeakestFirst_data()
{
    QTest::addColumn<int>("verbs");      // verbs reviewed, all due
    QTest::addColumn<int>("notDue");     // more verbs, none of them due yet
    QTest::addColumn<int>("most");
    QTest::addColumn<int>("expected");   // how many the list holds

    // In the first row 60 are due and 10 not, capped at 20, so 20 are listed.
    QTest::addRow("more than 20 due") << 60 << 10 << 20 << 20;
    QTest::addRow("fewer due than the most") << 7 << 30 << 20 << 7;
    QTest::addRow("at most 5") << 30 << 0 << 5 << 5;
    QTest::addRow("none due") << 0 << 12 << 20 << 0;
    QTest::addRow("nothing reviewed yet") << 0 << 0 << 20 << 0;
}

void TestSchedule::dueVerbsWeakestFirst()
{
    QFETCH(int, verbs);
    QFETCH(int, notDue);
    QFETCH(int, most);
    QFETCH(int, expected);

    // Verbs of many strengths (1 to 5 reviews, some of them misses), each
    // moved to a last review that makes it due on `today` or not yet due.
    const QDate today = kDay0.addDays(400);
    QHash<VerbKey, VerbMemory> memories;
    for (int n = 0; n < verbs + notDue; ++n) {
        const VerbKey verb = numberedVerb(n);
        QList<Step> steps;
        int day = 0;
        // Verb n gets n % 5 + 1 answers, each right unless (n + review) % 3 is 0, spaced 1 + (n *
        // 7 + review) % 23 days apart; for n = 7: right on day 0, right on day 4 (1 + 49 % 23),
        // wrong on day 9 (4 + 1 + 50 % 23).
        for (int review = 0; review <= n % 5; ++review) {
            steps.append({day, (n + review) % 3 != 0});
            day += 1 + (n * 7 + review) % 23;
        }
        VerbMemory memory = scheduleVerbs(answersOf(verb, steps)).value(verb);
        const int interval = int(memory.lastReview.daysTo(memory.due));
        // A due verb's last review lies its interval plus n % 11 days back, so its due day is
        // today or earlier; a not-due verb's lies n % interval days back, fewer than its interval,
        // so it falls due after today.
        const int daysAgo = n < verbs ? interval + n % 11 : n % interval;
        memory.lastReview = today.addDays(-daysAgo);
        memory.due = memory.lastReview.addDays(interval);
        QCOMPARE(memory.due <= today, n < verbs);
        memories.insert(verb, memory);
    }

    const QList<VerbKey> due = dueVerbs(memories, today, most);
    QCOMPARE(int(due.size()), expected);
    // The list must run weakest first, so recall on today never drops along it; before starts at
    // 0, below any recall.
    double before = 0;
    for (const VerbKey &verb : due) {
        QVERIFY(memories.value(verb).due <= today);
        const double recall = recallOn(memories.value(verb), today);
        QVERIFY(recall >= before);
        before = recall;
    }
    // None left out is weaker than the last one kept.
    for (auto it = memories.cbegin(); it != memories.cend(); ++it)
        if (it->due <= today && !due.contains(it.key()))
            QVERIFY(recallOn(*it, today) >= before);
    // The same on every call.
    QCOMPARE(dueVerbs(memories, today, most), due);
}

void TestSchedule::recordsAnswersAsReviews()
{
    const auto row = [](int lesson, const QString &at, const VerbForms &stored, const VerbForms &typed, bool correct) {
        AnswerRow answer;
        answer.lesson = lesson;
        answer.answeredAt = at;
        answer.stored = stored;
        answer.typed = typed;
        answer.correct = correct;
        return answer;
    };
    const QList<AnswerRow> rows{
        row(1, u"2026-04-01T23:30:00+09:00"_s, kGo, kGo, true),
        // Past midnight in Japan, though still the 1st in UTC: the learner's next day.
        row(4, u"2026-04-02T00:10:00+09:00"_s, kGo, VerbForms{u"go"_s, u"goed"_s, u"gone"_s}, false),
        row(2, u"not a time"_s, kSee, kSee, true),
    };
    // Three rows give two answers: the row whose time can't be parsed is dropped; the day is taken
    // in the time's own offset, so the 23:30 answer lands on the first day and the 00:10 one on
    // the next.
    const QList<ReviewAnswer> answers = reviewAnswersOf(rows);
    QCOMPARE(int(answers.size()), 2);
    QCOMPARE(answers[0].verb, kGo);
    QCOMPARE(answers[0].day, QDate(2026, 4, 1));
    QCOMPARE(answers[0].right, true);
    QCOMPARE(answers[1].verb, kGo);  // the stored forms, not the typed ones
    QCOMPARE(answers[1].day, QDate(2026, 4, 2));
    QCOMPARE(answers[1].right, false);
}

// What the menu's label says on a day, from the verbs' answers: how many
// are due (all of them, though the review asks 20 at most), or when the next is.
void TestSchedule::todaysReviewOutlook_data()
{
    QTest::addColumn<QList<ReviewAnswer>>("answers");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<int>("dueCount");
    QTest::addColumn<int>("asked");
    QTest::addColumn<QDate>("nextDue");
    QTest::addColumn<QString>("text");

    QTest::newRow("never tested") << QList<ReviewAnswer>{} << kDay0 << 0 << 0 << QDate() << u"今日の復習はありません"_s;
    // Right on day 0: due on day 2; wrong: due on day 1.
    QTest::newRow("nothing due yet") << answersOf(kGo, {{0, true}}) << kDay0.addDays(1) << 0 << 0
                                     << kDay0.addDays(2) << u"今日の復習はありません（次は 4月3日）"_s;
    // kGo, right on days 0 and 2, is next due on day 13; kSee, right on day 1, on day 3; on day 2
    // nothing is due and day 3 is the earlier.
    QTest::newRow("the earliest of several next days")
        << (answersOf(kGo, {{0, true}, {2, true}}) + answersOf(kSee, {{1, true}})) << kDay0.addDays(2) << 0 << 0
        << kDay0.addDays(3) << u"今日の復習はありません（次は 4月4日）"_s;
    // On day 1 only kGo, missed on day 0, is due, and kSee falls due on day 2; nextDue is day 1
    // itself, so a due day that is today or past still counts as the next one.
    QTest::newRow("due on its day") << (answersOf(kGo, {{0, false}}) + answersOf(kSee, {{0, true}}))
                                    << kDay0.addDays(1) << 1 << 1 << kDay0.addDays(1) << u"今日の復習　1語"_s;
    QTest::newRow("overdue counts too") << (answersOf(kGo, {{0, false}}) + answersOf(kSee, {{0, true}}))
                                        << kDay0.addDays(30) << 2 << 2 << kDay0.addDays(1) << u"今日の復習　2語"_s;
    // 27 verbs answered on kDay0, alternately right and wrong, are all due by day 10; all 27 are
    // counted but 20 asked, the default limit of dueVerbs.
    QList<ReviewAnswer> many;
    for (int n = 0; n < 27; ++n)
        many.append({numberedVerb(n), kDay0, n % 2 == 0});
    QTest::newRow("27 due, 20 asked") << many << kDay0.addDays(10) << 27 << 20 << kDay0.addDays(1)
                                      << u"今日の復習　27語"_s;
}

void TestSchedule::todaysReviewOutlook()
{
    QFETCH(QList<ReviewAnswer>, answers);
    QFETCH(QDate, today);
    QFETCH(int, dueCount);
    QFETCH(int, asked);
    QFETCH(QDate, nextDue);
    QFETCH(QString, text);
    const auto memories = scheduleVerbs(answers);
    const ReviewOutlook outlook = reviewOutlook(memories, today);
    QCOMPARE(outlook.dueCount, dueCount);
    QCOMPARE(int(outlook.verbs.size()), asked);
    QCOMPARE(outlook.verbs, dueVerbs(memories, today));
    QCOMPARE(outlook.nextDue, nextDue);
    QCOMPARE(todaysReviewText(outlook), text);
}

void TestSchedule::glossOfAVerbInALesson()
{
    // The gloss is the fourth field of a lesson's Verb; a verb not in the lesson yields an empty
    // string.
    const QList<Verb> lesson{{u"go"_s, u"went"_s, u"gone"_s, u"行く"_s}, {u"see"_s, u"saw"_s, u"seen"_s, u"見る"_s}};
    QCOMPARE(glossIn(lesson, kSee), u"見る"_s);
    QCOMPARE(glossIn(lesson, kPut), QString());
    // The forms must all agree.
    QCOMPARE(glossIn(lesson, VerbKey{u"go"_s, u"went"_s, u"went"_s}), QString());
}

QTEST_GUILESS_MAIN(TestSchedule)
#include "test_schedule.moc"
