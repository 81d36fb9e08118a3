// Long use: 1,000 rounds (300 under the sanitizers) of menu → flash cards →
// menu → practice → menu → test → menu through the window switcher, on the
// built lessons and sounds. Every menu begins a new cycle of the sound
// component and every drill speaks and sounds its cues before it releases it
// again; the one sound device stays open through all of it.
// Memory after the last round must stay within 2 MB of what it was after
// round 100, once every cache has filled. In the sanitizer build
// LeakSanitizer checks at exit that nothing leaked.

#include "core/shared_state.h"
#include "windows/application.h"
#include "windows/flash_window.h"
#include "windows/message_box.h"
#include "windows/window_switcher.h"

#include "testsupport.h"

#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
// From the sanitizer runtime (GCC installs no header for it).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

using namespace Qt::StringLiterals;

namespace {

#if defined(__SANITIZE_ADDRESS__)
// Every round costs about three times as much under the sanitizers; 300
// rounds still show LeakSanitizer any leak and the allocated bytes any
// growth of more than a few kilobytes a round.
constexpr int kRounds = 300;
#else
constexpr int kRounds = 1000;
#endif
constexpr int kSettledRound = 100;
constexpr qint64 kAllowedGrowth = 2 * 1024 * 1024;

// The memory that would grow with a leak: the resident size, once the
// allocator has handed back the free pages it keeps (how many it keeps
// depends on how the sound threads happened to meet the UI thread in its
// heap); or under AddressSanitizer, whose quarantine of freed blocks makes
// the resident size meaningless, the bytes still allocated.
qint64 memoryInUse()
{
#if defined(__SANITIZE_ADDRESS__)
    return qint64(__sanitizer_get_current_allocated_bytes());
#else
    malloc_trim(0);
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        qFatal("cannot read /proc/self/status");
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong() * 1024;
    }
    qFatal("no VmRSS in /proc/self/status");
#endif
}

using testsupport::click;
using testsupport::control;

// The offscreen platform warns at every window it shows. Thousands of those
// would reach Qt Test's limit of warnings, after which it drops every
// message, the figures of the test among them.
QtMessageHandler testHandler = nullptr;

void dropSizeHintWarnings(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (!text.contains(u"propagateSizeHints"_s))
        testHandler(type, context, text);
}

} // namespace

class SoakTest : public QObject
{
    Q_OBJECT

private:
    QStringList messages;

    // Clicks `name` in the open window and waits for the switcher to replace it.
    static bool clickAndSwitch(WindowSwitcher &switcher, const QString &name)
    {
        QSignalSpy switched(&switcher, &WindowSwitcher::switched);
        click(switcher.currentWindow(), name);
        return switched.wait(5000);
    }

    // What each drill does before the learner goes back: the flash cards show
    // and speak three cards, the practice sounds the OK cue and speaks the
    // present form, the test marks a right answer.
    static void useDrill(QWidget *drill, int level)
    {
        switch (level) {
        case 0: {
            click(drill, u"Command1"_s);
            auto *flash = qobject_cast<Flash *>(drill);
            flash->CardStep();
            flash->CardStep();
            break;
        }
        case 1:
            QTest::keyClicks(control<QLineEdit>(drill, u"Text1"_s), WordTable(Present, 1));
            click(drill, u"Command5"_s);
            break;
        case 2:
            for (int column : {Present, Past, Participle})
                control<QLineEdit>(drill, u"Text%1"_s.arg(column + 1))->setText(WordTable(column, 1));
            click(drill, u"Command1"_s);
            break;
        }
    }

    // One round from the menu: a lesson, each drill in turn, back to the menu.
    bool round(WindowSwitcher &switcher, int number)
    {
        for (int level = 0; level < 3; ++level) {
            click(switcher.currentWindow(), u"Label2(%1)"_s.arg((number + level) % 6));
            if (!clickAndSwitch(switcher, u"Command2(%1)"_s.arg(level)))
                return false;
            useDrill(switcher.currentWindow(), level);
            const QString back = level == 0 ? u"Command2"_s : u"Command3"_s;
            if (!clickAndSwitch(switcher, back))
                return false;
        }
        return true;
    }

private slots:
    void initTestCase()
    {
        testHandler = qInstallMessageHandler(dropSizeHintWarnings);
        setUpApplication(*qApp);
        setProgramFolder(testsupport::builtProgramFolder());
        setMessageHandler([this](QWidget *, const QString &text) { messages << text; });
    }

    void cleanupTestCase()
    {
        setMessageHandler({});
        qInstallMessageHandler(testHandler);
    }

    void memoryHoldsStillOverManyRounds()
    {
        WindowSwitcher switcher;
        switcher.showMenu();
        qint64 settled = 0;
        for (int number = 1; number <= kRounds; ++number) {
            QVERIFY2(round(switcher, number), qPrintable(u"round %1 did not return to the menu"_s.arg(number)));
            QCOMPARE(messages, QStringList());
            // Windows deleted later must be gone before memory is read.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            if (number == kSettledRound)
                settled = memoryInUse();
        }
        const qint64 last = memoryInUse();
        qInfo("memory in use after round %d: %lld KiB, after round %d: %lld KiB (%+lld KiB)", kSettledRound,
              settled / 1024, kRounds, last / 1024, (last - settled) / 1024);
        QVERIFY2(last - settled <= kAllowedGrowth, "memory grew by more than 2 MB");
    }
};

QTEST_MAIN(SoakTest)
#include "test_soak.moc"
