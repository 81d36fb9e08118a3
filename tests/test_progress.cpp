// The progress window "学習の記録": its rules by tables (the calendar's
// days and shades, the streak, where the scores go, the verb rows), then the
// window on a known record book, read through its widgets and accessible
// names, opened from the real menu through the window switcher, and its CSV
// button.
#include "core/safe_write.h"
#include "lesson/lesson_writer.h"
#include "lessontool/records_command.h"
#include "records/records.h"
#include "schedule/schedule.h"
#include "windows/application.h"
#include "windows/menu_window.h"
#include "windows/progress_data.h"
#include "windows/progress_window.h"
#include "windows/window_switcher.h"

#include "testsupport.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using testsupport::click;
using testsupport::control;

using DayCounts = QMap<QDate, int>;

namespace {

// Lesson 5 of the tests: "take" is never answered.
const QList<Verb> kLesson = {
    {u"go"_s, u"went"_s, u"gone"_s, u"行く"_s},
    {u"come"_s, u"came"_s, u"come"_s, u"来る"_s},
    {u"make"_s, u"made"_s, u"made"_s, u"～を作る"_s},
    {u"take"_s, u"took"_s, u"taken"_s, u"～を取る"_s},
};
// Matches Data/fv5.dat, which init() writes, and the chooser's "レッスン5"; no other lesson has a
// file.
constexpr int kLessonNumber = 5;

// A Wednesday.
const QDate kToday(2026, 3, 11);

// Keys each count by kToday minus the days ago, so a negative value gives a day after today; with
// a repeated day, QMap::insert keeps the later count.
QMap<QDate, int> days(std::initializer_list<std::pair<int, int>> daysAgoAndAnswers)
{
    QMap<QDate, int> counts;
    for (const auto &[ago, answers] : daysAgoAndAnswers)
        counts.insert(kToday.addDays(-ago), answers);
    return counts;
}

// Records a test of lesson 5 on `day` answering the first three verbs, those
// in `wrong` wrong, that evening: the records' clock is set to it meanwhile,
// so that the records date the run and its answers, and keep each verb's
// memory, as on that day.
void recordTest(RecordBook &book, QDate day, const QStringList &wrong, int score,
                RunKind kind = RunKind::WholeLesson)
{
    // The old value and whether it was set at all are both kept, so that an unset variable is
    // unset again afterwards rather than left set to an empty value.
    const QByteArray clock = qgetenv(kTestNowVariable);
    const bool clockWasSet = qEnvironmentVariableIsSet(kTestNowVariable);
    // Every run is stamped 19:30 on its day, which is why answersPerDay puts it on that date and
    // endedAt reads 19:30.
    qputenv(kTestNowVariable, QDateTime(day, QTime(19, 30)).toString(Qt::ISODate).toLatin1());
    // startRun gives 0 when it fails; recorded then starts false and no answer is written.
    const qint64 run = book.startRun(kLessonNumber, lessonDigest(kLesson), kind);
    int correct = 0;
    bool recorded = run != 0;
    // Only the first three verbs are asked, so "take" never gets an answer; the loop also stops at
    // the first failed recordAnswer.
    for (int i = 0; i < 3 && recorded; ++i) {
        const VerbForms stored = formsOf(kLesson[i]);
        // A verb is wrong when its present form is listed in `wrong`.
        const bool right = !wrong.contains(stored.present);
        correct += right;
        // A wrong answer is stored as the present form with both past forms empty.
        recorded = book.recordAnswer(run, stored, right ? stored : VerbForms{stored.present, {}, {}}, right);
    }
    // The score is passed as given and not worked out from `correct`: for example 33 for one right
    // out of three.
    recorded = recorded && book.finishRun(run, 3, correct, score);
    // The clock is put back before the QVERIFY, because a failing QVERIFY returns at once and
    // would leave the clock set for later tests.
    if (clockWasSet)
        qputenv(kTestNowVariable, clock);
    else
        qunsetenv(kTestNowVariable);
    // In a helper, a failing QVERIFY marks the test failed but returns only from this function;
    // the caller goes on.
    QVERIFY(recorded);
}

// The form the verb table uses for due dates, for example 2026/03/11.
QString shownDate(QDate day)
{
    return day.toString(u"yyyy/MM/dd"_s);
}

} // namespace

