// Today's review through the real menu and test window: the label under the
// lessons in each of its states, the lesson it loads, and a test over it that
// moves the schedule and the missed verbs of the lessons its verbs came from.
// The days are set through the records' clock (FUKISOKU_TEST_NOW).
#include "core/shared_state.h"
#include "lesson/lesson_writer.h"
#include "records/records.h"
#include "schedule/schedule.h"
#include "windows/application.h"
#include "windows/clickable_label.h"
#include "windows/menu_window.h"
#include "windows/ttest_window.h"
#include "windows/window_switcher.h"

#include "testsupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;
using testsupport::click;
using testsupport::control;

namespace {

// Lesson 1: twenty verbs made up for the test; lesson 2: three real ones.
QList<Verb> lessonOne()
{
    static const QString kana = u"あいうえおかきくけこさしすせそたちつてと"_s;
    QList<Verb> verbs;
    for (int n = 0; n < 20; ++n) {
        const QString stem = u"w"_s + QChar(u'a' + n / 5) + QChar(u'a' + n % 5);
        verbs.append({stem, stem + u"ed"_s, stem + u"en"_s, u"意味"_s + kana[n]});
    }
    return verbs;
}

const QList<Verb> kLessonTwo = {
    {u"go"_s, u"went"_s, u"gone"_s, u"行く"_s},
    {u"come"_s, u"came"_s, u"come"_s, u"来る"_s},
    {u"make"_s, u"made"_s, u"made"_s, u"～を作る"_s},
};

void setDay(QDate day)
{
    qputenv(kTestNowVariable, (day.toString(Qt::ISODate) + u"T10:00:00"_s).toLatin1());
}

// A whole-lesson run on the records' day, answering wrong the verbs whose
// present form is in `wrong`; each answer with `glossOf` its verb's meaning.
void recordRun(RecordBook &book, int lesson, const QList<Verb> &verbs, const QStringList &wrong,
               const std::function<QString(const Verb &)> &glossOf = [](const Verb &verb) { return verb[Gloss]; })
{
    const qint64 run = book.startRun(lesson, lessonDigest(verbs), RunKind::WholeLesson);
    QVERIFY(run != 0);
    for (const Verb &verb : verbs) {
        const bool right = !wrong.contains(verb[Present]);
        QVERIFY(book.recordAnswer(run, formsOf(verb), right ? formsOf(verb) : VerbForms{}, right, glossOf(verb)));
    }
}

QList<Verb> wordTable()
{
    QList<Verb> verbs;
    for (int row = 1; row <= WordCount; ++row)
        verbs.append({WordTable(Present, row), WordTable(Past, row), WordTable(Participle, row), WordTable(Gloss, row)});
    return verbs;
}

// What a test sets up in the records before the menu opens; null: no book.
using Prepare = std::function<void(RecordBook &book)>;

} // namespace

Q_DECLARE_METATYPE(Prepare)

class TodaysReviewTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<testsupport::ProgramUnderTest> program;
    QString recordsPath;

    static FileDlg1 *menuOf(WindowSwitcher &switcher)
    {
        auto *menu = qobject_cast<FileDlg1 *>(switcher.currentWindow());
        if (!menu)
            qFatal("the menu is not open");
        return menu;
    }
    static QWidget *waitForSwitch(WindowSwitcher &switcher, QPointer<QWidget> old)
    {
        if (!QTest::qWaitFor([&] { return old.isNull(); }, 5000))
            qFatal("the window was not replaced");
        return switcher.currentWindow();
    }

    // The test on the loaded verbs from the level choice, wrong for the verbs
    // whose present form is in `wrong`; back to the menu.
    void takeTest(WindowSwitcher &switcher, const QStringList &wrong)
    {
        QPointer<QWidget> menu = switcher.currentWindow();
        click(menu, u"Command2(2)"_s);
        auto *test = qobject_cast<TTest *>(waitForSwitch(switcher, menu));
        QVERIFY(test);
        for (int row = 1; row <= WordCount; ++row) {
            const bool right = !wrong.contains(WordTable(Present, row));
            control<QLineEdit>(test, u"Text1"_s)->setText(WordTable(Present, row));
            control<QLineEdit>(test, u"Text2"_s)->setText(right ? WordTable(Past, row) : u"x"_s);
            control<QLineEdit>(test, u"Text3"_s)->setText(WordTable(Participle, row));
            click(test, u"Command1"_s);
        }
        QCOMPARE(test->state(), TTest::State::Finished);
        QPointer<QWidget> finished = test;
        click(test, u"Command3"_s);
        QVERIFY(qobject_cast<FileDlg1 *>(waitForSwitch(switcher, finished)));
    }

