/*
 * Checks each window against its Qt Designer layout. readUiFile reads the .ui file into a table of
 * rectangles and fonts, keyed by the program's control names. The test then opens the window in a
 * given state, shows it, grabs it once, and compares every control of that table. Each data row
 * pairs a window factory with its .ui file, the controls the window places itself, and the
 * expected visibility and background colour of named controls. init gives every row a fresh
 * program folder, an empty lesson 1 file and a one-verb word table, and cleanup releases them.
 */
#include "core/shared_state.h"
#include "windows/application.h"
#include "windows/flash_window.h"
#include "windows/menu_window.h"
#include "windows/study_window.h"
#include "windows/ttest_window.h"

#include "testsupport.h"

#include <QFile>
#include <QFontInfo>
#include <QHash>
#include <QImage>
#include <QMainWindow>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QXmlStreamReader>

#include <memory>

// The windows in each of their states, rendered offscreen and measured
// against their Qt Designer files: every control of the file in its place
// and in its font size and weight, the font that actually draws it the one
// that stands in for the file's Japanese font, and the named controls shown
// or hidden as the state asks, on their colours.

namespace {

// What the .ui file says of one control.
struct UiControl {
    // Taken from the geometry property; a rect still null after parsing means the widget had none,
    // and readUiFile drops such entries.
    QRect rect;      // relative to its parent
    QString font;    // the font the file names; empty: none
    // Point size parsed from the style-sheet font rule, such as 9 in font: bold 9pt "name"; stays
    // 0 when no rule matched.
    qreal points = 0;
    // True only when the rule starts with the word bold.
    bool bold = false;
};

// The program's name of a control the file calls `uiName`: Label2_3 is "Label2(3)".
QString programName(const QString &uiName)
{
    // The greedy first group splits at the last underscore followed only by digits to the end, so
    // Command2_0 gives Command2(0) and a_b_3 gives a_b(3); Frame1 has no such tail and is returned
    // unchanged.
    static const QRegularExpression element(QStringLiteral("^(.+)_(\\d+)$"));
    const QRegularExpressionMatch match = element.match(uiName);
    return match.hasMatch() ? match.captured(1) + u'(' + match.captured(2) + u')' : uiName;
}

// What a .ui file gives: the size of the client area, and every widget
// with a geometry, by its program name.
struct UiLayout {
    // Width and height from the centralwidget's minimumSize; stays invalid when the file gives
    // none, which the test then rejects.
    QSize client;
    QHash<QString, UiControl> controls;
};

UiLayout readUiFile(const QString &file)
{
    // Reads from the source tree's resources folder; an unreadable file aborts the whole test run.
    QFile ui(QStringLiteral(FUKISOKU_SOURCE_DIR "/resources/") + file);
    if (!ui.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(file));
    // Group 1 is the optional bold, group 2 the size in points, group 3 the quoted family.
    static const QRegularExpression fontRule(QStringLiteral("font:\\s*(bold\\s+)?([0-9.]+)pt\\s+\"([^\"]+)\""));
    UiLayout layout;
    QHash<QString, UiControl> &controls = layout.controls;
    QStringList widgets;  // the open <widget> elements, innermost last
    // Name of the property element now open; it is cleared at its end tag, so value elements
    // outside a property are skipped.
    QString property;
    QXmlStreamReader xml(&ui);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const auto tag = xml.name();
            // Each widget start pushes its program name, so properties met until its end tag
            // belong to this innermost widget.
            if (tag == QLatin1String("widget"))
                widgets << programName(xml.attributes().value(QLatin1String("name")).toString());
            else if (tag == QLatin1String("property"))
                property = xml.attributes().value(QLatin1String("name")).toString();
            else if (widgets.isEmpty() || property.isEmpty())
                continue;
            else if (property == QLatin1String("minimumSize") && tag == QLatin1String("size")
                     && widgets.last() == QLatin1String("centralwidget")) {
                // Reads the width and height children; readNextStartElement returns false at the
                // size element's end tag, ending the loop there.
                while (xml.readNextStartElement()) {
                    const int value = xml.readElementText().toInt();
                    if (xml.name() == QLatin1String("width"))
                        layout.client.setWidth(value);
                    else if (xml.name() == QLatin1String("height"))
                        layout.client.setHeight(value);
                }
            } else if (property == QLatin1String("geometry") && tag == QLatin1String("rect")) {
                // moveLeft and moveTop keep the size and setWidth and setHeight keep the top-left
                // corner, so the order of x, y, width and height in the file does not matter.
                QRect rect;
                while (xml.readNextStartElement()) {
                    const int value = xml.readElementText().toInt();
                    if (xml.name() == QLatin1String("x"))
                        rect.moveLeft(value);
                    else if (xml.name() == QLatin1String("y"))
                        rect.moveTop(value);
                    else if (xml.name() == QLatin1String("width"))
                        rect.setWidth(value);
                    else if (xml.name() == QLatin1String("height"))
                        rect.setHeight(value);
                }
                // operator[] creates the entry when no style-sheet font was seen yet, so geometry
                // and font of one widget merge into one UiControl in either order.
                controls[widgets.last()].rect = rect;
            } else if (property == QLatin1String("styleSheet") && tag == QLatin1String("string")) {
                // Only the first font rule in the sheet counts; a sheet without one leaves the
                // font empty, and the font checks are skipped for that control.
                const QRegularExpressionMatch font = fontRule.match(xml.readElementText());
                if (font.hasMatch()) {
                    UiControl &control = controls[widgets.last()];
                    control.bold = !font.captured(1).isEmpty();
                    control.points = font.captured(2).toDouble();
                    control.font = font.captured(3);
                }
            }
        } else if (xml.isEndElement()) {
            // Each widget end pops the name its start pushed, keeping the stack balanced.
            if (xml.name() == QLatin1String("widget"))
                widgets.removeLast();
            else if (xml.name() == QLatin1String("property"))
                property.clear();
        }
    }
    // A malformed file aborts the run instead of comparing a partial layout.
    if (xml.hasError())
        qFatal("%s: %s", qPrintable(file), qPrintable(xml.errorString()));
    // Only widgets placed by a geometry are controls (not the window, its
    // client area or its menu bar).
    for (auto it = controls.begin(); it != controls.end();)
        it = it->rect.isNull() ? controls.erase(it) : std::next(it);
    return layout;
}