// init() gives each test a fresh program folder and an empty record book; cleanup() drops both.
class ProgressTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<testsupport::ProgramUnderTest> program;
    // Opened on RecordBook::defaultPath(), which init() has just emptied.
    std::unique_ptr<RecordBook> book;

    // Four days of tests of lesson 5: a week ago, the day before yesterday,
    // yesterday and today, and a re-drill of the missed verbs yesterday.
    void fillBook()
    {
        // After fillBook: 3 answers a week ago, 3 two days ago, 6 yesterday (two runs) and 3
        // today, 15 in all; four whole-lesson runs scoring 33, 67, 100, 100.
        recordTest(*book, kToday.addDays(-7), {u"go"_s, u"make"_s}, 33);
        recordTest(*book, kToday.addDays(-2), {u"make"_s}, 67);
        recordTest(*book, kToday.addDays(-1), {}, 100);
        // The re-drill counts towards yesterday's answers and the verb marks, but not as a
        // whole-lesson run.
        recordTest(*book, kToday.addDays(-1), {u"go"_s}, 67, RunKind::MissedVerbs);
        recordTest(*book, kToday, {}, 100);
    }

    // A switch deletes the old window; the QPointer becomes null once that is done. After five
    // seconds qFatal stops the whole run, since later steps would otherwise act on a window that
    // no longer exists.
    static QWidget *waitForSwitch(WindowSwitcher &switcher, QPointer<QWidget> old)
    {
        if (!QTest::qWaitFor([&] { return old.isNull(); }, 5000))
            qFatal("the window was not replaced");
        return switcher.currentWindow();
    }

    static QString cell(const ProgressWindow &window, int row, int column)
    {
        const QTableWidgetItem *item = control<QTableWidget>(&window, u"verbTable"_s)->item(row, column);
        // "(none)" for a missing item, so a comparison fails with a readable value instead of
        // dereferencing null.
        return item ? item->text() : u"(none)"_s;
    }

