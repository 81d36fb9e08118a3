/*
 * Tests the lesson menu window, FileDlg1, by finding its child widgets by object name and clicking
 * them, then checking the shared lesson state and which widgets are visible. Before each test,
 * init makes a new program folder holding six lesson files that differ in length and in first
 * verb, so a test can tell which lesson was loaded. cleanup drops that folder. The tests cover
 * several steps: what start-up records and shows; how a lesson label loads its lesson and moves to
 * the level choice; going back; and how a level button lets WindowSwitcher swap the menu for one
 * drill. The last tests cover keyboard focus order and how closing the window ends the program.
 */
#include "audio/vbmp3.h"
#include "core/shared_state.h"
#include "lesson/lesson_writer.h"
#include "windows/application.h"
#include "windows/menu_window.h"
#include "windows/message_box.h"
#include "windows/window_switcher.h"

#include "testsupport.h"

#include <QApplication>
#include <QGroupBox>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// Six verbs to build lessons from; lesson k holds k of them, starting at
// verb k - 1, so that every lesson has its own count and its own first verb.
const QStringList kVerbs = {
    QStringLiteral("go\nwent\ngone\n行く\n"),
    QStringLiteral("come\ncame\ncome\n来る\n"),
    QStringLiteral("have\nhad\nhad\n～を持っている\n"),
    QStringLiteral("do\ndid\ndone\n～をする\n"),
    QStringLiteral("make\nmade\nmade\n～を作る\n"),
    QStringLiteral("get\ngot\ngotten\n～を得る\n"),
};

QString firstPresentForm(int lesson)
{
    // The first line of the verb is its present form; for example, lesson 2 gives "come".
    return kVerbs[lesson - 1].section(QLatin1Char('\n'), 0, 0);
}

QByteArray lessonBytes(int lesson)
{
    QString plain;
    // Lesson k takes k verbs from kVerbs[k-1] on, wrapping round the list: lesson 4 holds do,
    // make, get and go.
    for (int j = 0; j < lesson; ++j)
        plain += kVerbs[(lesson - 1 + j) % kVerbs.size()];
    return testsupport::lessonFileBytes(plain);
}

using testsupport::click;
using testsupport::control;

} // namespace

class MenuWindowTest : public QObject
{
    Q_OBJECT

private:
    // Made new for each test in init and dropped in cleanup, so no test sees another test's
    // program folder.
    std::unique_ptr<testsupport::ProgramUnderTest> program;

    QString dataFile(int lesson) const
    {
        return program->filePath(QStringLiteral("Data/fv%1.dat").arg(lesson));
    }

    // Both screen() and which parts are visible are checked. Frame6 shows only on the lesson list;
    // Frame1 and Command1 show only on the level choice.
    void expectLessonList(FileDlg1 &menu)
    {
        QCOMPARE(menu.screen(), FileDlg1::Screen::LessonList);
        QVERIFY(control<QWidget>(&menu, "Frame6")->isVisible());
        QVERIFY(!control<QWidget>(&menu, "Frame1")->isVisible());
        QVERIFY(!control<QWidget>(&menu, "Command1")->isVisible());
    }

    void expectLevelChoice(FileDlg1 &menu)
    {
        QCOMPARE(menu.screen(), FileDlg1::Screen::LevelChoice);
        QVERIFY(!control<QWidget>(&menu, "Frame6")->isVisible());
        QVERIFY(control<QWidget>(&menu, "Frame1")->isVisible());
        QVERIFY(control<QWidget>(&menu, "Command1")->isVisible());
    }

private slots:
    void initTestCase()
    {
        // Done once for the whole run, before any window is made.
        setUpApplication(*qApp);
    }

    void init()
    {
        program = std::make_unique<testsupport::ProgramUnderTest>();
        for (int lesson = 1; lesson <= 6; ++lesson)
            testsupport::writeFile(dataFile(lesson), lessonBytes(lesson));
    }

    void cleanup() { program.reset(); }

