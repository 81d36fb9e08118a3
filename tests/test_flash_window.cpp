#include "audio/sound.h"
#include "audio/vbmp3.h"
#include "core/shared_state.h"
#include "lesson/lesson_file.h"
#include "windows/application.h"
#include "windows/flash_window.h"
#include "windows/menu_window.h"
#include "windows/window_switcher.h"

#include "testsupport.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <memory>

using testsupport::control;

namespace {

// A call as these tests compare it: what was called, and for an open, the
// file. (Whether the file opened depends on the sound files present.)
struct Step {
    audio::Call::Kind kind;
    QString path;
    bool operator==(const Step &) const = default;
};

QList<Step> steps(const audio::CallRecorder &recorder)
{
    QList<Step> result;
    for (const audio::Call &call : recorder.calls())
        result.append({call.kind, call.path});
    return result;
}

QString soundPath(const QString &word)
{
    return SoundDir + soundFileName(word + QStringLiteral(".mp3"));
}

// Presses Start and stops the real timer, so that the test alone moves the cards.
void startByHand(Flash &flash)
{
    QTest::mouseClick(control<QPushButton>(&flash, QStringLiteral("Command1")), Qt::LeftButton);
    control<QTimer>(&flash, QStringLiteral("Timer1"))->stop();
}

} // namespace

class FlashWindowTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<testsupport::ProgramUnderTest> program;