private slots:
    void initTestCase() { setUpApplication(*qApp); }

    void init()
    {
        program = std::make_unique<testsupport::ProgramUnderTest>();
        testsupport::writeFile(program->filePath(u"Data/fv1.dat"_s),
                               testsupport::lessonFileBytes(plainLessonText(lessonOne())));
        testsupport::writeFile(program->filePath(u"Data/fv2.dat"_s),
                               testsupport::lessonFileBytes(plainLessonText(kLessonTwo)));
        recordsPath = program->besideProgram(u"data/fukisoku/records.sqlite3"_s);
    }

    void cleanup()
    {
        qunsetenv(kTestNowVariable);
        program.reset();
    }

    void labelStates_data()
    {
        QTest::addColumn<Prepare>("prepare");
        QTest::addColumn<QString>("text");  // empty: the label is hidden
        QTest::addColumn<bool>("clickable");

        QTest::newRow("no record book") << Prepare() << QString() << false;
        QTest::newRow("records off") << Prepare([](RecordBook &) {}) << QString() << false;
        QTest::newRow("never tested") << Prepare([](RecordBook &) {}) << u"今日の復習はありません"_s << false;
        // Right on the 13th: due again on the 15th.
        QTest::newRow("nothing due, the next day named") << Prepare([](RecordBook &book) {
            setDay(QDate(2026, 12, 13));
            recordRun(book, 2, kLessonTwo, {});
            setDay(QDate(2026, 12, 14));
        }) << u"今日の復習はありません（次は 12月15日）"_s << false;
        // All of lesson 1 and 2 due: the label counts all 23, the review asks 20.
        QTest::newRow("due") << Prepare([](RecordBook &book) {
            setDay(QDate(2026, 12, 13));
            recordRun(book, 1, lessonOne(), {});
            recordRun(book, 2, kLessonTwo, {u"go"_s});
            setDay(QDate(2026, 12, 20));
        }) << u"今日の復習　23語"_s << true;
    }
    void labelStates()
    {
        QFETCH(Prepare, prepare);
        QFETCH(QString, text);
        QFETCH(bool, clickable);
        std::unique_ptr<RecordBook> book;
        if (prepare) {
            // Records off: a folder where the file should be.
            if (QString::fromLatin1(QTest::currentDataTag()) == u"records off"_s)
                QVERIFY(QDir().mkpath(recordsPath));
            book = std::make_unique<RecordBook>(recordsPath);
            prepare(*book);
        }
        FileDlg1 menu(book.get());
        menu.show();
        auto *label = control<ClickableLabel>(&menu, u"todaysReview"_s);
        QCOMPARE(label->geometry(), QRect(136, 368, 276, 23));
        QCOMPARE(label->isVisible(), !text.isEmpty());
        if (text.isEmpty())
            return;
        QCOMPARE(label->text(), text);
        QCOMPARE(label->accessibleName(), text);
        QCOMPARE(label->isEnabled(), clickable);
        QCOMPARE(bool(label->focusPolicy() & Qt::TabFocus), clickable);
        // Drawn whole, in the lesson labels' look.
        QCOMPARE(label->styleSheet().contains(u"background-color: #FFFF00; color: #404040;"_s), true);
        QVERIFY(QFontMetrics(label->font()).horizontalAdvance(text) <= label->width());

        // Hidden with the lessons; back with them.
        click(&menu, u"Label2(1)"_s);
        QVERIFY(!label->isVisible());
        click(&menu, u"Command1"_s);
        QVERIFY(label->isVisible());

        // A click loads the review; with nothing due it does nothing.
        const QString title = LessonTitle;
        label->click();
        QCOMPARE(menu.screen(), clickable ? FileDlg1::Screen::LevelChoice : FileDlg1::Screen::LessonList);
        QCOMPARE(LessonTitle, clickable ? kReviewTitle : title);
    }

    // The review loads as the lesson: the due verbs lowest recall first, at
    // most 20, titled 今日の復習, each with the meaning kept with its answers
    // (the lesson file's for answers kept without one); no missed-verbs box.
    void reviewIsLoadedAsTheLesson()
    {
        auto book = std::make_unique<RecordBook>(recordsPath);
        setDay(QDate(2026, 12, 10));
        // Lesson 2's "come" was answered under another meaning than its file has
        // now; "make" under none (an answer kept before meanings were).
        recordRun(*book, 2, kLessonTwo, {u"go"_s}, [](const Verb &verb) {
            return verb[Present] == u"come"_s ? u"やって来る"_s : verb[Present] == u"make"_s ? QString() : verb[Gloss];
        });
        setDay(QDate(2026, 12, 11));
        recordRun(*book, 1, lessonOne(), {u"wab"_s, u"wdc"_s});
        setDay(QDate(2026, 12, 20));

        const QList<VerbKey> expected = dueVerbs(scheduleVerbs(reviewAnswersOf(book->allAnswers())), QDate(2026, 12, 20));
        QCOMPARE(expected.size(), 20);
        // Wrong answers are the least recalled; of them, the one wrong earlier.
        QCOMPARE(expected.mid(0, 3), (QList<VerbKey>{formsOf(kLessonTwo[0]), formsOf(lessonOne()[1]),
                                                      formsOf(lessonOne()[17])}));

        FileDlg1 menu(book.get());
        menu.show();
        auto *label = control<ClickableLabel>(&menu, u"todaysReview"_s);
        QCOMPARE(label->text(), u"今日の復習　23語"_s);
        // In the focus chain, right after the last lesson label.
        QWidget *next = control<QWidget>(&menu, u"Label2(5)"_s)->nextInFocusChain();
        while (!(next->focusPolicy() & Qt::TabFocus))
            next = next->nextInFocusChain();
        QCOMPARE(next, label);

        label->setFocus(Qt::TabFocusReason);
        QTest::keyClick(label, Qt::Key_Space);
        QCOMPARE(menu.screen(), FileDlg1::Screen::LevelChoice);
        QCOMPARE(menu.focusWidget(), control<QWidget>(&menu, u"Command2(0)"_s));
        QCOMPARE(LessonTitle, kReviewTitle);
        QCOMPARE(WordCount, 20);
        const QList<Verb> loaded = wordTable();
        QList<VerbKey> loadedForms;
        for (const Verb &verb : loaded)
            loadedForms.append(formsOf(verb));
        QCOMPARE(loadedForms, expected);
        const auto glossOf = [&loaded](const QString &present) {
            for (const Verb &verb : loaded)
                if (verb[Present] == present)
                    return verb[Gloss];
            return u"(not loaded)"_s;
        };
        QCOMPARE(glossOf(u"go"_s), u"行く"_s);
        QCOMPARE(glossOf(u"come"_s), u"やって来る"_s);
        QCOMPARE(glossOf(u"make"_s), u"～を作る"_s);
        QCOMPARE(glossOf(u"wab"_s), u"意味い"_s);
        QVERIFY(!control<QCheckBox>(&menu, u"MissedOnly"_s)->isVisible());
        QVERIFY(!label->isVisible());

        const ChosenLesson &chosen = menu.chosenLesson();
        QVERIFY(chosen.review);
        QCOMPARE(chosen.lesson, 0);
        QCOMPARE(chosen.runKind(), RunKind::Review);
        QCOMPARE(chosen.originOf(formsOf(kLessonTwo[0])), (VerbOrigin{2, lessonDigest(kLessonTwo)}));
        QCOMPARE(chosen.originOf(formsOf(lessonOne()[1])), (VerbOrigin{1, lessonDigest(lessonOne())}));

        // A lesson chosen after it is the lesson again, check box and all.
        click(&menu, u"Command1"_s);
        click(&menu, u"Label2(1)"_s);
        QVERIFY(!menu.chosenLesson().review);
        QCOMPARE(menu.chosenLesson().lesson, 2);
        QVERIFY(control<QCheckBox>(&menu, u"MissedOnly"_s)->isVisible());
        QCOMPARE(control<QCheckBox>(&menu, u"MissedOnly"_s)->text(), u"間違えた動詞だけ（1語）"_s);
    }

    // A test over the review moves the schedule and the missed verbs of the
    // lessons its verbs came from, but no lesson's best score.
    void aTestOverTheReviewMovesTheScheduleAndTheLessonsMissedVerbs()
    {
        auto book = std::make_unique<RecordBook>(recordsPath);
        auto switcher = std::make_unique<WindowSwitcher>(book.get());
        setDay(QDate(2026, 12, 13));
        switcher->showMenu();
        click(menuOf(*switcher), u"Label2(1)"_s);
        takeTest(*switcher, {u"go"_s});
        QCOMPARE(control<QLabel>(menuOf(*switcher), u"Record(1)"_s)->text(), u"最高 66点・苦手 1"_s);
        QCOMPARE(control<QLabel>(menuOf(*switcher), u"todaysReview"_s)->text(),
                 u"今日の復習はありません（次は 12月14日）"_s);

        // Three days on: all three are due.
        setDay(QDate(2026, 12, 16));
        switcher->showMenu();
        auto *label = control<ClickableLabel>(menuOf(*switcher), u"todaysReview"_s);
        QCOMPARE(label->text(), u"今日の復習　3語"_s);
        label->click();
        QCOMPARE(WordTable(Present, 1), u"go"_s);  // the one missed first
        takeTest(*switcher, {u"make"_s});

        // go is no longer missed in lesson 2, make now is; the best score stays.
        QCOMPARE(control<QLabel>(menuOf(*switcher), u"Record(1)"_s)->text(), u"最高 66点・苦手 1"_s);
        const QString content = lessonDigest(kLessonTwo);
        QCOMPARE(book->missedVerbs(2, content), QList<VerbForms>{formsOf(kLessonTwo[2])});
        QCOMPARE(book->summary(2, content), (LessonSummary{3, 1, 66, 66, 1}));
        // Reviewed today, nothing is due today any more.
        QCOMPARE(control<QLabel>(menuOf(*switcher), u"todaysReview"_s)->text(),
                 u"今日の復習はありません（次は 12月17日）"_s);
        const QList<AnswerRow> rows = book->allAnswers();
        QCOMPARE(rows.size(), 6);
        for (const AnswerRow &row : rows.mid(3)) {
            QCOMPARE(row.kind, RunKind::Review);
            QCOMPARE(row.lesson, 2);
            QCOMPARE(row.content, content);
            QCOMPARE(row.answeredAt.left(10), u"2026-12-16"_s);
            QCOMPARE(row.gloss, glossIn(kLessonTwo, row.stored));
        }
        switcher.reset();
    }
};

QTEST_MAIN(TodaysReviewTest)
#include "test_todays_review.moc"
