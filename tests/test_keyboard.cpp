#include "audio/vbmp3.h"
#include "core/shared_state.h"
#include "lesson/lesson_file.h"
#include "records/records.h"
#include "windows/application.h"
#include "windows/clickable_label.h"
#include "windows/flash_window.h"
#include "windows/keyboard.h"
#include "windows/menu_window.h"
#include "windows/message_box.h"
#include "windows/study_window.h"
#include "windows/ttest_window.h"

#include "testsupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QInputMethodQueryEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using testsupport::control;

namespace {

enum class Kind { Menu, Flash, Practice, Test };

const QList<Kind> kKinds{Kind::Menu, Kind::Flash, Kind::Practice, Kind::Test};

QString kindName(Kind kind)
{
    switch (kind) {
    case Kind::Menu: return QStringLiteral("menu");
    case Kind::Flash: return QStringLiteral("flash");
    case Kind::Practice: return QStringLiteral("practice");
    case Kind::Test: return QStringLiteral("test");
    }
    return {};
}

std::unique_ptr<QMainWindow> makeWindow(Kind kind)
{
    switch (kind) {
    case Kind::Menu: return std::make_unique<FileDlg1>();
    case Kind::Flash: return std::make_unique<Flash>();
    case Kind::Practice: return std::make_unique<TStudy>();
    case Kind::Test: return std::make_unique<TTest>();
    }
    return {};
}

// Every control of `window` that a learner presses: its push buttons and the
// clickable labels and picture boxes that take the keyboard focus.
QStringList pressableControls(const QMainWindow &window)
{
    QStringList names;
    for (QPushButton *button : window.findChildren<QPushButton *>())
        names.append(button->objectName());
    for (ClickableLabel *label : window.findChildren<ClickableLabel *>())
        if (label->focusPolicy() != Qt::NoFocus)
            names.append(label->objectName());
    return names;
}

void sendKey(QWidget *to, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers, bool autoRepeat)
{
    const QString text = key == Qt::Key_Space ? QStringLiteral(" ") : QStringLiteral("\r");
    QKeyEvent event(type, key, modifiers, text, autoRepeat);
    QApplication::sendEvent(to, &event);
}

} // namespace

Q_DECLARE_METATYPE(Kind)

class KeyboardTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<testsupport::ProgramUnderTest> program;

    void loadLesson(int verbs)
    {
        QList<Verb> list;
        for (int n = 1; n <= verbs; ++n)
            list.append({QStringLiteral("present%1").arg(n), QStringLiteral("past%1").arg(n),
                          QStringLiteral("participle%1").arg(n), QStringLiteral("意味%1").arg(n)});
        QCOMPARE(testsupport::loadAsLessonOne(list).outcome, ParsedLesson::Complete);
    }

    static std::unique_ptr<QMainWindow> openWindow(Kind kind)
    {
        auto window = makeWindow(kind);
        window->show();
        QApplication::setActiveWindow(window.get());
        if (!QTest::qWaitForWindowActive(window.get()))
            qFatal("the %s window does not become active", qPrintable(kindName(kind)));
        return window;
    }

    // Brings the window to the screen on which `shown` is visible: the level
    // choice of the menu, the finished state of the test.
    static void bringIntoView(Kind kind, QMainWindow &window, const QWidget *shown)
    {
        if (shown->isVisible())
            return;
        if (kind == Kind::Menu)
            testsupport::click(&window, QStringLiteral("Label2(0)"));
        if (auto *test = qobject_cast<TTest *>(&window)) {
            for (int tries = 0; tries < kMaxWords && test->state() == TTest::State::Testing; ++tries)
                testsupport::click(test, QStringLiteral("Command1"));
        }
    }

