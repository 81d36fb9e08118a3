/*
 * Drives the verb test window through Qt Test: pure scoring and list rules first, then whole runs
 * of the window against lessons loaded the way the menu loads them. Each test gets a fresh
 * ProgramUnderTest from init, whose message hook calls onMessage while a message is shown, so
 * checks can look at the window mid-message; cleanup then discards it. Answers are typed into
 * Text1–Text3 and marked by Command1 or Enter. audio::CallRecorder captures the sound calls each
 * step makes, compared against lists built by cueCalls. Rows of WordTable count from 1 in shuffled
 * order, while the answer entries Label6(i) count from 0.
 */
#include "audio/sound.h"
#include "audio/vbmp3.h"
#include "core/shared_state.h"
#include "lesson/lesson_file.h"
#include "lesson/lesson_writer.h"
#include "records/records.h"
#include "windows/answer_review.h"
#include "windows/application.h"
#include "windows/message_box.h"
#include "windows/ttest_window.h"
#include "windows/window_switcher.h"

#include "testsupport.h"

#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QInputMethodEvent>
#include <QInputMethodQueryEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <functional>
#include <memory>

using audio::Call;

namespace {

// The marks answerEntry puts before a right or wrong answer, each followed by two spaces, as
// listEntryText expects.
const QString kCorrectMark = QStringLiteral("\u3007  ");
const QString kWrongMark = QStringLiteral("\u00D7  ");

// `count` verbs that differ in every form, so that any mix-up of rows shows.
QList<Verb> numberedVerbs(int count)
{
    QList<Verb> verbs;
    // n runs from 1, so verb n carries the suffix n in all four forms: numberedVerbs(3)[0] is
    // present1, past1, participle1 and its gloss with 1.
    for (int n = 1; n <= count; ++n)
        verbs.append({QStringLiteral("present%1").arg(n), QStringLiteral("past%1").arg(n),
                      QStringLiteral("participle%1").arg(n), QStringLiteral("意味%1").arg(n)});
    return verbs;
}

QString soundPath(const QString &soundWord)
{
    // The full path of a cue or word sound, as it appears in recorded Open calls; expected calls
    // are built with it so the window's path and the test's agree.
    return SoundDir + soundFileName(soundWord);
}

// One notch of the mouse wheel over `target` (up: towards the first answers).
void turnWheel(QWidget *target, bool up)
{
    // The event is aimed at the widget's centre in local and global coordinates; 120 is one notch
    // of angle delta, and positive is the direction the list treats as towards the first answers.
    const QPointF at(target->width() / 2.0, target->height() / 2.0);
    QWheelEvent wheel(at, target->mapToGlobal(at), QPoint(), QPoint(0, up ? 120 : -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    // sendEvent delivers at once, so the scroll bar's value can be checked right after.
    QApplication::sendEvent(target, &wheel);
}

// The forms of a lesson of real verbs, each wrong in a way of its own below.
QList<Verb> realVerbs()
{
    return {{"go", "went", "gone", "行く"},       {"take", "took", "taken", "取る"},
            {"come", "came", "come", "来る"},     {"eat", "ate", "eaten", "食べる"},
            {"put", "put", "put", "置く"}};
}

QList<Call> cueCalls(const QString &cue, bool opens)
{
    // Each marking plays its cue the same way: close the player, open the cue file, then play. The
    // third field of Open is 1 when the file is expected to open and 0 when it is missing, and a
    // missing file ends in Beep instead of Play; cueCalls("OK.mp3", true) is Close, Open(OK path,
    // 1), Play.
    QList<Call> calls{{Call::Close, {}, 0}, {Call::Open, soundPath(cue), opens ? 1 : 0}};
    calls.append(opens ? Call{Call::Play, {}, 0} : Call{Call::Beep, {}, 0});
    return calls;
}

} // namespace

// Qt Test runs the private slots in declaration order; the helpers drive and read the window only
// through object names and the shared word table.
class TestWindowTest : public QObject
{
    Q_OBJECT

private:
    // Rebuilt by init before each test and dropped by cleanup, so no program state crosses from
    // one test to the next.
    std::unique_ptr<testsupport::ProgramUnderTest> program;
    std::function<void()> onMessage;  // runs while a message is "open"

    // Loads `verbs` as lesson fv1 of the program folder, as the menu does.
    void loadLesson(const QList<Verb> &verbs)
    {
        // On failure QCOMPARE returns only from this helper; the calling test goes on but is
        // already marked failed. WordCount must then equal the number of verbs given.
        QCOMPARE(testsupport::loadAsLessonOne(verbs).outcome, ParsedLesson::Complete);
        QCOMPARE(WordCount, verbs.size());
    }

    // Finds a child by object name, cast to T: Text1–Text3 are the answer boxes, Label6(i) the
    // entries from 0, Label3 the question number, Label4 the gloss and Label2 the lesson title.
    template <typename T = QWidget>
    static T *control(const TTest &window, const QString &name)
    {
        return testsupport::control<T>(&window, name);
    }
    static QLineEdit *box(const TTest &window, int n)
    {
        return control<QLineEdit>(window, QStringLiteral("Text%1").arg(n));
    }
    static QLabel *entry(const TTest &window, int i)
    {
        return control<QLabel>(window, QStringLiteral("Label6(%1)").arg(i));
    }
    static QString questionLabel(const TTest &window)
    {
        return control<QLabel>(window, QStringLiteral("Label3"))->text();
    }
    static void click(const TTest &window, const QString &button)
    {
        QTest::mouseClick(control<QPushButton>(window, button), Qt::LeftButton);
    }
    static void fillBoxes(const TTest &window, const QString &present, const QString &past,
                          const QString &participle)
    {
        box(window, 1)->setText(present);
        box(window, 2)->setText(past);
        box(window, 3)->setText(participle);
    }
    // Answers question `row` of the shuffled table, correctly or with nothing typed.
    static void answer(const TTest &window, int row, bool correctly)
    {
        // With correctly false nothing is typed, so whatever already sits in the boxes is marked;
        // reviewAgreesWithTheRecords relies on this to mark a partly right answer.
        if (correctly)
            fillBoxes(window, WordTable(Present, row), WordTable(Past, row), WordTable(Participle, row));
        click(window, QStringLiteral("Command1"));
    }
    static QString entryFor(int row, bool correct)
    {
        // Builds the text an entry should show for row, in the shape answerEntry gives: mark, then
        // the three forms joined by two spaces.
        return (correct ? kCorrectMark : kWrongMark) + WordTable(Present, row) + QStringLiteral("  ")
            + WordTable(Past, row) + QStringLiteral("  ") + WordTable(Participle, row);
    }

    std::unique_ptr<TTest> openWindow()
    {
        auto window = std::make_unique<TTest>();
        // Shown and made active so key clicks and focus checks reach it; tests that need
        // activation also wait with qWaitForWindowActive.
        window->show();
        QApplication::setActiveWindow(window.get());
        return window;
    }

private slots:
    void initTestCase()
    {
        // Runs setUpApplication on the shared QApplication once, before any test.
        setUpApplication(*qApp);
    }

    void init()
    {
        // Cleared first so a lambda left by the previous test, which captured that test's locals
        // by reference, is never called.
        onMessage = nullptr;
        // The hook ignores the widget and text it is given; the messages themselves are read back
        // through program->messages().
        program = std::make_unique<testsupport::ProgramUnderTest>([this](QWidget *, const QString &) {
            if (onMessage)
                onMessage();
        });
    }

    void cleanup() { program.reset(); }

    // ---- pure rules ------------------------------------------------------

    void listEntryText_data()
    {
        QTest::addColumn<bool>("correct");
        QTest::addColumn<QString>("expected");
        // Only the mark differs between the rows; the forms are joined by two spaces in both.
        QTest::newRow("correct") << true << QStringLiteral("\u3007  go  went  gone");
        QTest::newRow("wrong") << false << QStringLiteral("\u00D7  go  went  gone");
    }
    void listEntryText()
    {
        QFETCH(bool, correct);
        QFETCH(QString, expected);
        QCOMPARE(answerEntry(correct, QStringLiteral("go"), QStringLiteral("went"), QStringLiteral("gone")),
                 expected);
    }

    // Which question each of the 17 entries shows (0: none).
    void listScrolling_data()
    {
        QTest::addColumn<int>("answered");
        QTest::addColumn<QList<int>>("shown");
        // Builds the expected list: questions first to last in order, then zeros for the entries
        // left empty, so range(1, 0) is all zeros.
        auto range = [](int first, int last) {
            QList<int> list;
            for (int q = first; q <= last; ++q)
                list.append(q);
            while (list.size() < kListEntries)
                list.append(0);
            return list;
        };
        QTest::newRow("none") << 0 << range(1, 0);
        QTest::newRow("one") << 1 << range(1, 1);
        QTest::newRow("sixteen") << 16 << range(1, 16);
        QTest::newRow("seventeen fill the list") << 17 << range(1, 17);
        // Past 17 answers the newest 17 are shown: with 18 answered entry 0 shows question 2, with
        // 20 it shows question 4 (20 - 17 + 1).
        QTest::newRow("eighteen scroll by one") << 18 << range(2, 18);
        QTest::newRow("twenty") << 20 << range(4, 20);
    }
    void listScrolling()
    {
        QFETCH(int, answered);
        QFETCH(QList<int>, shown);
        QList<int> actual;
        for (int entry = 0; entry < kListEntries; ++entry)
            actual.append(questionShownIn(entry, answered));
        QCOMPARE(actual, shown);
        // Indexes outside 0 to kListEntries - 1 show nothing, whatever the count.
        QCOMPARE(questionShownIn(-1, answered), 0);
        QCOMPARE(questionShownIn(kListEntries, answered), 0);
    }

    // The score is the whole-number quotient 100·correct/words for every
    // count a lesson allows (the double quotient rounded down never lands one
    // below it), and 0 for a lesson without verbs.
    void scoreIsTheWholeNumberQuotientForEveryLessonSize()
    {
        // 0 of 0 words gives 0; 2 of 3 is 200/3, which is 66 with the fraction dropped.
        QCOMPARE(testScore(0, 0), 0);
        QCOMPARE(testScore(2, 3), 66);
        for (int words = 1; words <= kMaxWords; ++words)
            for (int correct = 0; correct <= words; ++correct)
                QVERIFY2(testScore(correct, words) == 100 * correct / words,
                         qPrintable(QStringLiteral("%1 of %2").arg(correct).arg(words)));
    }

    void scoreMessageText_data()
    {
        QTest::addColumn<int>("score");
        QTest::addColumn<QString>("expected");
        // The text holds a carriage return between its two parts; scoreBoxShowsTwoLines checks
        // that it shows as a line break.
        QTest::newRow("0") << 0 << QStringLiteral("あなたの点数は \r 0 点です");
        QTest::newRow("66") << 66 << QStringLiteral("あなたの点数は \r 66 点です");
        QTest::newRow("100") << 100 << QStringLiteral("あなたの点数は \r 100 点です");
    }
    void scoreMessageText()
    {
        QFETCH(int, score);
        QFETCH(QString, expected);
        QCOMPARE(scoreMessage(score), expected);
    }

    // ---- the window ------------------------------------------------------

    void opensOnQuestionOne()
    {
        loadLesson(numberedVerbs(3));
        // The FixedShuffle lives for the whole test, so the shuffle done as the window opens draws
        // from it and draws() counts those draws.
        testsupport::FixedShuffle shuffle;
        auto window = openWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        // Shuffled once as it opens: verbs 2, 3, 1 for the fixed shuffle.
        QCOMPARE(shuffle.draws(), 6);
        // Label4 shows the gloss of row 1, so 意味2 means verb 2 was put first; rows 2 and 3 then
        // hold verbs 3 and 1.
        QCOMPARE(control<QLabel>(*window, QStringLiteral("Label4"))->text(), QStringLiteral("意味2"));
        QCOMPARE(WordTable(Present, 2), QStringLiteral("present3"));
        QCOMPARE(WordTable(Present, 3), QStringLiteral("present1"));

        // The window has a fixed size: its minimum and maximum agree, and the central area is 629
        // by 453.
        QCOMPARE(window->centralWidget()->size(), QSize(629, 453));
        QCOMPARE(window->findChild<QAction *>(QStringLiteral("end"))->text(), QStringLiteral("終了(&E)"));
        QCOMPARE(window->minimumSize(), window->maximumSize());
        QCOMPARE(control<QLabel>(*window, QStringLiteral("Label2"))->text(), LessonTitle);
        QCOMPARE(questionLabel(*window), QStringLiteral(" 1)"));
        QCOMPARE(control<QLabel>(*window, QStringLiteral("Label4"))->text(), WordTable(Gloss, 1));
        // No entry shows before the first answer is marked, and the restart button Command5 stays
        // hidden while testing.
        for (int i = 0; i < kListEntries; ++i)
            QVERIFY(!entry(*window, i)->isVisible());
        QVERIFY(!control(*window, QStringLiteral("Command5"))->isVisible());
        QCOMPARE(window->state(), TTest::State::Testing);
    }

    // Three verbs: right, wrong, right by Enter in the first box.
    void wholeRun()
    {
        loadLesson(numberedVerbs(3));
        // Recording starts before the window opens; since the whole list equals three cues,
        // opening the window makes no sound call.
        audio::CallRecorder recorder;
        auto window = openWindow();

        // Row 1 answered right moves the question number to 2 and the gloss to row 2.
        answer(*window, 1, true);
        QCOMPARE(questionLabel(*window), QStringLiteral(" 2)"));
        QCOMPARE(control<QLabel>(*window, QStringLiteral("Label4"))->text(), WordTable(Gloss, 2));
        // The learner types the answer of question 1 again: wrong for question 2.
        fillBoxes(*window, WordTable(Present, 1), WordTable(Past, 2), WordTable(Participle, 2));
        click(*window, QStringLiteral("Command1"));
        QCOMPARE(box(*window, 1)->text(), QString());
        QCOMPARE(box(*window, 2)->text(), QString());
        QCOMPARE(box(*window, 3)->text(), QString());

        bool listShownDuringMessage = false;
        // Runs while the score message is shown: the last entry is already visible and the state
        // is still Testing, so the finished layout comes only after the message closes.
        onMessage = [&] {
            listShownDuringMessage = entry(*window, 0)->isVisible() && entry(*window, 2)->isVisible()
                && window->state() == TTest::State::Testing;
        };
        fillBoxes(*window, WordTable(Present, 3), WordTable(Past, 3), WordTable(Participle, 3));
        // Return in Text1 marks like Command1 and, on the last question, brings up the score.
        QTest::keyClick(box(*window, 1), Qt::Key_Return);

        // One cue per marking, in order: right, wrong, right.
        QCOMPARE(recorder.calls(), cueCalls(QStringLiteral("OK.mp3"), true)
                                       + cueCalls(QStringLiteral("no.mp3"), true)
                                       + cueCalls(QStringLiteral("OK.mp3"), true));
        QCOMPARE(entry(*window, 0)->text(), entryFor(1, true));
        QCOMPARE(entry(*window, 1)->text(), entryFor(2, false));
        QCOMPARE(entry(*window, 2)->text(), entryFor(3, true));
        // 2 of 3 right gives 66.
        QCOMPARE(program->messages(), QStringList{QStringLiteral("あなたの点数は \r 66 点です")});
        QVERIFY(listShownDuringMessage);

        // Once the box is closed: the finished state.
        QCOMPARE(window->state(), TTest::State::Finished);
        // Of these controls only the restart button remains; the entries and the gloss are cleared
        // but the question label keeps 3.
        QVERIFY(control(*window, QStringLiteral("Command5"))->isVisible());
        for (const QString &name : {"Command1", "Command2", "Command4", "Command6", "Command7",
                                    "Text1", "Text2", "Text3"})
            QVERIFY2(!control(*window, name)->isVisible(), qPrintable(name));
        for (int i = 0; i < kListEntries; ++i)
            QVERIFY(!entry(*window, i)->isVisible());
        QCOMPARE(control<QLabel>(*window, QStringLiteral("Label4"))->text(), QString());
        QCOMPARE(questionLabel(*window), QStringLiteral(" 3)"));
    }

    // One verb per row: the answer is right only when all three forms are exact.
    void markingIsExact_data()
    {
        QTest::addColumn<Verb>("stored");
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<bool>("correct");
        const Verb go{"go", "went", "gone", "行く"};
        const Verb put{"put", "put", "put", "置く"};
        QTest::newRow("exact") << go << QStringList{"go", "went", "gone"} << true;
        // No folding is applied to the typed text: a space at either end, a capital or a
        // full-width letter each makes the answer wrong.
        QTest::newRow("leading space") << go << QStringList{" go", "went", "gone"} << false;
        QTest::newRow("trailing space") << go << QStringList{"go", "went ", "gone"} << false;
        QTest::newRow("capital") << go << QStringList{"go", "went", "Gone"} << false;
        QTest::newRow("full-width letter") << go << QStringList{"ｇo", "went", "gone"} << false;
        QTest::newRow("empty boxes") << go << QStringList{"", "", ""} << false;
        // put has the same form three times, and all three boxes must still hold it.
        QTest::newRow("same form twice, typed once") << put << QStringList{"put", "put", ""} << false;
        QTest::newRow("same form twice, typed twice") << put << QStringList{"put", "put", "put"} << true;
    }
    void markingIsExact()
    {
        QFETCH(Verb, stored);
        QFETCH(QStringList, typed);
        QFETCH(bool, correct);
        // One verb, so row 1 is that verb whatever the shuffle, and its marking also ends the run
        // with 100 or 0.
        loadLesson({stored});
        audio::CallRecorder recorder;
        auto window = openWindow();

        fillBoxes(*window, typed[0], typed[1], typed[2]);
        click(*window, QStringLiteral("Command1"));

        // Right gives OK.mp3, wrong gives no.mp3, and both files open.
        QCOMPARE(recorder.calls(), cueCalls(correct ? QStringLiteral("OK.mp3") : QStringLiteral("no.mp3"), true));
        QCOMPARE(entry(*window, 0)->text(), entryFor(1, correct));
        QCOMPARE(program->messages(), QStringList{scoreMessage(correct ? 100 : 0)});
    }

    void enterMarksOnlyInTheFirstBox_data()
    {
        QTest::addColumn<int>("boxNo");
        QTest::addColumn<bool>("marks");
        QTest::newRow("Text1") << 1 << true;
        QTest::newRow("Text2") << 2 << false;
        QTest::newRow("Text3") << 3 << false;
    }
    void enterMarksOnlyInTheFirstBox()
    {
        QFETCH(int, boxNo);
        QFETCH(bool, marks);
        loadLesson(numberedVerbs(3));
        auto window = openWindow();

        // In Text1 the keypad Enter marks question 1 with empty boxes, so it is wrong and entry 0
        // appears.
        QTest::keyClick(box(*window, boxNo), Qt::Key_Enter);  // the keypad's Enter
        QCOMPARE(entry(*window, 0)->isVisible(), marks);
        QTest::keyClick(box(*window, boxNo), Qt::Key_Return);
        // In Text1 the Return then marks question 2, leaving the label at 3; in the other boxes
        // neither key marks, so it stays at 1.
        QCOMPARE(questionLabel(*window), marks ? QStringLiteral(" 3)") : QStringLiteral(" 1)"));
    }

    void sevenInTheFirstBoxShowsTheHint_data()
    {
        QTest::addColumn<int>("boxNo");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("text");
        const QString hint = QStringLiteral(" ' はShiftキーと７を同時に押してください！");
        // In Text1 the 7 is not inserted and the hint comes up as a message; in Text2 the 7 stays
        // and no message appears.
        QTest::newRow("Text1") << 1 << QStringList{hint} << QStringLiteral("don'");
        QTest::newRow("Text2") << 2 << QStringList{} << QStringLiteral("don7'");
    }
    void sevenInTheFirstBoxShowsTheHint()
    {
        QFETCH(int, boxNo);
        QFETCH(QStringList, shown);
        QFETCH(QString, text);
        loadLesson(numberedVerbs(1));
        auto window = openWindow();

        QLineEdit *typedInto = box(*window, boxNo);
        QTest::keyClicks(typedInto, QStringLiteral("don"));
        QTest::keyClick(typedInto, Qt::Key_7, Qt::NoModifier);
        // The apostrophe, Shift+7 on a Japanese keyboard.
        QTest::keyClick(typedInto, Qt::Key_Apostrophe, Qt::ShiftModifier);
        QCOMPARE(program->messages(), shown);
        QCOMPARE(typedInto->text(), text);
    }

    // The answer boxes take no input method: asked as Qt asks the focused
    // widget before it hands a key to one, each says no, so no conversion
    // stands between the learner's keys and the marking (Enter marks at once).
    void answerBoxesTakeNoInputMethod()
    {
        loadLesson(numberedVerbs(2));
        auto window = openWindow();
        for (int n = 1; n <= 3; ++n) {
            QLineEdit *answerBox = box(*window, n);
            answerBox->setFocus();
            QInputMethodQueryEvent query(Qt::ImEnabled | Qt::ImHints);
            QApplication::sendEvent(answerBox, &query);
            QVERIFY2(!query.value(Qt::ImEnabled).toBool(), qPrintable(answerBox->objectName()));
        }
        // After the query a right answer with Return in Text1 must be marked at once, moving on to
        // question 2.
        fillBoxes(*window, WordTable(Present, 1), WordTable(Past, 1), WordTable(Participle, 1));
        QTest::keyClick(box(*window, 1), Qt::Key_Return);
        QCOMPARE(questionLabel(*window), QStringLiteral(" 2)"));
        QCOMPARE(entry(*window, 0)->text(), entryFor(1, true));
    }

    void cancelEmptiesTheBoxesOnly()
    {
        loadLesson(numberedVerbs(3));
        auto window = openWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        // Question 1 is marked wrong first, so entry 0 is shown and the cancel can be checked
        // against it.
        answer(*window, 1, false);
        fillBoxes(*window, QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"));
        // Recording starts only now, so the list holds just what Command2 does, which must be
        // nothing.
        audio::CallRecorder recorder;

        click(*window, QStringLiteral("Command2"));

        for (int n = 1; n <= 3; ++n)
            QCOMPARE(box(*window, n)->text(), QString());
        // Cancel also puts the focus back in Text1, and it neither advances the question nor
        // changes the list.
        QCOMPARE(QApplication::focusWidget(), box(*window, 1));
        QCOMPARE(questionLabel(*window), QStringLiteral(" 2)"));
        QCOMPARE(entry(*window, 0)->text(), entryFor(1, false));
        QVERIFY(!entry(*window, 1)->isVisible());
        QVERIFY(recorder.calls().isEmpty());
        QVERIFY(program->messages().isEmpty());
    }

    // After a run of 2 of 3, a restart counts from 0 again: all right gives 100.
    void restartRunsTheTestAgain()
    {
        loadLesson(numberedVerbs(3));
        testsupport::FixedShuffle shuffle;
        auto window = openWindow();
        answer(*window, 1, true);
        answer(*window, 2, true);
        // Two of three right, 66, before the restart.
        answer(*window, 3, false);
        QCOMPARE(program->messages().last(), scoreMessage(66));

        click(*window, QStringLiteral("Command5"));

        // Shuffled again, once: the fixed shuffle's 2, 3, 1 becomes 3, 1, 2.
        QCOMPARE(shuffle.draws(), 12);
        QCOMPARE(window->state(), TTest::State::Testing);
        QCOMPARE(questionLabel(*window), QStringLiteral(" 1)"));
        QCOMPARE(control<QLabel>(*window, QStringLiteral("Label4"))->text(), QStringLiteral("意味3"));
        QCOMPARE(WordTable(Present, 2), QStringLiteral("present1"));
        QCOMPARE(WordTable(Present, 3), QStringLiteral("present2"));
        // The restart hides Command5 again and shows every input control, with every entry hidden.
        QVERIFY(!control(*window, QStringLiteral("Command5"))->isVisible());
        for (const QString &name : {"Command1", "Command2", "Command4", "Command6", "Command7",
                                    "Text1", "Text2", "Text3"})
            QVERIFY2(control(*window, name)->isVisible(), qPrintable(name));
        for (int i = 0; i < kListEntries; ++i)
            QVERIFY(!entry(*window, i)->isVisible());

        // After the first answer of the new run only entry 0 shows, so the old run's entries are
        // gone.
        answer(*window, 1, true);
        QVERIFY(entry(*window, 0)->isVisible());
        QVERIFY(!entry(*window, 1)->isVisible());
        answer(*window, 2, true);
        answer(*window, 3, true);
        QCOMPARE(program->messages().last(), scoreMessage(100));
    }

    void missingCueBeepsAndKeepsTheQuestion_data()
    {
        QTest::addColumn<QString>("missingCue");
        QTest::addColumn<bool>("correctly");
        QTest::newRow("OK.mp3 missing, right answer") << QStringLiteral("OK.mp3") << true;
        QTest::newRow("no.mp3 missing, wrong answer") << QStringLiteral("no.mp3") << false;
    }
    void missingCueBeepsAndKeepsTheQuestion()
    {
        QFETCH(QString, missingCue);
        QFETCH(bool, correctly);
        loadLesson(numberedVerbs(2));
        // The cue for this marking is deleted from the program folder; QVERIFY fails the test if
        // it was not there.
        QVERIFY(QFile::remove(soundPath(missingCue)));
        audio::CallRecorder recorder;
        auto window = openWindow();

        // x as the present form makes the answer wrong; the other two forms are right.
        fillBoxes(*window, correctly ? WordTable(Present, 1) : QStringLiteral("x"),
                  WordTable(Past, 1), WordTable(Participle, 1));
        click(*window, QStringLiteral("Command1"));
        // Two clicks, each failing to open the cue: both beep, the question stays at 1 and the
        // typed text is kept, so nothing is marked while the cue is missing.
        click(*window, QStringLiteral("Command1"));

        QCOMPARE(recorder.calls(), cueCalls(missingCue, false) + cueCalls(missingCue, false));
        QCOMPARE(questionLabel(*window), QStringLiteral(" 1)"));
        QCOMPARE(box(*window, 1)->text(), correctly ? WordTable(Present, 1) : QStringLiteral("x"));
        QCOMPARE(box(*window, 2)->text(), WordTable(Past, 1));
        QVERIFY(!entry(*window, 0)->isVisible());

        // Once the cue is back, the same answer is marked.
        testsupport::writeSoundFile(missingCue);
        // The same unchanged boxes are marked on the third click.
        click(*window, QStringLiteral("Command1"));
        QCOMPARE(entry(*window, 0)->text(), entryFor(1, correctly));
        QCOMPARE(questionLabel(*window), QStringLiteral(" 2)"));
    }

    // Each speaker says its form of the question as stored ("read" stays
    // "read") and hands the focus to that form's box.
    void speakersSayTheFormsOfTheQuestion_data()
    {
        QTest::addColumn<Verb>("verb");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("spoken");
        QTest::addColumn<int>("boxNo");
        const Verb numbered = numberedVerbs(1).first();
        const Verb read{"read", "read", "read", "読む"};
        QTest::newRow("present") << numbered << QStringLiteral("Command4") << QStringLiteral("present1") << 1;
        QTest::newRow("past") << numbered << QStringLiteral("Command6") << QStringLiteral("past1") << 2;
        QTest::newRow("participle") << numbered << QStringLiteral("Command7") << QStringLiteral("participle1") << 3;
        QTest::newRow("past read") << read << QStringLiteral("Command6") << QStringLiteral("read") << 2;
        QTest::newRow("participle read") << read << QStringLiteral("Command7") << QStringLiteral("read") << 3;
    }
    void speakersSayTheFormsOfTheQuestion()
    {
        QFETCH(Verb, verb);
        QFETCH(QString, button);
        QFETCH(QString, spoken);
        QFETCH(int, boxNo);
        loadLesson({verb});
        // Sound files for every word the rows may say, plus red.mp3; with red present a call for
        // it would also open, so only the recorded path tells the words apart.
        for (const QString &word : {"present1", "past1", "participle1", "read", "red"})
            testsupport::writeSoundFile(word + QStringLiteral(".mp3"));
        auto window = openWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        audio::CallRecorder recorder;

        click(*window, button);

        // A speaker opens and plays the word's file with no Close before it, unlike the cue of a
        // marking.
        QCOMPARE(recorder.calls(), (QList<Call>{{Call::Open, soundPath(spoken + QStringLiteral(".mp3")), 1},
                                                {Call::Play, {}, 0}}));
        // The focus then sits in the box of the form that was said.
        QCOMPARE(QApplication::focusWidget(), box(*window, boxNo));
    }

    // 20 verbs: the 17th answer fills the last entry, later answers scroll the list.
    void longLessonScrollsTheList()
    {
        loadLesson(numberedVerbs(20));
        auto window = openWindow();
        // Checks every entry against questionShownIn: visible exactly where a question is shown,
        // with that question's mark, even rows right and odd rows wrong.
        auto checkList = [&](int answered) {
            for (int i = 0; i < kListEntries; ++i) {
                const int question = questionShownIn(i, answered);
                QCOMPARE(entry(*window, i)->isVisible(), question != 0);
                if (question != 0)
                    QCOMPARE(entry(*window, i)->text(), entryFor(question, question % 2 == 0));
            }
        };
        // Even rows are answered right, odd rows are left empty and so wrong.
        for (int row = 1; row <= 17; ++row)
            answer(*window, row, row % 2 == 0);
        checkList(17);
        // Entry 16 is the last of the 17 and holds question 17, answered wrong.
        QCOMPARE(entry(*window, 16)->text(), entryFor(17, false));
        answer(*window, 18, true);
        checkList(18);
        answer(*window, 19, false);

        bool listRightDuringMessage = false;
        // checkList runs inside the message hook; its QCOMPAREs return only from the lambda, so
        // currentTestFailed records whether any of them failed.
        onMessage = [&] {
            checkList(20);
            listRightDuringMessage = !QTest::currentTestFailed();
        };
        answer(*window, 20, true);
        QVERIFY(listRightDuringMessage);
        // 10 of 20 right gives 50.
        QCOMPARE(program->messages(), QStringList{scoreMessage(50)});
    }

    // 20 verbs: the answers that scrolled out of the list come back with the
    // wheel (over an entry or between two), and with the scroll bar right of
    // the list and its keys; the 17 entries keep their places throughout.
    void longListScrollsBackToTheFirstAnswers()
    {
        loadLesson(numberedVerbs(20));
        auto window = openWindow();
        // The scroll bar for the list; it stays hidden until more answers exist than entries.
        auto *scroll = control<QScrollBar>(*window, QStringLiteral("answerScroll"));
        auto checkShown = [&](int first) {
            for (int i = 0; i < kListEntries; ++i) {
                const int question = first + i;
                QVERIFY(entry(*window, i)->isVisible());
                QCOMPARE(entry(*window, i)->text(), entryFor(question, question % 2 == 0));
                // Entries keep fixed places: entry i at y = 24 * i and 20 high, so entry 16 ends
                // at y 404, the bar's height.
                QCOMPARE(entry(*window, i)->geometry(), QRect(368, 24 * i, 252, 20));
            }
        };
        for (int row = 1; row <= 17; ++row)
            answer(*window, row, row % 2 == 0);
        QVERIFY(!scroll->isVisible());
        answer(*window, 18, true);
        answer(*window, 19, false);
        QVERIFY(scroll->isVisible());
        // With 19 answers two are out of view, so the range is 0 to 2 and the bar stands at 2, the
        // newest at the bottom: entry 0 shows question 3.
        QCOMPARE(scroll->maximum(), 2);
        QCOMPARE(scroll->value(), 2);
        checkShown(3);
        QCOMPARE(scroll->accessibleName(), QStringLiteral("答えの一覧"));
        // A thin bar in the free space right of the list.
        QCOMPARE(scroll->geometry(), QRect(621, 0, 8, 404));
        // No other visible direct child of the central widget may overlap the bar; the entries
        // cover x 368 to 619, and the bar starts at 621.
        for (QWidget *other : window->centralWidget()->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
            QVERIFY2(other == scroll || !other->isVisible() || !other->geometry().intersects(scroll->geometry()),
                     qPrintable(other->objectName()));

        // One notch up goes back to the first answer, and no further.
        turnWheel(entry(*window, 5), true);
        QCOMPARE(scroll->value(), 0);
        checkShown(1);
        turnWheel(entry(*window, 5), false);
        // Down moves by the system's wheel lines, capped by the maximum of 2; a second notch
        // reaches 2 in any case.
        QCOMPARE(scroll->value(), std::min(2, QApplication::wheelScrollLines()));
        turnWheel(entry(*window, 5), false);
        QCOMPARE(scroll->value(), 2);
        // Between two entries too; elsewhere in the window the wheel does nothing here.
        QWidget *area = window->centralWidget();
        // The point (400, 22) lies between entry 0, which ends at y 19, and entry 1, which starts
        // at 24, and inside the list's x range.
        QWheelEvent between(QPointF(400, 22), area->mapToGlobal(QPointF(400, 22)), QPoint(), QPoint(0, 120),
                            Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(area, &between);
        QCOMPARE(scroll->value(), 0);
        // Label7 is outside the list, so a notch down over it leaves the value at 0.
        turnWheel(control(*window, QStringLiteral("Label7")), false);
        QCOMPARE(scroll->value(), 0);

        // The bar from the keyboard.
        scroll->setFocus();
        // End goes to 2, showing question 3 first; Up from there to 1 shows question 2 first; Home
        // goes to 0.
        QTest::keyClick(scroll, Qt::Key_End);
        QCOMPARE(scroll->value(), 2);
        QTest::keyClick(scroll, Qt::Key_Up);
        checkShown(2);
        QTest::keyClick(scroll, Qt::Key_Home);
        checkShown(1);

        // The last answer brings the newest back into view while the score
        // is read; the bar goes with the list.
        bool newestShownDuringMessage = false;
        // The list was left at the top before the last answer; the hook expects questions 4 to 20
        // and the bar still shown.
        onMessage = [&] {
            checkShown(4);
            newestShownDuringMessage = !QTest::currentTestFailed() && scroll->isVisible();
        };
        answer(*window, 20, true);
        QVERIFY(newestShownDuringMessage);
        // After the message the bar hides with the list, and a restart sets its range back to 0.
        QVERIFY(!scroll->isVisible());
        click(*window, QStringLiteral("Command5"));
        QVERIFY(!scroll->isVisible());
        QCOMPARE(scroll->maximum(), 0);
    }

    // After the score, 間違えた答えを見る opens the review: exactly the wrong
    // answers of the run in the order asked, what was typed beside the right
    // forms, each wrong form marked and its kind named, and a speaker for
    // every right form. A restart forgets the run, and a run without a
    // mistake has no review.
    void reviewListsTheWrongAnswersOfTheRun()
    {
        // realVerbs has five verbs, and each form gets a sound file so every speaker in the review
        // can open one.
        loadLesson(realVerbs());
        for (const Verb &verb : realVerbs())
            for (int k = Present; k <= Participle; ++k)
                testsupport::writeSoundFile(verb[k] + QStringLiteral(".mp3"));
        auto window = openWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        // What the learner types for each verb, and the kinds named for it.
        const QHash<QString, QStringList> typedFor{
            {"take", {"take", "taked", "taken"}}, {"come", {"", "", ""}}, {"put", {"Put", "put ", "put"}}};
        const QHash<QString, QStringList> kindsFor{
            {"take", {"", "規則変化にしてしまった", ""}},
            {"come", {"空欄", "空欄", "空欄"}},
            {"put", {"大文字と小文字のまちがい", "よけいな空白", ""}}};
        // The shuffle decides which rows are wrong, so rows are chosen by their present form and
        // collected in the order asked.
        QList<int> wrongRows;
        for (int row = 1; row <= 5; ++row) {
            const QString present = WordTable(Present, row);
            if (typedFor.contains(present)) {
                const QStringList typed = typedFor[present];
                fillBoxes(*window, typed[0], typed[1], typed[2]);
                wrongRows.append(row);
                click(*window, QStringLiteral("Command1"));
            } else {
                answer(*window, row, true);
            }
        }
        // 3 wrong and 2 right of 5 gives 40.
        QCOMPARE(program->messages(), QStringList{scoreMessage(40)});

        auto *button = control<QPushButton>(*window, QStringLiteral("reviewAnswers"));
        QVERIFY(button->isVisible());
        QCOMPARE(button->text(), QStringLiteral("間違えた答えを見る"));
        // After the score the focus is on the restart button.
        QCOMPARE(QApplication::focusWidget(), control(*window, QStringLiteral("Command5")));
        // The review button must not overlap any other visible control.
        for (QWidget *other : window->centralWidget()->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
            QVERIFY2(other == button || !other->isVisible() || !other->geometry().intersects(button->geometry()),
                     qPrintable(other->objectName()));

        click(*window, QStringLiteral("reviewAnswers"));
        // The review is a child of the window; QTRY_VERIFY waits until it is shown.
        auto *review = window->findChild<AnswerReview *>();
        QVERIFY(review);
        QTRY_VERIFY(review->isVisible());
        QVERIFY(review->isModal());
        QCOMPARE(review->parentWidget(), window.get());
        // One gloss label per wrong answer, three in all.
        QCOMPARE(review->findChildren<QLabel *>(QRegularExpression(QStringLiteral("^gloss"))).size(), 3);
        for (int r = 0; r < wrongRows.size(); ++r) {
            const int row = wrongRows[r];
            const QString present = WordTable(Present, row);
            // Each gloss line shows the question number as asked, then the gloss of that row.
            QCOMPARE(testsupport::control<QLabel>(review, QStringLiteral("gloss(%1)").arg(r))->text(),
                     QStringLiteral(" %1) %2").arg(row).arg(WordTable(Gloss, row)));
            for (int k = Present; k <= Participle; ++k) {
                const QString cell = QStringLiteral("(%1,%2)").arg(r).arg(k);
                // kind is empty for a form typed right; the typed label then has no cross, and a
                // missing kind label reads as empty.
                const QString kind = kindsFor[present][k];
                const QString typed = shownTyped(typedFor[present][k]);
                QCOMPARE(testsupport::control<QLabel>(review, QStringLiteral("typed") + cell)->text(),
                         kind.isEmpty() ? typed : QStringLiteral("\u00D7 ") + typed);
                QCOMPARE(testsupport::control<QLabel>(review, QStringLiteral("right") + cell)->text(),
                         WordTable(WordColumn(k), row));
                auto *kindLabel = review->findChild<QLabel *>(QStringLiteral("kind") + cell);
                QCOMPARE(kindLabel ? kindLabel->text() : QString(), kind);
            }
        }

        // Tab reaches every speaker, each named with its word, then 閉じる.
        QStringList expectedWalk, walked;
        // Nine speakers, three rows by three forms, then the close button, then back to the first
        // speaker: eleven stops.
        for (int r = 0; r < 3; ++r)
            for (int k = 0; k < 3; ++k)
                expectedWalk << QStringLiteral("speaker(%1,%2)").arg(r).arg(k);
        expectedWalk << QStringLiteral("closeReview") << expectedWalk.first();
        // The review opens with the focus on speaker(0,0).
        QTRY_COMPARE(QApplication::focusWidget(), testsupport::control(review, expectedWalk.first()));
        for (int i = 0; i < expectedWalk.size(); ++i) {
            QWidget *focused = QApplication::focusWidget();
            walked << focused->objectName();
            QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(focused);
            // Every control the Tab reaches must have a non-empty accessible name.
            QVERIFY2(accessible && !accessible->text(QAccessible::Name).isEmpty(), qPrintable(focused->objectName()));
            QTest::keyClick(focused, Qt::Key_Tab);
        }
        QCOMPARE(walked, expectedWalk);
        // speaker(2,0) is named with a fixed prefix and the present form of the third wrong
        // answer.
        QCOMPARE(testsupport::control(review, QStringLiteral("speaker(2,0)"))->accessibleName(),
                 QStringLiteral("発音 ") + WordTable(Present, wrongRows[2]));

        // Each speaker says its right form as the test's own buttons do.
        audio::CallRecorder recorder;
        // speaker(0,1) says the past form of the first wrong answer, opened and played like the
        // test's own speakers.
        QTest::mouseClick(testsupport::control<QPushButton>(review, QStringLiteral("speaker(0,1)")), Qt::LeftButton);
        QCOMPARE(recorder.calls(),
                 (QList<Call>{{Call::Open, soundPath(WordTable(Past, wrongRows[0]) + QStringLiteral(".mp3")), 1},
                              {Call::Play, {}, 0}}));

        // Closed like a message box: back to the finished test.
        QTest::keyClick(testsupport::control(review, QStringLiteral("closeReview")), Qt::Key_Space);
        QTRY_VERIFY(!window->findChild<AnswerReview *>());
        QCOMPARE(window->state(), TTest::State::Finished);
        QVERIFY(button->isVisible());

        // A restart hides the review button and empties wrongAnswers, and an all-right run
        // afterwards keeps both that way.
        click(*window, QStringLiteral("Command5"));
        QVERIFY(!button->isVisible());
        QVERIFY(window->wrongAnswers().isEmpty());
        for (int row = 1; row <= 5; ++row)
            answer(*window, row, true);
        QCOMPARE(program->messages().last(), scoreMessage(100));
        QCOMPARE(window->state(), TTest::State::Finished);
        QVERIFY(!button->isVisible());
        QVERIFY(window->wrongAnswers().isEmpty());
    }

    // With a record book the review lists exactly the verbs recorded wrong
    // in this run, with what was recorded as typed; the run before the
    // restart is in the book but not in the review.
    void reviewAgreesWithTheRecords()
    {
        const QList<Verb> verbs = realVerbs();
        loadLesson(verbs);
        // The record book is a file beside the program; isOn must report it usable.
        RecordBook book(program->besideProgram(QStringLiteral("records.sqlite3")));
        QVERIFY(book.isOn());
        // Built directly with the book and the whole lesson instead of through openWindow.
        TTest window(&book, wholeLesson(LessonFile, verbs));
        window.show();
        auto answerRun = [&](const QStringList &wrongVerbs) {
            for (int row = 1; row <= verbs.size(); ++row) {
                // A wrong verb gets its right present and participle with x as past; answer then
                // marks it without typing more, while right verbs are filled in by answer itself.
                if (wrongVerbs.contains(WordTable(Present, row)))
                    fillBoxes(window, WordTable(Present, row), QStringLiteral("x"), WordTable(Participle, row));
                answer(window, row, !wrongVerbs.contains(WordTable(Present, row)));
            }
        };
        answerRun({QStringLiteral("go"), QStringLiteral("eat")});
        click(window, QStringLiteral("Command5"));
        // Second run, after the restart, with three other verbs wrong.
        answerRun({QStringLiteral("take"), QStringLiteral("put"), QStringLiteral("come")});

        const QList<AnswerRow> recorded = book.allAnswers();
        // Both runs are recorded, 5 answers each; mid skips the first 5, so only the second run is
        // compared.
        QCOMPARE(recorded.size(), 2 * verbs.size());
        QSet<QString> recordedWrong, reviewed;
        for (const AnswerRow &answer : recorded.mid(verbs.size()))
            if (!answer.correct)
                recordedWrong.insert(answer.stored.present + u'|' + answer.typed.past);
        for (const ReviewRow &row : window.wrongAnswers())
            reviewed.insert(row.forms[Present].right + u'|' + row.forms[Past].typed);
        QCOMPARE(reviewed, (QSet<QString>{"take|x", "put|x", "come|x"}));
        QCOMPARE(reviewed, recordedWrong);
    }

    // Not reachable from the menu, which opens no drill without verbs; even so
    // the window finishes at once with a score of 0.
    void lessonWithoutVerbsFinishesAtOnce()
    {
        // No lesson is loaded in this test, so the fresh program starts with zero words.
        QCOMPARE(WordCount, 0);
        audio::CallRecorder recorder;
        auto window = openWindow();
        // The window finishes while opening: a score of 0 is shown, no sound is called and no
        // review button is shown.
        QCOMPARE(window->state(), TTest::State::Finished);
        QCOMPARE(program->messages(), QStringList{scoreMessage(0)});
        QVERIFY(recorder.calls().isEmpty());
        QVERIFY(!control(*window, QStringLiteral("reviewAnswers"))->isVisible());
    }

    // The score box itself shows the carriage return as a line break, under
    // every style; its text keeps the carriage return.
    void scoreBoxShowsTwoLines_data()
    {
        QTest::addColumn<QString>("style");
        QTest::newRow("Fusion") << QStringLiteral("Fusion");
        QTest::newRow("Windows") << QStringLiteral("Windows");
    }
    void scoreBoxShowsTwoLines()
    {
        QFETCH(QString, style);
        // The style in use is saved, and the scope guard puts it back even when a QCOMPARE returns
        // early.
        const QString styleBefore = QApplication::style()->name();
        QApplication::setStyle(style);
        QCOMPARE(QApplication::style()->name().toLower(), style.toLower());
        const auto restoreStyle = qScopeGuard([&] { QApplication::setStyle(styleBefore); });
        // With an empty message handler the score is read from the modal QMessageBox the watcher
        // finds, not through program->messages().
        setMessageHandler({});
        loadLesson(numberedVerbs(1));
        auto window = openWindow();
        QString boxText;
        int lines = 0;
        // Looks for the box until it is open, reads it and closes it.
        QTimer watcher(window.get());
        connect(&watcher, &QTimer::timeout, window.get(), [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            watcher.stop();
            boxText = box->text();
            if (auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label")))
                lines = qRound(double(label->sizeHint().height()) / label->fontMetrics().height());
            // accept closes the box so that answer can return.
            box->accept();
        });
        // Polls every 10 ms and must start before answer, which does not return while the box is
        // open.
        watcher.start(10);
        answer(*window, 1, true);
        QCOMPARE(boxText, scoreMessage(100));
        QCOMPARE(lines, 2);
    }

    // Through the window switcher: back to the menu, then the test again.
    void returningToTheMenuAndBackStartsAfresh()
    {
        loadLesson(numberedVerbs(3));
        WindowSwitcher switcher;
        // The spy catches switched so the test can wait until the menu is current.
        QSignalSpy switched(&switcher, &WindowSwitcher::switched);
        switcher.showDrill(WindowSwitcher::Drill::Test);
        auto *first = qobject_cast<TTest *>(switcher.currentWindow());
        QVERIFY(first);
        answer(*first, 1, true);
        answer(*first, 2, false);

        audio::CallRecorder recorder;
        // Command3 goes back to the menu, and its only sound call is Free.
        click(*first, QStringLiteral("Command3"));
        QCOMPARE(recorder.calls(), (QList<Call>{{Call::Free, {}, 0}}));
        QVERIFY(switched.wait());
        // wait returns true once the signal comes; the current window is then a FileDlg1.
        QVERIFY(switcher.currentWindow()->inherits("FileDlg1"));

        // Opening the test again gives a window at question 1 with an empty list, though the first
        // run stopped after two answers.
        switcher.showDrill(WindowSwitcher::Drill::Test);
        auto *second = qobject_cast<TTest *>(switcher.currentWindow());
        QVERIFY(second);
        QCOMPARE(questionLabel(*second), QStringLiteral(" 1)"));
        for (int i = 0; i < kListEntries; ++i)
            QVERIFY(!entry(*second, i)->isVisible());
    }
};

// QTEST_MAIN creates the application and runs each private slot as a test, with init and cleanup
// around each.
QTEST_MAIN(TestWindowTest)
#include "test_test_window.moc"