// The font that draws each Japanese font the layouts name.
QString drawingFont(const QString &uiFont)
{
    // Each Japanese family the layouts use maps to the IPA font expected to draw it.
    static const QHash<QString, QString> fonts = {
        {QStringLiteral("ＭＳ 明朝"), QStringLiteral("IPAMincho")},
        {QStringLiteral("ＭＳ Ｐ明朝"), QStringLiteral("IPAPMincho")},
        {QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic")},
    };
    // An unmapped family yields a sentence naming it in place of a family, so the comparison fails
    // with that family in its message.
    return fonts.value(uiFont, QStringLiteral("no font stands in for ") + uiFont);
}

// A named control in one state: shown or hidden, and the colour inside its
// top-right corner (invalid: not checked).
struct Control {
    QString name;
    bool visible;
    QColor back = {};
};

// One data row: how to reach the window's state, which layout file to compare with, and what to
// expect of the named controls.
struct WindowState {
    // Builds the window and drives it into the row's state; the test function shows it afterwards.
    std::function<std::unique_ptr<QMainWindow>()> open;
    QString uiFile;
    QStringList placedByTheWindow;  // controls the window itself moves or sizes
    QList<Control> controls;
};

void click(QWidget *window, const QString &name)
{
    // QTest clicks at the centre of the control found by object name anywhere below the window.
    QTest::mouseClick(window->findChild<QWidget *>(name), Qt::LeftButton);
}

QList<Control> menuControls(bool levelChoice)
{
    // Label1 is visible on both screens; the lesson-list frame and the level-choice controls swap
    // visibility with levelChoice.
    QList<Control> controls = {
        {"Label1", true, QColor("#00FF00")},
        {"Frame6", !levelChoice},
        {"Frame1", levelChoice},
        {"Command2(0)", levelChoice},
        {"Command2(1)", levelChoice},
        {"Command2(2)", levelChoice},
        {"Command1", levelChoice},
    };
    // Six lesson labels, Label2(0) to Label2(5), shown only on the lesson list and drawn on
    // yellow.
    for (int i = 0; i < 6; ++i)
        controls.append({QStringLiteral("Label2(%1)").arg(i), !levelChoice, QColor("#FFFF00")});
    return controls;
}

QList<Control> flashControls(bool running)
{
    // Command2 shows in both states; the choosing controls hide once the cards run, and Label1 and
    // Label3 appear.
    return {
        {"Frame1", !running},
        {"Label2", !running, QColor("#FFFF00")},
        {"Option1(0)", !running},
        {"Option1(1)", !running},
        {"Option1(2)", !running},
        {"Command1", !running},
        {"Label1", running, QColor("#FFFFC0")},
        {"Label3", running},
        {"Command2", true},
    };
}

QList<Control> practiceControls()
{
    QList<Control> controls = {
        {"Label1", true, QColor("#00FF00")},
        {"Label2", true, QColor("#00FF00")},
        {"Label3", true, QColor("#FF8000")},
        {"Label6", true},
        {"Label4", true},
        {"Picture1", true},
        {"Picture2", true},
        {"Command4", true},
        {"Label5", true, QColor("#FF8000")},
        {"Label8(0)", true, QColor("#FFFF80")},
        {"Label8(1)", true, QColor("#FFFF80")},
        {"Label8(2)", true, QColor("#FFFF80")},
        {"Text1", true},
        {"Text2", true},
        {"Text3", true},
        {"Command5", true},
        {"Command1", true},
        {"Command2", true},
        {"Command3", true},
    };
    // At the opening only the first verb's list entry shows.
    for (int k = 0; k < kPracticeListEntries; ++k)
        controls.append({QStringLiteral("Label7(%1)").arg(k), k == 0, QColor("#FFFFFF")});
    return controls;
}

// Command5, answerScroll and reviewAnswers are hidden before any answer is given.
QList<Control> testControls()
{
    QList<Control> controls = {
        {"Label1", true}, {"Label4", true}, {"Text1", true}, {"Text2", true}, {"Text3", true},
        {"Command1", true}, {"Command5", false}, {"answerScroll", false}, {"reviewAnswers", false},
    };
    // No answer yet, so no list entry shows.
    for (int k = 0; k < kListEntries; ++k)
        controls.append({QStringLiteral("Label6(%1)").arg(k), false});
    return controls;
}

} // namespace