private slots:
    void initTestCase()
    {
        setUpApplication(*qApp);
    }

    void init()
    {
        program = std::make_unique<testsupport::ProgramUnderTest>();
        const QList<Verb> verbs = {
            {QStringLiteral("go"), QStringLiteral("went"), QStringLiteral("gone"), QStringLiteral("行く")},
            {QStringLiteral("come"), QStringLiteral("came"), QStringLiteral("come"), QStringLiteral("来る")},
            {QStringLiteral("cut"), QStringLiteral("cut"), QStringLiteral("cut"), QStringLiteral("～を切る")},
        };
        for (int row = 1; row <= verbs.size(); ++row)
            for (int column = 0; column < kWordColumns; ++column)
                WordTable(column, row) = verbs[row - 1][column];
        WordCount = int(verbs.size());
    }

    void cleanup() { program.reset(); }

    // The window shuffles once as it opens; the cards then follow the new
    // order (written out here for the fixed shuffle: come, cut, go).
    void cardSequenceShowsAndSpeaksEveryForm()
    {
        testsupport::FixedShuffle shuffle;
        Flash flash;
        flash.show();
        QCOMPARE(shuffle.draws(), 6);

        struct Card {
            QString form, gloss, spoken;
        };
        const QList<Card> cards = {
            {"come", "来る", "come"},         {"came", "来る", "came"},         {"come", "来る", "come"},
            {"cut", "～を切る", "cut"},       {"cut", "～を切る", "cut"},       {"cut", "～を切る", "cut"},
            {"go", "行く", "go"},             {"went", "行く", "went"},         {"gone", "行く", "gone"},
        };
        audio::CallRecorder recorder;
        startByHand(flash);
        auto *label1 = control<QLabel>(&flash, QStringLiteral("Label1"));
        auto *label3 = control<QLabel>(&flash, QStringLiteral("Label3"));
        for (int i = 0; i < cards.size(); ++i) {
            if (i > 0) {
                recorder.clear();
                flash.CardStep();
            }
            QCOMPARE(label1->text(), cards[i].form);
            QCOMPARE(label3->text(), cards[i].gloss);
            QList<Step> expected;
            if (i % 3 == 0)
                expected << Step{audio::Call::Close, {}};
            expected << Step{audio::Call::Open, soundPath(cards[i].spoken)} << Step{audio::Call::Play, {}};
            QCOMPARE(steps(recorder), expected);
        }
        QCOMPARE(flash.state(), Flash::State::Running);
        QCOMPARE(shuffle.draws(), 6);
    }

    // The card of each form of "read" speaks it as the practice does.
    void cardsSpeakReadAsTheRuleSays_data()
    {
        QTest::addColumn<Verb>("verb");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("spoken");
        for (const testsupport::SpokenForm &form : testsupport::spokenFormsOfRead())
            QTest::newRow(qPrintable(form.row)) << form.verb << form.column << form.spoken;
    }
    void cardsSpeakReadAsTheRuleSays()
    {
        QFETCH(Verb, verb);
        QFETCH(int, column);
        QFETCH(QString, spoken);
        for (int c = 0; c < kWordColumns; ++c)
            WordTable(c, 1) = verb[c];
        WordCount = 1;
        Flash flash;
        flash.show();
        audio::CallRecorder recorder;
        startByHand(flash);
        for (int card = 0; card < column; ++card) {
            recorder.clear();
            flash.CardStep();
        }
        QCOMPARE(control<QLabel>(&flash, QStringLiteral("Label1"))->text(), verb[column]);
        QList<Step> expected;
        if (column == Present)
            expected << Step{audio::Call::Close, {}};
        expected << Step{audio::Call::Open, soundPath(spoken)} << Step{audio::Call::Play, {}};
        QCOMPARE(steps(recorder), expected);
    }

    void startShowsTheFirstCardAndRunsTheTimer()
    {
        Flash flash;
        flash.show();
        QCOMPARE(flash.state(), Flash::State::Choosing);
        auto *timer = control<QTimer>(&flash, QStringLiteral("Timer1"));
        QVERIFY(!timer->isActive());
        QVERIFY(!control<QLabel>(&flash, QStringLiteral("Label1"))->isVisible());
        QVERIFY(!control<QLabel>(&flash, QStringLiteral("Label3"))->isVisible());

        QTest::mouseClick(control<QPushButton>(&flash, QStringLiteral("Command1")), Qt::LeftButton);
        QCOMPARE(flash.state(), Flash::State::Running);
        QVERIFY(timer->isActive());
        QCOMPARE(timer->timerType(), Qt::PreciseTimer);
        QCOMPARE(timer->parent(), &flash);
        QVERIFY(!control<QWidget>(&flash, QStringLiteral("Frame1"))->isVisible());
        QVERIFY(control<QLabel>(&flash, QStringLiteral("Label1"))->isVisible());
        QVERIFY(control<QLabel>(&flash, QStringLiteral("Label3"))->isVisible());
        QCOMPARE(control<QLabel>(&flash, QStringLiteral("Label1"))->text(), WordTable(Present, 1));
    }

    void speedOptionsSetTheInterval_data()
    {
        QTest::addColumn<int>("option");  // -1: no option clicked
        QTest::addColumn<int>("interval");
        QTest::newRow("middle preselected") << -1 << 2500;
        QTest::newRow("Option1(0)") << 0 << 1200;
        QTest::newRow("Option1(1)") << 1 << 2500;
        QTest::newRow("Option1(2)") << 2 << 3500;
    }

    void speedOptionsSetTheInterval()
    {
        QFETCH(int, option);
        QFETCH(int, interval);
        Flash flash;
        flash.show();
        QVERIFY(control<QRadioButton>(&flash, QStringLiteral("Option1(1)"))->isChecked());
        auto *timer = control<QTimer>(&flash, QStringLiteral("Timer1"));
        if (option >= 0) {
            // Another speed first: the last click decides.
            for (int clicked : {(option + 1) % 3, option})
                QTest::mouseClick(control<QRadioButton>(&flash, QStringLiteral("Option1(%1)").arg(clicked)),
                                  Qt::LeftButton);
        }
        QVERIFY(!timer->isActive());
        QCOMPARE(flash.cardInterval(), interval);
        QCOMPARE(timer->interval(), interval);

        // The first card shows at once; the next is due one interval after Start.
        QElapsedTimer sinceClick;
        sinceClick.start();
        QTest::mouseClick(control<QPushButton>(&flash, QStringLiteral("Command1")), Qt::LeftButton);
        QCOMPARE(timer->interval(), interval);
        const int remaining = timer->remainingTime();
        QVERIFY2(remaining <= interval && remaining >= interval - sinceClick.elapsed() - 1,
                 qPrintable(QStringLiteral("next card in %1 ms").arg(remaining)));
    }

    // A tick handled late sets the next one at start + 2·interval, not a whole
    // interval after the late one, so lateness never adds up over a lesson.
    void lateTickIsMadeUpAtTheNext()
    {
        Flash flash;
        flash.show();
        QTest::mouseClick(control<QRadioButton>(&flash, QStringLiteral("Option1(0)")), Qt::LeftButton);
        const int interval = flash.cardInterval();
        auto *timer = control<QTimer>(&flash, QStringLiteral("Timer1"));
        bool ticked = false;
        int nextWait = -1;
        // Connected after the window's own handler, so it sees the timer as the tick left it.
        connect(timer, &QTimer::timeout, this, [&] {
            if (!ticked) {
                ticked = true;
                nextWait = timer->interval();
            }
        });

        QElapsedTimer clock;  // started before the window's own clock, so never behind it
        clock.start();
        QTest::mouseClick(control<QPushButton>(&flash, QStringLiteral("Command1")), Qt::LeftButton);
        const qint64 clickTook = clock.elapsed();
        // The event loop is kept busy past the first tick's time, so the tick
        // is handled at least 400 ms late.
        const int lateness = 400;
        QThread::msleep(interval + lateness);
        QTRY_VERIFY_WITH_TIMEOUT(ticked, 5000);
        const qint64 handledBy = clock.elapsed();

        // The window computed its wait at some moment between the sleep's end
        // and now, on a clock at most clickTook behind this one.
        QVERIFY2(nextWait <= interval - lateness + clickTook + 1,
                 qPrintable(QStringLiteral("next card in %1 ms after a tick %2 ms late")
                                .arg(nextWait).arg(lateness)));
        QVERIFY2(nextWait >= 2 * interval - handledBy - 1, qPrintable(QString::number(nextWait)));
        QCOMPARE(flash.state(), Flash::State::Running);
    }

    // Every way back releases the sound component before the menu's load
    // steps start it again, and the lesson stays loaded in its new order.
    void wayBackToTheMenu_data()
    {
        QTest::addColumn<int>("cardSteps");  // before the last action; -1: not started
        QTest::addColumn<bool>("pressBack");  // the last action: Command2, or one more tick
        QTest::newRow("tick after the last card") << 8 << false;
        QTest::newRow("Command2 while choosing") << -1 << true;
        QTest::newRow("Command2 mid-run") << 4 << true;
    }

    void wayBackToTheMenu()
    {
        QFETCH(int, cardSteps);
        QFETCH(bool, pressBack);
        WindowSwitcher switcher;
        switcher.showDrill(WindowSwitcher::Drill::FlashCards);
        QPointer flash = qobject_cast<Flash *>(switcher.currentWindow());
        QVERIFY(flash);
        const WordTableType shuffled = WordTable;

        if (cardSteps >= 0)
            startByHand(*flash);
        for (int i = 0; i < cardSteps; ++i) {
            QCOMPARE(flash->state(), Flash::State::Running);
            flash->CardStep();
        }
        audio::CallRecorder recorder;
        if (pressBack)
            QTest::mouseClick(control<QPushButton>(flash, QStringLiteral("Command2")), Qt::LeftButton);
        else
            flash->CardStep();
        QCOMPARE(flash->state(), Flash::State::Closed);
        QVERIFY(!control<QTimer>(flash, QStringLiteral("Timer1"))->isActive());

        QTRY_VERIFY(flash.isNull());
        auto *menu = qobject_cast<FileDlg1 *>(switcher.currentWindow());
        QVERIFY(menu);
        QCOMPARE(menu->screen(), FileDlg1::Screen::LessonList);
        QCOMPARE(recorder.calls(), (QList<audio::Call>{{audio::Call::Free}, {audio::Call::Init}}));
        QCOMPARE(WordCount, 3);
        QCOMPARE(WordTable, shuffled);
    }

    void cardsAdvanceFormByFormThenVerbByVerb_data()
    {
        QTest::addColumn<int>("verb");
        QTest::addColumn<int>("form");
        QTest::addColumn<int>("wordCount");
        QTest::addColumn<int>("nextVerb");
        QTest::addColumn<int>("nextForm");
        QTest::addColumn<CardMove>("move");
        QTest::newRow("present to past") << 1 << 0 << 3 << 1 << 1 << CardMove::NextForm;
        QTest::newRow("past to participle") << 2 << 1 << 3 << 2 << 2 << CardMove::NextForm;
        QTest::newRow("participle to next verb") << 2 << 2 << 3 << 3 << 0 << CardMove::NextVerb;
        QTest::newRow("last verb ends") << 3 << 2 << 3 << 4 << 0 << CardMove::End;
        QTest::newRow("twenty verbs") << 19 << 2 << 20 << 20 << 0 << CardMove::NextVerb;
        QTest::newRow("no verbs: third tick ends") << 1 << 2 << 0 << 2 << 0 << CardMove::End;
    }

    void cardsAdvanceFormByFormThenVerbByVerb()
    {
        QFETCH(int, verb);
        QFETCH(int, form);
        QFETCH(int, wordCount);
        QFETCH(int, nextVerb);
        QFETCH(int, nextForm);
        QFETCH(CardMove, move);
        CardPosition position{verb, form};
        QCOMPARE(advanceCard(position, wordCount), move);
        QCOMPARE(position, (CardPosition{nextVerb, nextForm}));
    }

    // Each tick is aimed at start + n·interval: lateness is made up, never
    // carried on to the next card.
    void ticksKeepToTheSchedule_data()
    {
        QTest::addColumn<int>("tick");
        QTest::addColumn<int>("interval");
        QTest::addColumn<qint64>("elapsed");
        QTest::addColumn<int>("wait");
        QTest::newRow("first tick") << 1 << 1200 << qint64(0) << 1200;
        QTest::newRow("on time") << 2 << 1200 << qint64(1200) << 1200;
        QTest::newRow("previous tick 7 ms late") << 2 << 1200 << qint64(1207) << 1193;
        QTest::newRow("late in a long lesson") << 60 << 3500 << qint64(59 * 3500 + 40) << 3460;
        QTest::newRow("more than an interval behind") << 5 << 2500 << qint64(13000) << 0;
    }

    void ticksKeepToTheSchedule()
    {
        QFETCH(int, tick);
        QFETCH(int, interval);
        QFETCH(qint64, elapsed);
        QFETCH(int, wait);
        QCOMPARE(msUntilTick(tick, interval, elapsed), wait);
    }
};

QTEST_MAIN(FlashWindowTest)
#include "test_flash_window.moc"
