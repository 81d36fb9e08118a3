// The ways out of each window, through the window switcher as the program
// runs them: 終了 in every window releases the sound component and ends the
// program; going back to the menu from a drill releases the component before
// the new menu's load steps start it again, and keeps the lesson as the
// drill left it.

#include "audio/vbmp3.h"
#include "core/shared_state.h"
#include "lesson/lesson_file.h"
#include "windows/application.h"
#include "windows/font_configuration.h"
#include "windows/menu_window.h"
#include "windows/message_box.h"
#include "windows/window_switcher.h"

#include "testsupport.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

using namespace Qt::StringLiterals;
using testsupport::click;
using testsupport::control;

namespace {

using Drill = WindowSwitcher::Drill;

// Opens the row's window in `switcher` (and starts the flash cards, for the
// rows that run them).
using Open = std::function<void(WindowSwitcher &)>;

Open drill(Drill kind, bool startCards = false)
{
    return [kind, startCards](WindowSwitcher &switcher) {
        switcher.showDrill(kind);
        if (startCards) {
            click(switcher.currentWindow(), u"Command1"_s);
            control<QTimer>(switcher.currentWindow(), u"Timer1"_s)->stop();
        }
    };
}

// Notes whether the font configuration had been read when the first main
// window received its first event, while it was being built.
class FirstWindowWatcher : public QObject
{
public:
    explicit FirstWindowWatcher(const FontConfigurationLoader &fonts)
        : fonts(fonts)
    {
    }

    bool seen = false;
    bool fontsReadWhenBuilt = false;

protected:
    bool eventFilter(QObject *watched, QEvent *) override
    {
        if (!seen && qobject_cast<QMainWindow *>(watched)) {
            seen = true;
            fontsReadWhenBuilt = fonts.isRead();
        }
        return false;
    }

private:
    const FontConfigurationLoader &fonts;
};

} // namespace

Q_DECLARE_METATYPE(Open)
Q_DECLARE_METATYPE(WindowSwitcher::Drill)

class WindowSwitchingTest : public QObject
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
            {u"go"_s, u"went"_s, u"gone"_s, u"行く"_s},
            {u"come"_s, u"came"_s, u"come"_s, u"来る"_s},
        };
        QCOMPARE(testsupport::loadAsLessonOne(verbs).outcome, ParsedLesson::Complete);
    }

    void cleanup() { program.reset(); }

    // The first window is built only once the font configuration has been
    // read whole, so that Qt does not read it a second time on the UI thread;
    // a loader that detached its thread, or a switcher that did not wait,
    // would build the menu while the reading still runs.
    void firstWindowWaitsForTheFontConfiguration()
    {
        using namespace std::chrono_literals;
        // A reading slower than building the menu (the sleep stands for the
        // slowness; nothing here waits on it).
        FontConfigurationLoader fonts([] { std::this_thread::sleep_for(300ms); });
        FirstWindowWatcher watcher(fonts);
        qApp->installEventFilter(&watcher);
        WindowSwitcher switcher(nullptr, &fonts);
        switcher.showMenu();
        qApp->removeEventFilter(&watcher);
        QVERIFY(watcher.seen);
        QVERIFY2(watcher.fontsReadWhenBuilt, "the menu was built while the font configuration was still read");
        QVERIFY(fonts.isRead());
    }

    void endMenuEntryInEveryWindow_data()
    {
        QTest::addColumn<Open>("open");
        QTest::addColumn<QString>("entry");
        QTest::newRow("menu") << Open([](WindowSwitcher &switcher) { switcher.showMenu(); }) << u"End"_s;
        QTest::newRow("flash cards, choosing") << drill(Drill::FlashCards) << u"end"_s;
        QTest::newRow("flash cards, running") << drill(Drill::FlashCards, true) << u"end"_s;
        QTest::newRow("practice") << drill(Drill::Practice) << u"end"_s;
        QTest::newRow("test") << drill(Drill::Test) << u"end"_s;
    }

    void endMenuEntryInEveryWindow()
    {
        QFETCH(Open, open);
        QFETCH(QString, entry);
        WindowSwitcher switcher;
        open(switcher);
        QSignalSpy ended(&switcher, &WindowSwitcher::ended);
        audio::CallRecorder recorder;

        control<QAction>(switcher.currentWindow(), entry)->trigger();

        QVERIFY(ended.wait(5000));
        QCOMPARE(recorder.calls(), QList<audio::Call>{audio::Call{audio::Call::Free}});
        QVERIFY(!switcher.currentWindow());
        QCOMPARE(testsupport::openMainWindows(), 0);
    }

    // The flash cards' ways back are rows of their own test, which also
    // follows the timer (test_flash_window).
    void backToTheMenuReleasesTheSoundFirst_data()
    {
        QTest::addColumn<Drill>("kind");
        QTest::addColumn<QStringList>("clicks");  // in the drill, in order
        QTest::newRow("practice, return button") << Drill::Practice << QStringList{u"Command3"_s};
        QTest::newRow("practice, past the last verb")
            << Drill::Practice << QStringList{u"Picture2"_s, u"Picture2"_s};
        QTest::newRow("test, return button") << Drill::Test << QStringList{u"Command3"_s};
    }

    void backToTheMenuReleasesTheSoundFirst()
    {
        QFETCH(Drill, kind);
        QFETCH(QStringList, clicks);
        WindowSwitcher switcher;
        switcher.showDrill(kind);
        QPointer<QWidget> drillWindow = switcher.currentWindow();
        const WordTableType shuffled = WordTable;
        audio::CallRecorder recorder;

        for (const QString &name : clicks)
            click(drillWindow, name);

        QTRY_VERIFY(drillWindow.isNull());
        auto *menu = qobject_cast<FileDlg1 *>(switcher.currentWindow());
        QVERIFY(menu);
        QCOMPARE(menu->screen(), FileDlg1::Screen::LessonList);
        QCOMPARE(recorder.calls(), (QList<audio::Call>{{audio::Call::Free}, {audio::Call::Init}}));
        QCOMPARE(WordCount, 2);
        QCOMPARE(WordTable, shuffled);
        QCOMPARE(testsupport::openMainWindows(), 1);
    }
};

QTEST_MAIN(WindowSwitchingTest)
#include "test_window_switching.moc"