// Every row of the layout test and the gloss test builds its window on the state init prepared.
class WindowLayoutTest : public QObject
{
    Q_OBJECT

private:
    // A fresh program folder and shared state for each test function, made in init and released in
    // cleanup.
    std::unique_ptr<testsupport::ProgramUnderTest> program;

private slots:
    void initTestCase()
    {
        setUpApplication(*qApp);
    }

    void init()
    {
        program = std::make_unique<testsupport::ProgramUnderTest>();
        // Each row starts with an empty lesson 1 file and a one-word table holding the present
        // form and gloss at index 1, with WordCount 1.
        testsupport::writeFile(program->filePath(QStringLiteral("Data/fv1.dat")), QByteArray());
        WordTable(Present, 1) = QStringLiteral("go");
        // glossLabelWidensToItsText expects Label3 to show exactly this gloss.
        WordTable(Gloss, 1) = QStringLiteral("～を持っている");
        WordCount = 1;
    }

    void cleanup() { program.reset(); }

    void controlsSitWhereTheLayoutPutsThem_data()
    {
        QTest::addColumn<WindowState>("state");
        const QString menu = QStringLiteral("menu.ui");
        const QString flash = QStringLiteral("flash.ui");
        QTest::newRow("menu, lesson list")
            << WindowState{[] { return std::make_unique<FileDlg1>(); }, menu, {}, menuControls(false)};
        // The window is shown before the click, so the lesson label is on screen; clicking
        // Label2(0) moves the menu to its level-choice screen.
        QTest::newRow("menu, level choice") << WindowState{[] {
            auto window = std::make_unique<FileDlg1>();
            window->show();
            click(window.get(), QStringLiteral("Label2(0)"));
            return window;
        }, menu, {}, menuControls(true)};
        // The gloss label grows to the width of its text (see glossLabelWidensToItsText).
        QTest::newRow("flash cards, choosing")
            << WindowState{[] { return std::make_unique<Flash>(); }, flash, {"Label3"}, flashControls(false)};
        QTest::newRow("flash cards, running") << WindowState{[] {
            auto window = std::make_unique<Flash>();
            window->show();
            click(window.get(), QStringLiteral("Command1"));
            // Stopping Timer1 holds the running cards still, so the grab shows a steady state.
            window->findChild<QTimer *>(QStringLiteral("Timer1"))->stop();
            return window;
        }, flash, {"Label3"}, flashControls(true)};
        QTest::newRow("practice, opening") << WindowState{[] { return std::make_unique<TStudy>(); },
                                                          QStringLiteral("study.ui"), {}, practiceControls()};
        // Each row starts with the one-verb table again (init), so the empty
        // lesson chosen above does not end this test at once.
        QTest::newRow("test, opening") << WindowState{[] { return std::make_unique<TTest>(); },
                                                      QStringLiteral("ttest.ui"), {}, testControls()};
    }

