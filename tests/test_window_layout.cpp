#include "core/shared_state.h"
#include "windows/application.h"
#include "windows/flash_window.h"
#include "windows/menu_window.h"
#include "windows/study_window.h"

#include "testsupport.h"

#include <QFontInfo>
#include <QImage>
#include <QMainWindow>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

// The menu and the flash cards in each of their states, rendered offscreen and
// measured against their layouts: every named control in its place, shown or
// hidden as the state asks, in its font and on its colour.

namespace {

struct Control {
    QString name;
    QRect rect;      // relative to the control's parent
    bool visible;    // in this state
    QString family;  // the font that actually draws it; empty: not checked
    qreal points = 0;
    bool bold = false;
    QColor back = {};  // the colour inside its top-right corner; invalid: not checked
};

struct WindowState {
    std::function<std::unique_ptr<QMainWindow>()> open;
    QSize client;
    QList<Control> controls;
};

const QString mincho = QStringLiteral("IPAMincho");
const QString pMincho = QStringLiteral("IPAPMincho");

void click(QWidget *window, const QString &name)
{
    QTest::mouseClick(window->findChild<QWidget *>(name), Qt::LeftButton);
}

QList<Control> menuControls(bool levelChoice)
{
    QList<Control> controls = {
        {"Label1", {112, 8, 238, 27}, true, mincho, 18, false, QColor("#00FF00")},
        {"Frame6", {136, 64, 276, 294}, !levelChoice},
        {"Frame1", {128, 112, 297, 201}, levelChoice},
        {"Command2(0)", {16, 32, 265, 41}, levelChoice, pMincho, 15.6},
        {"Command2(1)", {16, 88, 265, 41}, levelChoice, pMincho, 12},
        {"Command2(2)", {16, 144, 265, 41}, levelChoice, pMincho, 12},
        {"Command1", {496, 400, 33, 41}, levelChoice},
    };
    for (int i = 0; i < 6; ++i)
        controls.append({QStringLiteral("Label2(%1)").arg(i), {40, 40 + 40 * i, 183, 23}, !levelChoice, mincho, 15,
                         false, QColor("#FFFF00")});
    return controls;
}

QList<Control> flashControls(bool running)
{
    return {
        {"Frame1", {152, 56, 393, 241}, !running},
        {"Label2", {32, 24, 339, 18}, !running, pMincho, 13.8, false, QColor("#FFFF00")},
        {"Option1(0)", {112, 64, 169, 25}, !running, pMincho, 16.8, true},
        {"Option1(1)", {112, 104, 169, 25}, !running, pMincho, 16.8, true},
        {"Option1(2)", {112, 144, 169, 25}, !running, pMincho, 16.8, true},
        {"Command1", {88, 184, 209, 33}, !running, pMincho, 16.8, true},
        {"Label1", {-1, 144, 634, 120}, running, pMincho, 90, true, QColor("#FFFFC0")},
        {"Command2", {584, 344, 41, 41}, true},
    };
}

QList<Control> practiceControls()
{
    const QString pGothic = QStringLiteral("IPAPGothic");
    QList<Control> controls = {
        {"Label1", {16, 13, 126, 26}, true, mincho, 18, false, QColor("#00FF00")},
        {"Label2", {168, 13, 201, 26}, true, mincho, 18, false, QColor("#00FF00")},
        {"Label3", {10, 58, 52, 27}, true, mincho, 18, false, QColor("#FF8000")},
        {"Label6", {70, 56, 302, 31}, true, mincho, 15},
        {"Label4", {8, 96, 366, 33}, true, mincho, 13.8},
        {"Picture1", {160, 136, 27, 27}, true},
        {"Picture2", {296, 136, 27, 27}, true},
        {"Command4", {8, 144, 92, 30}, true, mincho, 12},
        {"Label5", {8, 192, 50, 26}, true, mincho, 18, false, QColor("#FF8000")},
        {"Label8(0)", {32, 232, 65, 25}, true, pGothic, 14.4, false, QColor("#FFFF80")},
        {"Label8(1)", {160, 232, 65, 25}, true, pGothic, 14.4, false, QColor("#FFFF80")},
        {"Label8(2)", {272, 232, 81, 25}, true, pGothic, 14.4, false, QColor("#FFFF80")},
        {"Text1", {8, 264, 113, 33}, true, pMincho, 13.8},
        {"Text2", {128, 264, 121, 33}, true, pMincho, 13.8},
        {"Text3", {256, 264, 121, 33}, true, pMincho, 13.8},
        {"Command5", {56, 312, 33, 34}, true},
        {"Command1", {176, 312, 33, 33}, true},
        {"Command2", {304, 312, 33, 33}, true},
        {"Command3", {16, 400, 44, 39}, true},
    };
    // At the opening only the first verb's list entry shows.
    for (int k = 0; k < kPracticeListEntries; ++k)
        controls.append({QStringLiteral("Label7(%1)").arg(k), {392, 8 + 24 * k, 265, 25}, k == 0, mincho, 10.2,
                         false, QColor("#FFFFFF")});
    return controls;
}

// Label3 keeps its place and height and grows to the width of its text.
const QRect label3Place(16, 8, 20, 66);

} // namespace

class WindowLayoutTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir programDir;

private slots:
    void initTestCase()
    {
        setUpApplication(*qApp);
        QVERIFY(programDir.isValid());
        setProgramFolder(programDir.path());
        testsupport::writeFile(programDir.filePath(QStringLiteral("Data/fv1.dat")), QByteArray());
        WordTable(Present, 1) = QStringLiteral("go");
        WordTable(Gloss, 1) = QStringLiteral("～を持っている");
        WordCount = 1;
    }

    void controlsSitWhereTheLayoutPutsThem_data()
    {
        QTest::addColumn<WindowState>("state");
        QTest::newRow("menu, lesson list")
            << WindowState{[] { return std::make_unique<FileDlg1>(); }, {545, 450}, menuControls(false)};
        QTest::newRow("menu, level choice") << WindowState{[] {
            auto menu = std::make_unique<FileDlg1>();
            menu->show();
            click(menu.get(), QStringLiteral("Label2(0)"));
            return menu;
        }, {545, 450}, menuControls(true)};
        QTest::newRow("flash cards, choosing")
            << WindowState{[] { return std::make_unique<Flash>(); }, {633, 387}, flashControls(false)};
        QTest::newRow("flash cards, running") << WindowState{[] {
            auto flash = std::make_unique<Flash>();
            flash->show();
            click(flash.get(), QStringLiteral("Command1"));
            flash->findChild<QTimer *>(QStringLiteral("Timer1"))->stop();
            return flash;
        }, {633, 387}, flashControls(true)};
        QTest::newRow("practice, opening")
            << WindowState{[] { return std::make_unique<TStudy>(); }, {666, 447}, practiceControls()};
    }

    void controlsSitWhereTheLayoutPutsThem()
    {
        QFETCH(WindowState, state);
        const std::unique_ptr<QMainWindow> window = state.open();
        window->show();
        const QImage picture = window->grab().toImage();

        QCOMPARE(window->centralWidget()->size(), state.client);
        QCOMPARE(window->minimumSize(), window->maximumSize());
        for (const Control &expected : state.controls) {
            auto *control = window->findChild<QWidget *>(expected.name);
            QVERIFY2(control, qPrintable(expected.name));
            const QByteArray what = expected.name.toUtf8();
            QVERIFY2(control->geometry() == expected.rect, what.constData());
            QVERIFY2(control->isVisible() == expected.visible, what.constData());
            if (!expected.family.isEmpty()) {
                QVERIFY2(QFontInfo(control->font()).family() == expected.family, what.constData());
                QVERIFY2(qFuzzyCompare(control->font().pointSizeF(), expected.points), what.constData());
                QVERIFY2(control->font().bold() == expected.bold, what.constData());
            }
            if (expected.back.isValid() && expected.visible) {
                const QPoint corner = control->mapTo(window.get(), QPoint(control->width() - 2, 1));
                QVERIFY2(picture.pixelColor(corner) == expected.back, what.constData());
            }
        }
    }

    void glossLabelWidensToItsText()
    {
        Flash flash;
        flash.show();
        click(&flash, QStringLiteral("Command1"));
        flash.findChild<QTimer *>(QStringLiteral("Timer1"))->stop();
        auto *label3 = flash.findChild<QLabel *>(QStringLiteral("Label3"));
        QVERIFY(label3->isVisible());
        QCOMPARE(label3->text(), QStringLiteral("～を持っている"));
        QCOMPARE(label3->pos(), label3Place.topLeft());
        QCOMPARE(label3->height(), label3Place.height());
        QVERIFY(label3->width() >= label3->fontMetrics().horizontalAdvance(label3->text()));
        QCOMPARE(QFontInfo(label3->font()).family(), pMincho);
        QVERIFY(qFuzzyCompare(label3->font().pointSizeF(), 49.8));
    }
};

QTEST_MAIN(WindowLayoutTest)
#include "test_window_layout.moc"