private slots:
    void initTestCase()
    {
        setUpApplication(*qApp);
    }

    void init()
    {
        program = std::make_unique<testsupport::ProgramUnderTest>();
        loadLesson(3);
    }

    void cleanup()
    {
        vbmp3_free();
        program.reset();
    }

    void keysThatPressAButton_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<bool>("presses");
        QTest::newRow("Space") << int(Qt::Key_Space) << Qt::KeyboardModifiers() << true;
        QTest::newRow("Return") << int(Qt::Key_Return) << Qt::KeyboardModifiers() << true;
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier) << true;
        QTest::newRow("Shift+Space") << int(Qt::Key_Space) << Qt::KeyboardModifiers(Qt::ShiftModifier) << false;
        QTest::newRow("Ctrl+Return") << int(Qt::Key_Return) << Qt::KeyboardModifiers(Qt::ControlModifier) << false;
        QTest::newRow("Alt+Return") << int(Qt::Key_Return) << Qt::KeyboardModifiers(Qt::AltModifier) << false;
        QTest::newRow("Tab") << int(Qt::Key_Tab) << Qt::KeyboardModifiers() << false;
        QTest::newRow("letter") << int(Qt::Key_A) << Qt::KeyboardModifiers() << false;
    }
    void keysThatPressAButton()
    {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(bool, presses);
        QCOMPARE(pressesButton(key, modifiers), presses);
    }

    // Every push button and picture button of the four windows, with each
    // key that presses it.
    void focusedButtonsArePressedByKeys_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        init();
        for (Kind kind : kKinds) {
            const auto window = makeWindow(kind);
            const QStringList names = pressableControls(*window);
            if (names.isEmpty())
                qFatal("the %s window has nothing to press", qPrintable(kindName(kind)));
            for (const QString &name : names) {
                const QString row = kindName(kind) + u' ' + name + u' ';
                QTest::newRow(qPrintable(row + QStringLiteral("Return")))
                    << kind << name << int(Qt::Key_Return) << Qt::KeyboardModifiers();
                QTest::newRow(qPrintable(row + QStringLiteral("Enter")))
                    << kind << name << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier);
                QTest::newRow(qPrintable(row + QStringLiteral("Space")))
                    << kind << name << int(Qt::Key_Space) << Qt::KeyboardModifiers();
            }
        }
        cleanup();
    }
    void focusedButtonsArePressedByKeys()
    {
        QFETCH(Kind, kind);
        QFETCH(QString, name);
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);

        const auto window = openWindow(kind);
        QWidget *pressed = control(window.get(), name);
        bringIntoView(kind, *window, pressed);
        QVERIFY2(pressed->isVisible(), qPrintable(name));
        pressed->setFocus(Qt::TabFocusReason);
        QCOMPARE(QApplication::focusWidget(), pressed);

        auto *button = qobject_cast<QAbstractButton *>(pressed);
        auto *label = qobject_cast<ClickableLabel *>(pressed);
        QVERIFY(button || label);
        std::unique_ptr<QSignalSpy> clicks = button
            ? std::make_unique<QSignalSpy>(button, &QAbstractButton::clicked)
            : std::make_unique<QSignalSpy>(label, &ClickableLabel::clicked);

        // The release of a key pressed elsewhere, and auto-repeats, do nothing.
        sendKey(pressed, QEvent::KeyRelease, key, modifiers, false);
        sendKey(pressed, QEvent::KeyPress, key, modifiers, true);
        QCOMPARE(clicks->count(), 0);

        // The press itself presses the button, once.
        sendKey(pressed, QEvent::KeyPress, key, modifiers, false);
        QCOMPARE(clicks->count(), 1);
        sendKey(pressed, QEvent::KeyPress, key, modifiers, true);
        sendKey(pressed, QEvent::KeyRelease, key, modifiers, false);
        QCOMPARE(clicks->count(), 1);
    }

    // Enter marks only from the first box; the other two take it as nothing.
    void enterInTheOtherTestBoxesDoesNotMark_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("Text2") << QStringLiteral("Text2");
        QTest::newRow("Text3") << QStringLiteral("Text3");
    }
    void enterInTheOtherTestBoxesDoesNotMark()
    {
        QFETCH(QString, name);
        const auto window = openWindow(Kind::Test);
        auto *box = control<QLineEdit>(window.get(), name);
        box->setFocus();
        QTest::keyClicks(box, QStringLiteral("went"));
        audio::CallRecorder recorder;
        QTest::keyClick(box, Qt::Key_Return);
        QTest::keyClick(box, Qt::Key_Enter, Qt::KeypadModifier);
        QVERIFY(recorder.calls().isEmpty());
        QCOMPARE(control<QLabel>(window.get(), QStringLiteral("Label3"))->text(), QStringLiteral(" 1)"));
        QVERIFY(!control<QLabel>(window.get(), QStringLiteral("Label6(0)"))->isVisible());
        QCOMPARE(box->text(), QStringLiteral("went"));
    }

    // The Enter that marks the last answer opens the score box; once it is
    // closed the focus is on the restart button, so the next Enter restarts
    // rather than leaves, and the release of the first Enter does nothing.
    void focusGoesToRestartAfterTheScoreBox()
    {
        loadLesson(1);
        const auto window = openWindow(Kind::Test);
        auto *test = static_cast<TTest *>(window.get());
        auto *first = control<QLineEdit>(window.get(), QStringLiteral("Text1"));
        auto *restart = control<QPushButton>(window.get(), QStringLiteral("Command5"));
        first->setFocus();
        QTest::keyPress(first, Qt::Key_Return);
        QCOMPARE(program->messages().size(), 1);
        QCOMPARE(test->state(), TTest::State::Finished);
        QCOMPARE(QApplication::focusWidget(), restart);

        QTest::keyRelease(restart, Qt::Key_Return);
        QCOMPARE(test->state(), TTest::State::Finished);
        QTest::keyClick(restart, Qt::Key_Return);
        QCOMPARE(test->state(), TTest::State::Testing);
    }

    // Tab walks each window's controls in the window's focus order, from the
    // control that has the focus when the screen opens, and round again. On
    // the menu's level choice (reached from the keyboard, so the first drill
    // has the focus) the records' check box follows the level buttons while
    // it can be ticked.
    void tabWalksTheFocusOrder_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("records"); // menu only: "", "none missed", "missed"
        QTest::addColumn<bool>("levels");      // menu only: choose a lesson from the keyboard first
        QTest::addColumn<int>("answered");     // test only: answers marked wrong first (of 20 verbs when above 3)
        QTest::addColumn<QStringList>("order");
        const QStringList lessons{"Label2(0)", "Label2(1)", "Label2(2)", "Label2(3)",
                                  "Label2(4)", "Label2(5)", "Label2(0)"};
        const QStringList levels{"Command2(0)", "Command2(1)", "Command2(2)", "Command1", "Command2(0)"};
        const QStringList levelsAndMissed{"Command2(0)", "Command2(1)", "Command2(2)", "MissedOnly",
                                          "Command1", "Command2(0)"};
        QTest::newRow("menu lessons") << Kind::Menu << QString() << false << 0 << lessons;
        // A lesson's record shown, and the link to the progress window, follow
        // the lesson labels.
        QTest::newRow("menu lessons, records")
            << Kind::Menu << QStringLiteral("missed") << false << 0
            << QStringList{"Label2(0)", "Label2(1)", "Label2(2)", "Label2(3)", "Label2(4)",
                           "Label2(5)", "Record(0)", "progressLink", "Label2(0)"};
        QTest::newRow("menu levels") << Kind::Menu << QString() << true << 0 << levels;
        QTest::newRow("menu levels, nothing missed") << Kind::Menu << QStringLiteral("none missed") << true << 0 << levels;
        QTest::newRow("menu levels, missed verbs") << Kind::Menu << QStringLiteral("missed") << true << 0 << levelsAndMissed;
        QTest::newRow("flash") << Kind::Flash << QString() << false << 0
                               << QStringList{"Option1(0)", "Command1", "Command2", "Option1(0)"};
        QTest::newRow("practice") << Kind::Practice << QString() << false << 0
                                  << QStringList{"Picture1", "Picture2", "Command3", "Command4", "Command5",
                                                 "Command1", "Command2", "Text1", "Text2", "Text3", "Picture1"};
        QTest::newRow("test") << Kind::Test << QString() << false << 0
                              << QStringList{"Command1", "Command2", "Command3", "Command4", "Text1",
                                             "Text2", "Text3", "Command6", "Command7", "Command1"};
        // The controls this program adds come after the window's own: the
        // answer list's scroll bar once the list can scroll, the review's
        // button once a run with a mistake is over.
        QTest::newRow("test, list scrolls") << Kind::Test << QString() << false << 18
                                            << QStringList{"Text1", "Text2", "Text3", "Command6", "Command7",
                                                           "answerScroll", "Command1", "Command2", "Command3",
                                                           "Command4", "Text1"};
        QTest::newRow("test, finished with mistakes") << Kind::Test << QString() << false << 3
                                                      << QStringList{"Command5", "reviewAnswers", "Command3",
                                                                     "Command5"};
    }
    void tabWalksTheFocusOrder()
    {
        QFETCH(Kind, kind);
        QFETCH(QString, records);
        QFETCH(bool, levels);
        QFETCH(int, answered);
        QFETCH(QStringList, order);
        if (answered > 3)
            loadLesson(kMaxWords);

        QTemporaryDir recordsDir;
        QVERIFY(recordsDir.isValid());
        std::unique_ptr<RecordBook> book;
        if (!records.isEmpty()) {
            book = std::make_unique<RecordBook>(recordsDir.filePath(QStringLiteral("records.sqlite3")));
            QVERIFY(book->isOn());
            const qint64 run = book->startRun(1, lessonDigest(readLessonFile(lessonPath(LessonFile)).verbs),
                                              RunKind::WholeLesson);
            const Verb first{QStringLiteral("present1"), QStringLiteral("past1"), QStringLiteral("participle1"),
                             QStringLiteral("意味1")};
            QVERIFY(book->recordAnswer(run, formsOf(first), {}, records == u"none missed"));
        }
        std::unique_ptr<QMainWindow> window;
        if (book) {
            window = std::make_unique<FileDlg1>(book.get());
            window->show();
            QApplication::setActiveWindow(window.get());
            QVERIFY(QTest::qWaitForWindowActive(window.get()));
        } else {
            window = openWindow(kind);
        }
        for (int i = 0; i < answered; ++i)
            testsupport::click(window.get(), QStringLiteral("Command1"));
        if (levels) {
            QCOMPARE(QApplication::focusWidget(), control(window.get(), QStringLiteral("Label2(0)")));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
            QCOMPARE(static_cast<FileDlg1 *>(window.get())->screen(), FileDlg1::Screen::LevelChoice);
            QCOMPARE(control(window.get(), QStringLiteral("MissedOnly"))->isVisible(), book != nullptr);
        }

        QStringList visited;
        for (int i = 0; i < order.size(); ++i) {
            visited.append(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QCOMPARE(visited, order);
    }

    // A lesson chosen from the keyboard hands the focus to the first drill,
    // so that a second Enter opens the flash cards rather than going back to
    // the lessons; one chosen with the mouse leaves the focus where the
    // window puts it.
    void choosingALessonFocusesTheFirstDrill_data()
    {
        QTest::addColumn<int>("key");  // 0: the mouse
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<QString>("focused");
        QTest::newRow("Space") << int(Qt::Key_Space) << Qt::KeyboardModifiers() << QStringLiteral("Command2(0)");
        QTest::newRow("Return") << int(Qt::Key_Return) << Qt::KeyboardModifiers() << QStringLiteral("Command2(0)");
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier)
                                      << QStringLiteral("Command2(0)");
        QTest::newRow("mouse") << 0 << Qt::KeyboardModifiers() << QStringLiteral("Command1");
    }
    void choosingALessonFocusesTheFirstDrill()
    {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(QString, focused);
        const auto window = openWindow(Kind::Menu);
        auto *menu = static_cast<FileDlg1 *>(window.get());
        QWidget *lesson = control(menu, QStringLiteral("Label2(0)"));
        lesson->setFocus(Qt::TabFocusReason);
        if (key)
            QTest::keyClick(lesson, Qt::Key(key), modifiers);
        else
            QTest::mouseClick(lesson, Qt::LeftButton);
        QCOMPARE(menu->screen(), FileDlg1::Screen::LevelChoice);
        QVERIFY(QApplication::focusWidget());
        QCOMPARE(QApplication::focusWidget()->objectName(), focused);
        if (!key)
            return;
        // The second Enter opens the flash cards.
        QSignalSpy drills(menu, &FileDlg1::drillChosen);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(drills.count(), 1);
        QCOMPARE(drills[0][0].toInt(), 0);
    }

    // The answer boxes of the practice and the test take no input method.
    void answerBoxesRefuseTheInputMethod_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("name");
        for (Kind kind : {Kind::Practice, Kind::Test})
            for (const char *name : {"Text1", "Text2", "Text3"})
                QTest::newRow(qPrintable(kindName(kind) + u' ' + QLatin1String(name)))
                    << kind << QString::fromLatin1(name);
    }
    void answerBoxesRefuseTheInputMethod()
    {
        QFETCH(Kind, kind);
        QFETCH(QString, name);
        const auto window = openWindow(kind);
        auto *box = control<QLineEdit>(window.get(), name);
        box->setFocus();
        QVERIFY(!box->testAttribute(Qt::WA_InputMethodEnabled));
        // What Qt asks the focused widget before it hands keys to a method.
        QInputMethodQueryEvent query(Qt::ImEnabled);
        QApplication::sendEvent(box, &query);
        QVERIFY(!query.value(Qt::ImEnabled).toBool());
        // Keys still go into the box.
        QTest::keyClicks(box, QStringLiteral("go"));
        QCOMPARE(box->text(), QStringLiteral("go"));
    }
};

QTEST_MAIN(KeyboardTest)
#include "test_keyboard.moc"