    // Checks the client size and fixed window size, then every layout control's place and font,
    // then the named controls' visibility and colour.
    void controlsSitWhereTheLayoutPutsThem()
    {
        QFETCH(WindowState, state);
        const UiLayout ui = readUiFile(state.uiFile);
        const QHash<QString, UiControl> &layout = ui.controls;
        // At least 8 controls must parse, so an empty or misread file cannot pass the loop below
        // with nothing to check.
        QVERIFY(layout.size() >= 8);
        const std::unique_ptr<QMainWindow> window = state.open();
        window->show();
        // Grabbed once after show; every colour check reads this one picture.
        const QImage picture = window->grab().toImage();

        QVERIFY(ui.client.isValid());
        QCOMPARE(window->centralWidget()->size(), ui.client);
        // Equal minimum and maximum sizes mean the window cannot be resized.
        QCOMPARE(window->minimumSize(), window->maximumSize());
        for (auto it = layout.begin(); it != layout.end(); ++it) {
            auto *control = window->findChild<QWidget *>(it.key());
            QVERIFY2(control, qPrintable(it.key()));
            const QByteArray what = it.key().toUtf8();
            // Controls the window places itself skip only the geometry check; their font is still
            // compared.
            if (!state.placedByTheWindow.contains(it.key()))
                QVERIFY2(control->geometry() == it->rect,
                         qPrintable(QStringLiteral("%1 at %2,%3 %4x%5")
                                        .arg(it.key())
                                        .arg(control->x())
                                        .arg(control->y())
                                        .arg(control->width())
                                        .arg(control->height())));
            if (!it->font.isEmpty()) {
                // QFontInfo reports the family actually resolved for drawing, not the one
                // requested, so this checks the font substitution.
                QCOMPARE(QFontInfo(control->font()).family(), drawingFont(it->font));
                QVERIFY2(qFuzzyCompare(control->font().pointSizeF(), it->points), what.constData());
                QVERIFY2(control->font().bold() == it->bold, what.constData());
            }
        }
        for (const Control &expected : state.controls) {
            auto *control = window->findChild<QWidget *>(expected.name);
            QVERIFY2(control, qPrintable(expected.name));
            const QByteArray what = expected.name.toUtf8();
            QVERIFY2(control->isVisible() == expected.visible, what.constData());
            // Colours are checked only on visible controls, since hidden ones are not drawn in the
            // grab.
            if (expected.back.isValid() && expected.visible) {
                // Two pixels left of the right edge and one below the top, mapped to window
                // coordinates to match the grab; a control 100 wide at window x 10 is sampled at x
                // 108.
                const QPoint corner = control->mapTo(window.get(), QPoint(control->width() - 2, 1));
                QVERIFY2(picture.pixelColor(corner) == expected.back, what.constData());
            }
        }
    }

    // Runs the flash cards and checks that Label3 keeps its layout position, height, font and
    // size, but is at least as wide as its gloss text.
    void glossLabelWidensToItsText()
    {
        const UiControl place = readUiFile(QStringLiteral("flash.ui")).controls.value(QStringLiteral("Label3"));
        Flash flash;
        flash.show();
        click(&flash, QStringLiteral("Command1"));
        flash.findChild<QTimer *>(QStringLiteral("Timer1"))->stop();
        auto *label3 = flash.findChild<QLabel *>(QStringLiteral("Label3"));
        QVERIFY(label3->isVisible());
        QCOMPARE(label3->text(), QStringLiteral("～を持っている"));
        QCOMPARE(label3->pos(), place.rect.topLeft());
        QCOMPARE(label3->height(), place.rect.height());
        // The width may exceed the layout's but must hold the whole text advance.
        QVERIFY(label3->width() >= label3->fontMetrics().horizontalAdvance(label3->text()));
        QCOMPARE(QFontInfo(label3->font()).family(), drawingFont(place.font));
        QVERIFY(qFuzzyCompare(label3->font().pointSizeF(), place.points));
    }
};

QTEST_MAIN(WindowLayoutTest)
#include "test_window_layout.moc"