    void startsOnTheLessonListAfterItsLoadSteps()
    {
        // The menu's own start-up sets the sound folder.
        SoundDir.clear();
        // The recorder exists before the menu is made, so it sees every sound call of construction
        // and show: exactly one Init.
        audio::CallRecorder recorder;
        FileDlg1 menu;
        menu.show();
        QCOMPARE(recorder.calls(), QList<audio::Call>{audio::Call{audio::Call::Init}});
        // The sound folder is the program folder's MDA subfolder, with a trailing slash.
        QCOMPARE(SoundDir, program->folder() + QStringLiteral("/MDA/"));
        QCOMPARE(menu.windowTitle(), QStringLiteral("不規則動詞"));
        expectLessonList(menu);
        QVERIFY(control<QWidget>(&menu, "Label1")->isVisible());
        // The fifth caption ends with a full-width space, and captions are compared exactly, so
        // that space must stay.
        const QStringList captions = {
            QStringLiteral("不規則動詞　１"), QStringLiteral("不規則動詞　２"), QStringLiteral("不規則動詞　３"),
            QStringLiteral("不規則動詞　４"), QStringLiteral("不規則動詞　５　"), QStringLiteral("不規則動詞　６"),
        };
        for (int i = 0; i < 6; ++i) {
            auto *label = control<QLabel>(&menu, qPrintable(QStringLiteral("Label2(%1)").arg(i)));
            QCOMPARE(label->text(), captions[i]);
            QVERIFY(label->isVisible());
        }
        // The menu bar holds a single End entry that acts directly and has no submenu.
        const QList<QAction *> entries = menu.menuBar()->actions();
        QCOMPARE(entries.size(), 1);
        QCOMPARE(entries[0]->objectName(), QStringLiteral("End"));
        QCOMPARE(entries[0]->text(), QStringLiteral("終了(&E)"));
        QVERIFY(!entries[0]->menu());
        // No lesson is loaded until a label is clicked.
        QCOMPARE(WordCount, 0);
    }

    void eachLabelLoadsItsLesson_data()
    {
        QTest::addColumn<int>("label");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("title");
        QTest::newRow("Label2(0)") << 0 << "fv1" << QStringLiteral("Ｌｅｓｓｏｎ １");
        QTest::newRow("Label2(1)") << 1 << "fv2" << QStringLiteral("Ｌｅｓｓｏｎ ２");
        QTest::newRow("Label2(2)") << 2 << "fv3" << QStringLiteral("Ｌｅｓｓｏｎ ３");
        QTest::newRow("Label2(3)") << 3 << "fv4" << QStringLiteral("Ｌｅｓｓｏｎ ４");
        QTest::newRow("Label2(4)") << 4 << "fv5" << QStringLiteral("Ｌｅｓｓｏｎ ５");
        QTest::newRow("Label2(5)") << 5 << "fv6" << QStringLiteral("Ｌｅｓｓｏｎ ６");
    }

    void eachLabelLoadsItsLesson()
    {
        QFETCH(int, label);
        QFETCH(QString, file);
        QFETCH(QString, title);
        FileDlg1 menu;
        menu.show();
        click(&menu, qPrintable(QStringLiteral("Label2(%1)").arg(label)));
        QCOMPARE(LessonFile, file);
        QCOMPARE(LessonTitle, title);
        // Label i loads lesson i + 1, which holds i + 1 verbs. For Label2(2) that is three verbs,
        // and row 1 is "have".
        QCOMPARE(WordCount, label + 1);
        QCOMPARE(WordTable(Present, 1), firstPresentForm(label + 1));
        // A good lesson loads without showing any message.
        QVERIFY(program->messages().isEmpty());
        expectLevelChoice(menu);
    }