private slots:
    void initTestCase() { setUpApplication(*qApp); }

    void init()
    {
        program = std::make_unique<testsupport::ProgramUnderTest>();
        testsupport::writeFile(program->filePath(u"Data/fv5.dat"_s),
                               testsupport::lessonFileBytes(plainLessonText(kLesson)));
        // The test's data folder (ctest gives it one of its own) starts
        // without records, whatever an earlier run or build left there.
        const QString path = RecordBook::defaultPath();
        // The path must lie under XDG_DATA_HOME, and that variable must be set, before the folder
        // is removed, so the removal stays inside the test's own data folder.
        QVERIFY(path.startsWith(qEnvironmentVariable("XDG_DATA_HOME")) && qEnvironmentVariableIsSet("XDG_DATA_HOME"));
        QDir(QFileInfo(path).path()).removeRecursively();
        book = std::make_unique<RecordBook>(path);
        // isOn() tells that the book was opened and can be used.
        QVERIFY(book->isOn());
    }

    void cleanup()
    {
        // The book is dropped first, then the program folder, the reverse of the order init()
        // makes them.
        book.reset();
        program.reset();
    }

    // ---- the rules ----------------------------------------------------------

    void shadeLevels_data()
    {
        QTest::addColumn<int>("answers");
        QTest::addColumn<int>("level");
        // The boundaries: 0 gives 0, 1 to 9 give 1, 10 to 19 give 2, 20 to 39 give 3, 40 gives 4,
        // and a thousand reaches the top level, kShadeLevels.
        QTest::newRow("none") << 0 << 0;
        QTest::newRow("one") << 1 << 1;
        QTest::newRow("nine") << 9 << 1;
        QTest::newRow("ten") << 10 << 2;
        QTest::newRow("a lesson of twenty") << 20 << 3;
        QTest::newRow("thirty-nine") << 39 << 3;
        QTest::newRow("two lessons") << 40 << 4;
        QTest::newRow("a thousand") << 1000 << kShadeLevels;
    }
    void shadeLevels()
    {
        QFETCH(int, answers);
        QFETCH(int, level);
        QCOMPARE(shadeLevel(answers), level);
    }

    void streaks_data()
    {
        QTest::addColumn<DayCounts>("counts");
        QTest::addColumn<int>("streak");
        QTest::newRow("empty book") << QMap<QDate, int>() << 0;
        QTest::newRow("today only") << days({{0, 3}}) << 1;
        // With nothing answered today, the streak counts back from yesterday: 1, 2 and 3 days ago
        // make 3.
        QTest::newRow("today unanswered, up to yesterday") << days({{1, 3}, {2, 5}, {3, 1}}) << 3;
        QTest::newRow("today and the three days before") << days({{0, 2}, {1, 3}, {2, 5}, {3, 1}}) << 4;
        // 0 and 1 days ago count; 2 days ago is missing, so 3 and 4 are not reached and the streak
        // is 2.
        QTest::newRow("a gap ends it") << days({{0, 2}, {1, 3}, {3, 5}, {4, 1}}) << 2;
        QTest::newRow("nothing today or yesterday") << days({{2, 20}, {3, 20}}) << 0;
        // A day present with 0 answers breaks the streak like a missing day.
        QTest::newRow("a day of zero answers is a gap") << days({{0, 2}, {1, 0}, {2, 4}}) << 1;
        // Tomorrow's 4 answers are ignored, and yesterday alone counts 1 because today is missing.
        QTest::newRow("a day after today counts for nothing") << days({{-1, 4}, {1, 2}}) << 1;
        // Days 0 to 11 ago run from 2026-02-28 to 2026-03-11, across the end of February, listed
        // out of order: 12 days.
        QTest::newRow("across a month") << days({{10, 1}, {11, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1},
                                                {6, 1}, {7, 1}, {8, 1}, {9, 1}, {0, 1}})
                                        << 12;
    }
    void streaks()
    {
        QFETCH(DayCounts, counts);
        QFETCH(int, streak);
        QCOMPARE(currentStreak(counts, kToday), streak);
    }

    void streakReads() { QCOMPARE(streakText(5), u"連続 5日"_s); }

    void calendarColumnsAreWeeks_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QDate>("firstSunday");
        // Wednesday 2026-03-11 is in the week of Sunday 03-08; 2025-11-23 is 105 days, 15 weeks,
        // before that, so today's week is the sixteenth column.
        QTest::newRow("a Wednesday") << kToday << QDate(2025, 11, 23);
        QTest::newRow("the Sunday before") << QDate(2026, 3, 8) << QDate(2025, 11, 23);
        QTest::newRow("the Saturday after") << QDate(2026, 3, 14) << QDate(2025, 11, 23);
        // A Sunday begins a new week, so the first column moves on by seven days.
        QTest::newRow("the next Sunday") << QDate(2026, 3, 15) << QDate(2025, 11, 30);
        // Thursday 2026-01-01 is in the week of Sunday 2025-12-28; 105 days earlier is 2025-09-14.
        QTest::newRow("across a new year") << QDate(2026, 1, 1) << QDate(2025, 9, 14);
    }
    void calendarColumnsAreWeeks()
    {
        QFETCH(QDate, today);
        QFETCH(QDate, firstSunday);
        QCOMPARE(calendarFirstDay(today), firstSunday);
        // QDate counts Monday as 1, so 7 is Sunday and 6 is Saturday.
        QCOMPARE(firstSunday.dayOfWeek(), 7);
        // 5 answers today and 25 yesterday, to check the counts and shades of two cells.
        const QList<CalendarDay> cells = calendarDays(days({{0, 5}, {1, 25}}), today);
        QCOMPARE(cells.size(), kCalendarWeeks * 7);
        QCOMPARE(cells.first().day, firstSunday);
        // The last column is today's week, Sunday to Saturday.
        QCOMPARE(cells.last().day, firstSunday.addDays(kCalendarWeeks * 7 - 1));
        QCOMPARE(cells.last().day.dayOfWeek(), 6);
        for (const CalendarDay &cell : cells) {
            // Each day after today is marked future; today itself is not.
            QCOMPARE(cell.future, cell.day > today);
            QCOMPARE(cell.level, shadeLevel(cell.answers));
        }
        // Cells run day by day from the first Sunday, so a day's index is its distance from that
        // Sunday.
        const auto at = [&](QDate day) { return cells[int(firstSunday.daysTo(day))]; };
        if (today == kToday) {
            // The fields are day, answers, level and future: 5 answers shade to level 1, and 25 to
            // level 3.
            QCOMPARE(at(kToday), (CalendarDay{kToday, 5, 1, false}));
            QCOMPARE(at(kToday.addDays(-1)), (CalendarDay{kToday.addDays(-1), 25, 3, false}));
        }
    }

    // 20 answers and level 3 read as the date with its weekday (Wednesday) and the count.
    void dayReadsAloud() { QCOMPARE(calendarDayText({kToday, 20, 3, false}), u"2026/03/11（水）：20問"_s); }

    void scorePointsInThePlot_data()
    {
        QTest::addColumn<QList<int>>("scores");
        QTest::addColumn<QList<QPointF>>("points");
        // A plot 100 wide and 50 high whose top-left corner is (10, 20).
        QTest::newRow("none") << QList<int>() << QList<QPointF>();
        // A single run sits at the middle of the width; the height maps 100 to the top at 20 and 0
        // to the bottom at 70, so 50 gives 45.
        QTest::newRow("one run in the middle") << QList<int>{50} << QList<QPointF>{{60, 45}};
        QTest::newRow("two runs at the edges") << QList<int>{0, 100} << QList<QPointF>{{10, 70}, {110, 20}};
        // Five runs spread 25 apart from 10 to 110; a score of 33 gives 70 − 0.33 × 50 = 53.5.
        QTest::newRow("in run order") << QList<int>{33, 67, 100, 40, 90}
                                      << QList<QPointF>{{10, 53.5}, {35, 36.5}, {60, 20}, {85, 50}, {110, 25}};
        // Scores are clamped to 0 to 100: −5 plots as 0 at the bottom, 130 as 100 at the top.
        QTest::newRow("outside 0 to 100 kept inside")
            << QList<int>{-5, 130} << QList<QPointF>{{10, 70}, {110, 20}};
    }
    void scorePointsInThePlot()
    {
        QFETCH(QList<int>, scores);
        QFETCH(QList<QPointF>, points);
        QCOMPARE(scorePoints(scores, QRectF(10, 20, 100, 50)), points);
    }

    void runsReadAloud()
    {
        // The run index counts from zero, so index 0 reads 1回目; with an empty end time the date is
        // left out.
        QCOMPARE(runText(0, {isoLocalTime(QDateTime(kToday, QTime(9, 0))), 67}), u"1回目 2026/03/11 67点"_s);
        QCOMPARE(runText(2, {QString(), 100}), u"3回目 100点"_s);
    }

    void verbRows()
    {
        // "go" is answered wrong, right, right in that order, giving ×〇〇; "make" once right.
        const QList<LessonAnswer> answers = {
            {formsOf(kLesson[0]), false, {}}, {formsOf(kLesson[2]), true, {}},
            {formsOf(kLesson[0]), true, {}},  {formsOf(kLesson[0]), true, {}},
            // Another lesson's verb is no row.
            {{u"see"_s, u"saw"_s, u"seen"_s}, true, {}},
        };
        QHash<VerbKey, VerbMemory> memories;
        // "go" is reviewed wrong three days ago and right two days ago, so it is due later and not
        // fully recalled today.
        memories.insert(formsOf(kLesson[0]), reviewed(reviewed(std::nullopt, kToday.addDays(-3), false),
                                                      kToday.addDays(-2), true));
        memories.insert(formsOf(kLesson[2]), reviewed(std::nullopt, kToday, true));

        const QList<VerbProgress> rows = verbProgressRows(kLesson, answers, memories, kToday);

        // One row per verb of the lesson, in lesson order, whatever answers exist.
        QCOMPARE(rows.size(), kLesson.size());
        const VerbMemory go = memories.value(formsOf(kLesson[0]));
        // The row holds the forms, the meaning, the marks oldest first, the due date and the
        // recall rounded to a whole percent.
        QCOMPARE(rows[0], (VerbProgress{formsOf(kLesson[0]), u"行く"_s, u"×〇〇"_s, shownDate(go.due),
                                        u"%1%"_s.arg(qRound(100 * recallOn(go, kToday)))}));
        QVERIFY(recallOn(go, kToday) < 1.0);
        // Never tested: every value a dash.
        QCOMPARE(rows[1], (VerbProgress{formsOf(kLesson[1]), u"来る"_s, u"—"_s, u"—"_s, u"—"_s}));
        // Reviewed today: all of it recalled.
        QCOMPARE(rows[2].marks, u"〇"_s);
        QCOMPARE(rows[2].recall, u"100%"_s);
        // Reviewed today, "make" falls due after today.
        QVERIFY(memories.value(formsOf(kLesson[2])).due > kToday);
        // "take" has neither answers nor a memory.
        QCOMPARE(rows[3].marks, u"—"_s);
    }

    // ---- the records it reads -------------------------------------------------

    void recordsReadForTheWindow()
    {
        // Before any run, the range has no days and no lesson counts as last tested.
        QCOMPARE(book->answersPerDay(kToday.addDays(-30), kToday), (QMap<QDate, int>()));
        QCOMPARE(book->lastTestedLesson(), std::nullopt);
        fillBook();
        QCOMPARE(book->answersPerDay(kToday.addDays(-30), kToday),
                 days({{7, 3}, {2, 3}, {1, 6}, {0, 3}}));
        // The range's ends are included.
        QCOMPARE(book->answersPerDay(kToday.addDays(-2), kToday.addDays(-1)), days({{2, 3}, {1, 6}}));
        // Runs are found by lesson number and content digest together; another digest finds none.
        const QList<LessonRun> runs = book->wholeLessonRuns(kLessonNumber, lessonDigest(kLesson));
        QCOMPARE(runs.size(), 4);  // the re-drill is not a whole-lesson run
        QCOMPARE(runs[0].score, 33);
        QCOMPARE(runs[1].score, 67);
        // The last run is today's, ended at 19:30 local time as set in recordTest.
        QCOMPARE(runs[3].endedAt, isoLocalTime(QDateTime(kToday, QTime(19, 30))));
        QVERIFY(book->wholeLessonRuns(kLessonNumber, u"another content"_s).isEmpty());
        const QList<LessonAnswer> answers = book->lessonAnswers(kLessonNumber, lessonDigest(kLesson));
        // Five runs of three answers make 15, the re-drill's included; the first is "go", wrong a
        // week ago.
        QCOMPARE(answers.size(), 15);
        QCOMPARE(answers[0], (LessonAnswer{formsOf(kLesson[0]), false, isoLocalTime(QDateTime(kToday.addDays(-7), QTime(19, 30)))}));
        QVERIFY(book->lessonAnswers(1, lessonDigest(kLesson)).isEmpty());
        QCOMPARE(book->lastTestedLesson(), std::optional<int>(kLessonNumber));
        QVERIFY(book->isOn());
    }

    // ---- the window -------------------------------------------------------------

    void windowShowsTheRecords()
    {
        fillBook();
        // The supplied function fixes "today", so the streak and calendar do not depend on the
        // real date.
        ProgressWindow window(book.get(), kLessonNumber, [] { return kToday; });
        window.show();
        QCOMPARE(window.windowTitle(), u"学習の記録"_s);
        QCOMPARE(window.lesson(), kLessonNumber);

        // Today, yesterday and two days ago have answers; the day before is empty, so the run a
        // week ago is not counted.
        QCOMPARE(control<QLabel>(&window, u"streak"_s)->text(), u"連続 3日"_s);
        QCOMPARE(control<QLabel>(&window, u"streak"_s)->accessibleName(), u"連続 3日"_s);

        auto *calendar = control<AnswerCalendar>(&window, u"answerCalendar"_s);
        QCOMPARE(calendar->accessibleName(), u"毎日の答えの数（16週間）：4日で 15問"_s);
        QCOMPARE(calendar->chosenDay(), kToday);
        QCOMPARE(calendar->accessibleDescription(), u"2026/03/11（水）：3問"_s);
        // By keyboard: up a day, left a week; never into the future.
        calendar->setFocus();
        // Up goes a day back, to yesterday's 6; Left a week back, to 03-03 with 0.
        QTest::keyClick(calendar, Qt::Key_Up);
        QCOMPARE(calendar->accessibleDescription(), u"2026/03/10（火）：6問"_s);
        QTest::keyClick(calendar, Qt::Key_Left);
        QCOMPARE(calendar->accessibleDescription(), u"2026/03/03（火）：0問"_s);
        // The first Right goes from 03-03 to 03-10; a second would reach 03-17, after today, so
        // the day stays at 03-10.
        QTest::keyClick(calendar, Qt::Key_Right);
        QTest::keyClick(calendar, Qt::Key_Right);
        QCOMPARE(calendar->chosenDay(), kToday.addDays(-1));
        // Down reaches today, and a second Down would go past it, so the choice stays on today.
        QTest::keyClick(calendar, Qt::Key_Down);
        QTest::keyClick(calendar, Qt::Key_Down);
        QCOMPARE(calendar->chosenDay(), kToday);

        auto *scores = control<ScoreChart>(&window, u"scoreChart"_s);
        // The name lists the scores in run order; the description starts at the latest run.
        QCOMPARE(scores->accessibleName(), u"テストの点数（4回）：33点、67点、100点、100点"_s);
        QCOMPARE(scores->accessibleDescription(), u"4回目 2026/03/11 100点"_s);
        scores->setFocus();
        // Three Lefts reach the first run; the fourth has nowhere to go and stays there.
        QTest::keyClick(scores, Qt::Key_Left);
        QTest::keyClick(scores, Qt::Key_Left);
        QTest::keyClick(scores, Qt::Key_Left);
        QTest::keyClick(scores, Qt::Key_Left);
        QCOMPARE(scores->accessibleDescription(), u"1回目 2026/03/04 33点"_s);

        // The verbs: the answers in order (the re-drill's among them), the
        // schedule over every answer.
        const QHash<VerbKey, VerbMemory> memories = scheduleVerbs(reviewAnswersOf(book->allAnswers()));
        auto *table = control<QTableWidget>(&window, u"verbTable"_s);
        QCOMPARE(table->rowCount(), 4);
        // "go": wrong a week ago, right two days ago and yesterday, wrong in the re-drill, right
        // today; reviewed today, it shows 100%.
        const QStringList go = {u"go"_s, u"went"_s, u"gone"_s, u"行く"_s, u"×〇〇×〇"_s,
                                shownDate(memories.value(formsOf(kLesson[0])).due), u"100%"_s};
        for (int column = 0; column < go.size(); ++column)
            QCOMPARE(cell(window, 0, column), go[column]);
        // "make": wrong a week ago and two days ago, right in yesterday's two runs and today.
        QCOMPARE(cell(window, 2, 4), u"××〇〇〇"_s);
        QVERIFY(memories.value(formsOf(kLesson[0])).due > kToday);
        // For screen readers the marks cell adds a label saying they are listed oldest first.
        QCOMPARE(table->item(0, 4)->data(Qt::AccessibleTextRole).toString(), u"答え（古い順）：×〇〇×〇"_s);
        for (int column = 4; column < 7; ++column)
            QCOMPARE(cell(window, 3, column), u"—"_s);

        // Another lesson from the chooser, by keyboard: lesson 6 has no file here.
        auto *chooser = control<QComboBox>(&window, u"lessonChooser"_s);
        QCOMPARE(chooser->currentText(), u"レッスン5"_s);
        // The chooser lists six lessons; one Down moves to lesson 6, which has no file here and so
        // shows no rows and no scores.
        QCOMPARE(chooser->count(), 6);
        chooser->setFocus();
        QTest::keyClick(chooser, Qt::Key_Down);
        QCOMPARE(window.lesson(), 6);
        QCOMPARE(table->rowCount(), 0);
        QCOMPARE(scores->accessibleName(), u"テストの点数：まだありません"_s);
        QTest::keyClick(chooser, Qt::Key_Up);
        QCOMPARE(window.lesson(), kLessonNumber);
        QCOMPARE(table->rowCount(), 4);
        // The streak and the calendar are the learner's, not the lesson's.
        QCOMPARE(control<QLabel>(&window, u"streak"_s)->text(), u"連続 3日"_s);
    }

    void emptyBookShowsNothingYet()
    {
        ProgressWindow window(book.get(), kLessonNumber, [] { return kToday; });
        // Without records the streak is 0 and the chart says there are no scores yet.
        QCOMPARE(control<QLabel>(&window, u"streak"_s)->text(), u"連続 0日"_s);
        QCOMPARE(control<AnswerCalendar>(&window, u"answerCalendar"_s)->accessibleName(),
                 u"毎日の答えの数（16週間）：0日で 0問"_s);
        QCOMPARE(control<ScoreChart>(&window, u"scoreChart"_s)->accessibleName(), u"テストの点数：まだありません"_s);
        // The rows still come from the lesson file, with a dash as recall.
        for (int row = 0; row < 4; ++row)
            QCOMPARE(cell(window, row, 6), u"—"_s);
    }

    // Every part is reached with Tab, in order.
    void keyboardReachesEveryPart()
    {
        ProgressWindow window(book.get(), kLessonNumber, [] { return kToday; });
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // The chooser takes focus when the window opens; QTRY_COMPARE waits for that.
        QTRY_COMPARE(QApplication::focusWidget(), control(&window, u"lessonChooser"_s));
        // After the CSV button and 戻る, Tab comes back round to the chooser.
        const QStringList order = {u"answerCalendar"_s, u"scoreChart"_s, u"verbTable"_s, u"saveCsv"_s,
                                   u"backToMenu"_s, u"lessonChooser"_s};
        for (const QString &name : order) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget()->objectName(), name);
        }
    }

    // ---- from the menu, through the window switcher ---------------------------

    void openedFromTheMenu()
    {
        fillBook();
        WindowSwitcher switcher(book.get());
        QSignalSpy ended(&switcher, &WindowSwitcher::ended);
        switcher.showMenu();
        QPointer<QWidget> menu = switcher.currentWindow();
        // The label named Record(4) opens lesson 5, as checked after the click below.
        auto *record = control<QLabel>(menu, u"Record(4)"_s);
        auto *link = control<QLabel>(menu, u"progressLink"_s);
        QVERIFY(record->isVisible());
        QVERIFY(link->isVisible());
        QCOMPARE(link->text(), u"学習の記録"_s);
        // The link's place on the menu is checked in pixels.
        QCOMPARE(link->geometry(), QRect(416, 368, 126, 23));
        QCOMPARE(record->focusPolicy(), Qt::TabFocus);
        QCOMPARE(link->focusPolicy(), Qt::TabFocus);
        // A lesson without a record has no label to reach.
        QCOMPARE(control(menu, u"Record(0)"_s)->focusPolicy(), Qt::NoFocus);
        QVERIFY(!control(menu, u"Record(0)"_s)->isVisible());
        // Tab goes from the last lesson label through today's review to the
        // record shown, then the link.
        QWidget *lastLesson = control(menu, u"Label2(5)"_s);
        QWidget *review = control(menu, u"todaysReview"_s);
        // The menu must be the active window before focus moves and key presses reach it.
        QVERIFY(QTest::qWaitForWindowActive(menu));
        lastLesson->setFocus(Qt::TabFocusReason);
        QTest::keyClick(lastLesson, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), review);
        QTest::keyClick(review, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), record);
        QTest::keyClick(record, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), link);

        // A lesson's record opens the window on that lesson.
        click(menu, u"Record(4)"_s);
        auto *progress = qobject_cast<ProgressWindow *>(waitForSwitch(switcher, menu));
        QVERIFY(progress);
        QCOMPARE(progress->lesson(), kLessonNumber);
        // The menu is gone once the progress window shows, so one main window is open.
        QCOMPARE(testsupport::openMainWindows(), 1);

        // 戻る brings a new menu.
        QPointer<QWidget> open = progress;
        click(progress, u"backToMenu"_s);
        // A new menu object replaces the progress window; the old one's QPointer is null.
        menu = qobject_cast<FileDlg1 *>(waitForSwitch(switcher, open));
        QVERIFY(menu);

        // The link opens the lesson tested last, from the keyboard too.
        link = control<QLabel>(menu, u"progressLink"_s);
        link->setFocus(Qt::TabFocusReason);
        // Return on the focused link opens the window like a click.
        QTest::keyClick(link, Qt::Key_Return);
        progress = qobject_cast<ProgressWindow *>(waitForSwitch(switcher, menu));
        QVERIFY(progress);
        QCOMPARE(progress->lesson(), kLessonNumber);

        // 終了 ends the program, as in the drills.
        progress->findChild<QAction *>(u"End"_s)->trigger();
        // The ended signal may already have come; otherwise wait up to five seconds for it.
        QVERIFY(ended.size() == 1 || ended.wait(5000));
        QVERIFY(!switcher.currentWindow());
    }

    void linkOpensLessonOneBeforeAnyTest()
    {
        WindowSwitcher switcher(book.get());
        switcher.showMenu();
        QPointer<QWidget> menu = switcher.currentWindow();
        QVERIFY(control(menu, u"progressLink"_s)->isVisible());
        click(menu, u"progressLink"_s);
        auto *progress = qobject_cast<ProgressWindow *>(waitForSwitch(switcher, menu));
        QVERIFY(progress);
        // With no test recorded, the link opens lesson 1.
        QCOMPARE(progress->lesson(), 1);
    }

    void linkHiddenWithoutRecordsAndOnTheLevels()
    {
        {
            // A menu made without a book hides the link and takes it out of the Tab order.
            FileDlg1 menu;
            menu.show();
            QVERIFY(!control(&menu, u"progressLink"_s)->isVisible());
            QCOMPARE(control(&menu, u"progressLink"_s)->focusPolicy(), Qt::NoFocus);
        }
        {
            // A folder where the records file should be: the book is off.
            const QString asFolder = program->besideProgram(u"records-folder"_s);
            QVERIFY(QDir().mkpath(asFolder));
            // A directory at the records path leaves the book off, and the menu shows RecordsOff
            // instead of the link.
            RecordBook folder(asFolder);
            QVERIFY(!folder.isOn());
            FileDlg1 menu(&folder);
            menu.show();
            QVERIFY(control(&menu, u"RecordsOff"_s)->isVisible());
            QVERIFY(!control(&menu, u"progressLink"_s)->isVisible());
        }
        FileDlg1 menu(book.get());
        menu.show();
        QVERIFY(control(&menu, u"progressLink"_s)->isVisible());
        // Label2(4) opens the level choice screen, which hides the link; Command1 leads back and
        // shows it again.
        click(&menu, u"Label2(4)"_s);
        QCOMPARE(menu.screen(), FileDlg1::Screen::LevelChoice);
        QVERIFY(!control(&menu, u"progressLink"_s)->isVisible());
        click(&menu, u"Command1"_s);
        QVERIFY(control(&menu, u"progressLink"_s)->isVisible());
    }

    // ---- the CSV button -----------------------------------------------------------

    void csvButtonWritesTheExport()
    {
        fillBook();
        ProgressWindow window(book.get(), kLessonNumber, [] { return kToday; });
        QTemporaryDir folder;
        const QString path = folder.filePath(u"mine.csv"_s);
        QString offered;
        // The chooser stands in for the save dialog: it keeps the suggested name and returns
        // `path`.
        window.setSavePathChooser([&](QWidget *, const QString &suggested) {
            offered = suggested;
            return path;
        });
        click(&window, u"saveCsv"_s);
        QVERIFY(offered.endsWith(u"/records.csv"_s));
        QFile written(path);
        QVERIFY(written.open(QIODevice::ReadOnly));
        // The file must match answersCsv over every answer, with the records' own date as now.
        QCOMPARE(written.readAll(), answersCsv(book->allAnswers(), QString(), recordsNow().date()));
        QCOMPARE(program->messages().size(), 1);
        // One message with the answer count, 15, and the saved path on the next line.
        QCOMPARE(program->messages().takeLast(), u"15問の答えを保存しました。\n"_s + path);

        // Cancelled: nothing written, nothing said.
        window.setSavePathChooser([](QWidget *, const QString &) { return QString(); });
        click(&window, u"saveCsv"_s);
        QVERIFY(program->messages().isEmpty());
    }

    void csvButtonRefusesTheRecordsFile_data()
    {
        QTest::addColumn<QString>("suffix");
        QTest::newRow("the database") << QString();
        // The records database file itself, and its journal with the "-wal" suffix beside it.
        QTest::newRow("its journal") << u"-wal"_s;
    }
    void csvButtonRefusesTheRecordsFile()
    {
        QFETCH(QString, suffix);
        fillBook();
        const QString path = book->path() + suffix;
        // The file's identity before and after the click shows it was left untouched.
        const std::optional<FileIdentity> before = fileIdentity(path);
        QVERIFY(before);
        ProgressWindow window(book.get(), kLessonNumber, [] { return kToday; });
        window.setSavePathChooser([&](QWidget *, const QString &) { return path; });
        click(&window, u"saveCsv"_s);
        QCOMPARE(program->messages().size(), 1);
        QCOMPARE(program->messages().takeLast(), u"記録のファイルそのものには保存できません。別の名前を選んでください。"_s);
        QCOMPARE(fileIdentity(path), before);
        QVERIFY(book->isOn());
        QCOMPARE(book->allAnswers().size(), 15);
        // A new book opened on the same file still reads all 15 answers.
        QCOMPARE(RecordBook(book->path()).allAnswers().size(), 15);
    }

    void csvProblemsInJapanese()
    {
        fillBook();
        ProgressWindow window(book.get(), kLessonNumber, [] { return kToday; });
        QTemporaryDir folder;
        // A folder in the file's place.
        const QString path = folder.filePath(u"a folder.csv"_s);
        // A directory where the CSV should go makes the write fail.
        QVERIFY(QDir().mkpath(path));
        window.setSavePathChooser([&](QWidget *, const QString &) { return path; });
        click(&window, u"saveCsv"_s);
        QCOMPARE(program->messages().size(), 1);
        const QString message = program->messages().takeLast();
        // The message begins with the Japanese failure line and the path; what follows is not
        // checked.
        QVERIFY2(message.startsWith(u"CSVを保存できませんでした。\n"_s + path), qPrintable(message));
        // The failed save leaves the directory in place.
        QVERIFY(QFileInfo(path).isDir());
    }
};

QTEST_MAIN(ProgressTest)
#include "test_progress.moc"
