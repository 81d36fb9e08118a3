#include "core/shared_state.h"
#include "windows/application.h"
#include "windows/clickable_label.h"
#include "windows/flash_window.h"
#include "windows/menu_window.h"
#include "windows/message_box.h"
#include "windows/study_window.h"
#include "windows/ttest_window.h"

#include "testsupport.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

// What a screen reader and a keyboard user get from the windows: every
// picture control is named by its tooltip, every text box by its heading,
// and the lesson labels of the menu are reached with Tab and chosen with
// Space or Enter, looking as before while they do not have the focus.

namespace {

QString accessibleName(QObject *object)
{
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(object);
    return accessible ? accessible->text(QAccessible::Name) : QString();
}

// A picture control shows a picture and no caption of its own. Qt's own
// helpers (the menu bar's overflow button) are not the window's controls.
bool isPictureControl(QWidget *control)
{
    if (control->objectName().startsWith(u"qt_"))
        return false;
    if (auto *button = qobject_cast<QAbstractButton *>(control))
        return button->text().isEmpty();
    // A clickable label the keyboard cannot reach is no control of its own
    // (a lesson's record while there is none).
    if (auto *label = qobject_cast<ClickableLabel *>(control))
        return label->text().isEmpty() && label->focusPolicy() != Qt::NoFocus;
    return false;
}

std::unique_ptr<QWidget> makeWindow(const QString &kind)
{
    if (kind == u"menu")
        return std::make_unique<FileDlg1>();
    if (kind == u"flash")
        return std::make_unique<Flash>();
    if (kind == u"practice")
        return std::make_unique<TStudy>();
    return std::make_unique<TTest>();
}

using testsupport::control;

} // namespace

class AccessibilityTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        setUpApplication(*qApp);
        setMessageHandler([](QWidget *, const QString &) {});
    }

    void init()
    {
        resetSharedState();
        setProgramFolder(testsupport::builtProgramFolder());
        WordTable(Present, 1) = QStringLiteral("go");
        WordTable(Past, 1) = QStringLiteral("went");
        WordTable(Participle, 1) = QStringLiteral("gone");
        WordTable(Gloss, 1) = QStringLiteral("行く");
        WordCount = 1;
    }

    void cleanupTestCase() { setMessageHandler({}); }

    void pictureControlsAreNamedByTheirTooltips_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("pictureControls");
        QTest::addRow("menu") << u"menu"_s << QStringList{u"Command1"_s};
        QTest::addRow("flash") << u"flash"_s << QStringList{u"Command2"_s};
        QTest::addRow("practice") << u"practice"_s
                                  << QStringList{u"Picture1"_s, u"Picture2"_s, u"Command1"_s,
                                                 u"Command2"_s, u"Command3"_s, u"Command5"_s};
        QTest::addRow("test") << u"test"_s
                              << QStringList{u"Command3"_s, u"Command4"_s, u"Command6"_s,
                                             u"Command7"_s};
    }

    void pictureControlsAreNamedByTheirTooltips()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, pictureControls);
        const auto window = makeWindow(kind);
        QStringList found;
        for (QWidget *widget : window->findChildren<QWidget *>()) {
            if (!isPictureControl(widget))
                continue;
            found << widget->objectName();
            QVERIFY2(!widget->toolTip().isEmpty(), qPrintable(widget->objectName()));
            QCOMPARE(accessibleName(widget), widget->toolTip());
        }
        found.sort();
        pictureControls.sort();
        QCOMPARE(found, pictureControls);
    }

    void textBoxesAreNamedByTheirHeadings_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addRow("practice") << u"practice"_s;
        QTest::addRow("test") << u"test"_s;
    }

    void textBoxesAreNamedByTheirHeadings()
    {
        QFETCH(QString, kind);
        const auto window = makeWindow(kind);
        const QStringList headings{u"現在形"_s, u"過去形"_s, u"過去分詞"_s};
        QCOMPARE(window->findChildren<QLineEdit *>().size(), 3);
        for (int k = 0; k < 3; ++k)
            QCOMPARE(accessibleName(control(window.get(), u"Text%1"_s.arg(k + 1))), headings[k]);
    }

    void lessonLabelsAreButtonsForAssistiveTools()
    {
        FileDlg1 menu;
        menu.show();
        auto *label = control(&menu, u"Label2(4)"_s);
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(label);
        QVERIFY(accessible);
        QCOMPARE(accessible->role(), QAccessible::Button);
        QCOMPARE(accessible->text(QAccessible::Name), u"不規則動詞　５　"_s);
        QVERIFY(accessible->state().focusable);
        QAccessibleActionInterface *actions = accessible->actionInterface();
        QVERIFY(actions);
        QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
        actions->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(menu.screen(), FileDlg1::Screen::LevelChoice);
        QCOMPARE(LessonFile, u"fv5"_s);
    }

    // The key chooses the lesson label Tab brought the focus to, and the focus
    // then goes to the back button, the first of the buttons (the whole Tab
    // walk of every window is a table in the keyboard test).
    void lessonLabelChosenFromTheKeyboard_data()
    {
        QTest::addColumn<int>("key");
        QTest::addRow("Space") << int(Qt::Key_Space);
        QTest::addRow("Return") << int(Qt::Key_Return);
        QTest::addRow("keypad Enter") << int(Qt::Key_Enter);
    }

    void lessonLabelChosenFromTheKeyboard()
    {
        QFETCH(int, key);
        FileDlg1 menu;
        menu.show();
        QVERIFY(QTest::qWaitForWindowActive(&menu));
        QCOMPARE(QApplication::focusWidget(), control(&menu, u"Label2(0)"_s));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), u"Label2(2)"_s);

        const Qt::KeyboardModifiers modifiers = key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
        QCOMPARE(menu.screen(), FileDlg1::Screen::LevelChoice);
        QCOMPARE(LessonFile, u"fv3"_s);
        // The keyboard is on the first drill, so that a second key opens it.
        QCOMPARE(QApplication::focusWidget(), control(&menu, u"Command2(0)"_s));

        // Back to the lessons (Shift+Tab reaches the back button): the
        // keyboard is on the first lesson again.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), control(&menu, u"Command1"_s));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QCOMPARE(menu.screen(), FileDlg1::Screen::LessonList);
        QCOMPARE(QApplication::focusWidget(), control(&menu, u"Label2(0)"_s));
    }

    void otherKeysDoNotChooseALesson()
    {
        FileDlg1 menu;
        menu.show();
        QVERIFY(QTest::qWaitForWindowActive(&menu));
        QWidget *first = control(&menu, u"Label2(0)"_s);
        QCOMPARE(QApplication::focusWidget(), first);
        QTest::keyClick(first, Qt::Key_A);
        QTest::keyClick(first, Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(menu.screen(), FileDlg1::Screen::LessonList);
    }

    // A lesson label looks exactly like a plain label with its caption and
    // colours, also when it holds the focus the window opened with; a frame
    // shows only while the keyboard has brought the focus to it.
    void lessonLabelLooksUnchangedUnlessFocusedFromTheKeyboard()
    {
        FileDlg1 menu;
        menu.show();
        QVERIFY(QTest::qWaitForWindowActive(&menu));
        auto plainTwin = [](QLabel *label) {
            auto *plain = new QLabel(label->parentWidget());
            plain->setGeometry(label->geometry());
            plain->setStyleSheet(label->styleSheet());
            plain->setText(label->text());
            plain->show();
            return plain->grab().toImage();
        };

        auto *first = qobject_cast<QLabel *>(control(&menu, u"Label2(0)"_s));
        QVERIFY(first->hasFocus());
        QCOMPARE(first->grab().toImage(), plainTwin(first));

        auto *label = qobject_cast<QLabel *>(control(&menu, u"Label2(1)"_s));
        QVERIFY(!label->hasFocus());
        const QImage unfocused = label->grab().toImage();
        QCOMPARE(unfocused, plainTwin(label));

        label->setFocus(Qt::TabFocusReason);
        QVERIFY(label->hasFocus());
        QVERIFY(label->grab().toImage() != unfocused);
    }
};

QTEST_MAIN(AccessibilityTest)
#include "test_accessibility.moc"