    void backThenAnotherLesson()
    {
        FileDlg1 menu;
        menu.show();
        click(&menu, "Label2(3)");
        click(&menu, "Command1");
        expectLessonList(menu);
        // Going back keeps the lesson loaded.
        QCOMPARE(WordCount, 4);
        QCOMPARE(LessonTitle, QStringLiteral("Ｌｅｓｓｏｎ ４"));

        click(&menu, "Label2(1)");
        expectLevelChoice(menu);
        QCOMPARE(LessonFile, QStringLiteral("fv2"));
        QCOMPARE(LessonTitle, QStringLiteral("Ｌｅｓｓｏｎ ２"));
        // Lesson 4 filled rows 1 to 4 with do, make, get and go. Lesson 2 writes only rows 1 and
        // 2, with come and have, and leaves row 3 as it was.
        QCOMPARE(WordCount, 2);
        // Rows above the new count keep the verbs of the lesson before.
        QCOMPARE(WordTable(Present, 3), QStringLiteral("get"));
    }

    void levelButtonReplacesTheMenuByItsDrill_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("drillClass");
        QTest::newRow("Command2(0)") << 0 << "Flash";
        QTest::newRow("Command2(1)") << 1 << "TStudy";
        QTest::newRow("Command2(2)") << 2 << "TTest";
    }

    void levelButtonReplacesTheMenuByItsDrill()
    {
        QFETCH(int, level);
        QFETCH(QString, drillClass);
        WindowSwitcher switcher;
        switcher.showMenu();
        // The menu is held by a QPointer, so the test can see when the switcher deletes it.
        QPointer<QWidget> menu = switcher.currentWindow();
        click(menu, "Label2(0)");
        // A double click on the button asks twice; only one drill opens.
        QSignalSpy switched(&switcher, &WindowSwitcher::switched);
        click(menu, qPrintable(QStringLiteral("Command2(%1)").arg(level)));
        click(menu, qPrintable(QStringLiteral("Command2(%1)").arg(level)));
        QTRY_VERIFY(menu.isNull());
        // Queued events run before the signal is counted, so a second drill opened by the second
        // click would show up in the count.
        QCoreApplication::processEvents();
        QCOMPARE(switched.size(), 1);
        QCOMPARE(switcher.currentWindow()->metaObject()->className(), drillClass.toLatin1());
        QVERIFY(switcher.currentWindow()->isVisible());
        // After the switch, the drill is the only main window left open.
        QCOMPARE(testsupport::openMainWindows(), 1);
    }

    void focusMovesAmongTheButtonsInOrder()
    {
        FileDlg1 menu;
        menu.show();
        click(&menu, "Label2(0)");
        QStringList order;
        // Walks the whole focus chain, from Command1 back round to Command1, and keeps only the
        // widgets reachable by Tab.
        QWidget *widget = control<QWidget>(&menu, "Command1");
        do {
            if (widget->focusPolicy() & Qt::TabFocus)
                order << widget->objectName();
            widget = widget->nextInFocusChain();
        } while (widget != control<QWidget>(&menu, "Command1"));
        // The lesson labels, reachable from the keyboard too, come after the
        // buttons and the records' check box; only one of the two groups is
        // visible at a time.
        QCOMPARE(order, (QStringList{"Command1", "Command2(0)", "Command2(1)", "Command2(2)",
                                     "MissedOnly", "Label2(0)", "Label2(1)", "Label2(2)", "Label2(3)",
                                     "Label2(4)", "Label2(5)"}));
    }

    void closingTheFrameEndsTheProgramAndReleasesSound()
    {
        WindowSwitcher switcher;
        switcher.showMenu();
        QSignalSpy ended(&switcher, &WindowSwitcher::ended);
        // The recorder starts after showMenu, so the Init of start-up is not recorded and only
        // Free is expected.
        audio::CallRecorder recorder;
        switcher.currentWindow()->close();
        // Waits up to five seconds for the switcher to report that the program ended.
        QVERIFY(ended.wait(5000));
        QCOMPARE(recorder.calls(), QList<audio::Call>{audio::Call{audio::Call::Free}});
        QVERIFY(!switcher.currentWindow());
    }
};

QTEST_MAIN(MenuWindowTest)
#include "test_menu_window.moc"
