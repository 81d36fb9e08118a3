// Every window on a screen scaled to 200 %: twice as many pixels, and every
// picture drawn from its @2x file, none scaled up from the 1x one.

#include "core/shared_state.h"
#include "windows/application.h"
#include "windows/flash_window.h"
#include "windows/menu_window.h"
#include "windows/progress_window.h"
#include "windows/study_window.h"
#include "windows/ttest_window.h"
#include "windows/window_look.h"

#include "testsupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QTest>

#include <functional>
#include <memory>

namespace {

using OpenWindow = std::function<std::unique_ptr<QMainWindow>()>;

// The largest difference of one colour channel between `a` and `b` over
// `area` (device pixels); only pixels that `b` paints opaquely count.
int largestDifference(const QImage &a, const QImage &b, const QRect &area)
{
    int largest = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            if (qAlpha(q) < 255)
                continue;
            largest = std::max({largest, qAbs(qRed(p) - qRed(q)), qAbs(qGreen(p) - qGreen(q)),
                                qAbs(qBlue(p) - qBlue(q))});
        }
    return largest;
}

// A 1x picture scaled up to twice its size, pixel by pixel: what a window
// without @2x files would draw.
QImage scaledUp(const QString &path)
{
    const QImage picture(path);
    return picture.scaled(picture.size() * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

// The first square of `side` logical pixels of `area` that no visible child
// covers, scanning from the top-left corner; empty when there is none.
QRect uncoveredSquare(const QWidget *area, int side)
{
    for (int y = 0; y + side <= area->height(); y += side)
        for (int x = 0; x + side <= area->width(); x += side) {
            const QRect square(x, y, side, side);
            bool covered = false;
            for (const QWidget *child : area->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
                covered = covered || (child->isVisible() && child->geometry().intersects(square));
            if (!covered)
                return square;
        }
    return {};
}

QRect inDevicePixels(const QRect &logical)
{
    return {logical.topLeft() * 2, logical.size() * 2};
}

} // namespace

Q_DECLARE_METATYPE(OpenWindow)

class HighDpiTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<testsupport::ProgramUnderTest> program;

private slots:
    void initTestCase()
    {
        QCOMPARE(qApp->devicePixelRatio(), 2.0);
        setUpApplication(*qApp);
    }

    void init()
    {
        program = std::make_unique<testsupport::ProgramUnderTest>();
        WordTable(Present, 1) = QStringLiteral("go");
        WordTable(Past, 1) = QStringLiteral("went");
        WordTable(Participle, 1) = QStringLiteral("gone");
        WordTable(Gloss, 1) = QStringLiteral("行く");
        WordCount = 1;
    }

    void cleanup() { program.reset(); }

    void picturesOfEachRatio_data()
    {
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected");
        const QString menu = QStringLiteral(":/resources/menu_background.jpg");
        const QString menu2x = QStringLiteral(":/resources/menu_background@2x.jpg");
        QTest::addRow("1") << 1.0 << menu << menu;
        QTest::addRow("1.25") << 1.25 << menu << menu2x;
        QTest::addRow("1.5") << 1.5 << menu << menu2x;
        QTest::addRow("2") << 2.0 << menu << menu2x;
        QTest::addRow("3: the largest there is") << 3.0 << menu << menu2x;
        QTest::addRow("no @2x file") << 2.0 << ":/resources/icon-48.png" << ":/resources/icon-48.png";
    }

    void picturesOfEachRatio()
    {
        QFETCH(qreal, ratio);
        QFETCH(QString, path);
        QFETCH(QString, expected);
        QCOMPARE(pictureFileFor(path, ratio), expected);
        const QPixmap picture = loadPicture(path, ratio);
        QCOMPARE(picture.deviceIndependentSize().toSize(), QImage(path).size());
    }

    // A background decoded ahead, whole, then cut to the shown part, is the
    // very picture decoded with the cut; a picture decoded ahead for another
    // background is never drawn in its place.
    void backgroundsDecodedAhead_data()
    {
        QTest::addColumn<QString>("ahead");
        QTest::addColumn<qreal>("aheadRatio");
        QTest::addColumn<QString>("path");
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<QSize>("shown");
        const QSize menuArea(545, 450);
        for (const char *name : {"menu", "flash", "study", "ttest"}) {
            const QString path = QStringLiteral(":/resources/%1_background.jpg").arg(QLatin1String(name));
            for (const qreal ratio : {1.0, 2.0})
                QTest::addRow("%s at %g", name, ratio) << path << ratio << path << ratio << menuArea;
        }
        const QString menu = QStringLiteral(":/resources/menu_background.jpg");
        const QString flash = QStringLiteral(":/resources/flash_background.jpg");
        QTest::addRow("area larger than the picture") << menu << 2.0 << menu << 2.0 << QSize(2000, 2000);
        QTest::addRow("another picture ahead") << flash << 1.0 << menu << 1.0 << menuArea;
        QTest::addRow("ahead at another ratio") << menu << 2.0 << menu << 1.0 << menuArea;
    }

    void backgroundsDecodedAhead()
    {
        QFETCH(QString, ahead);
        QFETCH(qreal, aheadRatio);
        QFETCH(QString, path);
        QFETCH(qreal, ratio);
        QFETCH(QSize, shown);
        BackgroundDecode decode(ahead, aheadRatio);
        const QPixmap drawn = loadBackground(path, ratio, shown, &decode);
        const QPixmap direct = loadPicture(path, ratio, shown);
        QCOMPARE(drawn.devicePixelRatio(), direct.devicePixelRatio());
        QCOMPARE(drawn.toImage(), direct.toImage());
    }

    // An area larger than its picture: the colour around the picture, the
    // picture at its top-left corner, both at twice the pixels.
    void backgroundLargerThanItsPicture()
    {
        QWidget area;
        area.resize(800, 640);  // the menu's picture is 741 x 600
        setBackground(&area, QColor(0x12, 0x34, 0x56), QStringLiteral(":/resources/menu_background.jpg"));
        const QImage shown = area.grab().toImage();
        QCOMPARE(shown.size(), QSize(1600, 1280));
        QCOMPARE(shown.pixelColor(1590, 1270), QColor(0x12, 0x34, 0x56));
        QCOMPARE(shown.pixelColor(1490, 10), QColor(0x12, 0x34, 0x56));
        const QImage doubled(QStringLiteral(":/resources/menu_background@2x.jpg"));
        const QRect corner(0, 0, 64, 64);
        QCOMPARE(largestDifference(shown.convertToFormat(QImage::Format_RGB32),
                                   doubled.convertToFormat(QImage::Format_RGB32), corner), 0);
    }

    void eachWindowDrawsItsPicturesFromTheirDoubleFiles_data()
    {
        QTest::addColumn<OpenWindow>("open");
        QTest::addColumn<QSize>("client");
        QTest::addColumn<QString>("background");
        QTest::newRow("menu") << OpenWindow([] { return std::make_unique<FileDlg1>(); }) << QSize(545, 450)
                              << "menu_background";
        QTest::newRow("flash cards") << OpenWindow([] { return std::make_unique<Flash>(); }) << QSize(633, 387)
                                     << "flash_background";
        QTest::newRow("practice") << OpenWindow([] { return std::make_unique<TStudy>(); }) << QSize(666, 447)
                                  << "study_background";
        QTest::newRow("test") << OpenWindow([] { return std::make_unique<TTest>(); }) << QSize(629, 453)
                              << "ttest_background";
    }

    void eachWindowDrawsItsPicturesFromTheirDoubleFiles()
    {
        QFETCH(OpenWindow, open);
        QFETCH(QSize, client);
        QFETCH(QString, background);
        const std::unique_ptr<QMainWindow> window = open();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QWidget *area = window->centralWidget();
        QCOMPARE(area->devicePixelRatioF(), 2.0);

        // Twice the pixels of the layout's client area.
        QCOMPARE(area->size(), client);
        const QImage shown = area->grab().toImage();
        QCOMPARE(shown.size(), client * 2);

        // The background, where no control covers it, is its @2x file pixel
        // for pixel; the 1x file scaled up would differ there.
        const QString resources = QStringLiteral(":/resources/");
        const QRect square = uncoveredSquare(area, 24);
        QVERIFY2(!square.isEmpty(), "no part of the background shows");
        const QRect pixels = inDevicePixels(square);
        const QImage doubled(resources + background + QStringLiteral("@2x.jpg"));
        QCOMPARE(doubled.size(), QImage(resources + background + QStringLiteral(".jpg")).size() * 2);
        QCOMPARE(largestDifference(shown, doubled, pixels), 0);
        QVERIFY(largestDifference(shown, scaledUp(resources + background + QStringLiteral(".jpg")), pixels) > 0);

        // The picture buttons' icons at this ratio come from their @2x files.
        int pictureButtons = 0;
        for (QAbstractButton *button : area->findChildren<QAbstractButton *>()) {
            if (button->icon().isNull())
                continue;
            ++pictureButtons;
            const QImage drawn = button->icon().pixmap(button->iconSize(), 2.0).toImage();
            const QString name = button->objectName();
            QVERIFY2(drawn.size() == button->iconSize() * 2, qPrintable(name));
            bool fromADoubleFile = false;
            for (const char *file : {"back@2x.png", "speaker@2x.png"}) {
                const QImage source(resources + QLatin1String(file));
                if (source.size() == drawn.size())
                    fromADoubleFile = fromADoubleFile
                        || largestDifference(drawn.convertToFormat(QImage::Format_ARGB32),
                                             source.convertToFormat(QImage::Format_ARGB32), source.rect())
                            == 0;
            }
            QVERIFY2(fromADoubleFile, qPrintable(name + QStringLiteral(" draws no @2x picture")));
        }
        QVERIFY(pictureButtons > 0);  // every window has its back button
    }

    // Each window decodes its background once, on the thread that decodes it
    // ahead while the controls are built, and draws that: a picture decoded
    // ahead but not taken would be decoded a second time on the UI thread.
    void eachWindowDecodesItsBackgroundOnceAhead_data()
    {
        eachWindowDrawsItsPicturesFromTheirDoubleFiles_data();
    }

    void eachWindowDecodesItsBackgroundOnceAhead()
    {
        QFETCH(OpenWindow, open);
        const BackgroundDecodeCounts before = backgroundDecodeCounts();
        const std::unique_ptr<QMainWindow> window = open();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        const BackgroundDecodeCounts after = backgroundDecodeCounts();
        QCOMPARE(after.ahead - before.ahead, 1);
        QCOMPARE(after.inPlace - before.inPlace, 0);
    }

    // The arrow pictures of the practice window are labels that load their
    // @2x files themselves.
    void arrowLabelsDrawTheirDoubleFiles_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("picture");
        QTest::newRow("previous") << "Picture1" << "previous";
        QTest::newRow("next") << "Picture2" << "next";
    }

    void arrowLabelsDrawTheirDoubleFiles()
    {
        QFETCH(QString, label);
        QFETCH(QString, picture);
        TStudy window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto *arrow = testsupport::control<QLabel>(&window, label);
        QCOMPARE(arrow->pixmap().devicePixelRatio(), 2.0);
        const QImage shown = arrow->grab().toImage();
        QCOMPARE(shown.size(), arrow->size() * 2);
        const QImage doubled = QImage(QStringLiteral(":/resources/%1@2x.png").arg(picture))
                                   .convertToFormat(QImage::Format_ARGB32);
        const QRect drawn = shown.rect() & doubled.rect();
        QCOMPARE(largestDifference(shown, doubled, drawn), 0);
        QVERIFY(largestDifference(shown, scaledUp(QStringLiteral(":/resources/%1.png").arg(picture))
                                             .convertToFormat(QImage::Format_ARGB32),
                                  drawn)
                > 0);
    }

    // The progress window's calendar and score line are painted at the
    // screen's pixels: twice as many, and not a 1x drawing scaled up.
    void progressDrawingsUseEveryPixel_data()
    {
        QTest::addColumn<QString>("part");
        QTest::newRow("calendar") << QStringLiteral("answerCalendar");
        QTest::newRow("scores") << QStringLiteral("scoreChart");
    }
    void progressDrawingsUseEveryPixel()
    {
        QFETCH(QString, part);
        ProgressWindow window(nullptr, 1, [] { return QDate(2026, 3, 11); });
        window.show();
        QWidget *drawing = testsupport::control(&window, part);
        const QImage sharp = drawing->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(sharp.devicePixelRatio(), 2.0);
        QCOMPARE(sharp.size(), drawing->size() * 2);
        QImage single(drawing->size(), QImage::Format_ARGB32);
        single.setDevicePixelRatio(1.0);
        single.fill(Qt::white);
        drawing->render(&single);
        const QImage doubled = single.scaled(single.size() * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        // Edges and text fall between the doubled pixels.
        QVERIFY(largestDifference(sharp, doubled, sharp.rect()) > 64);
    }

    void windowIconComesFromItsDoubleFile()
    {
        const QImage drawn = QApplication::windowIcon().pixmap(QSize(32, 32), 2.0).toImage();
        const QImage source(QStringLiteral(":/resources/icon@2x.png"));
        QCOMPARE(drawn.size(), QSize(64, 64));
        QCOMPARE(largestDifference(drawn.convertToFormat(QImage::Format_ARGB32),
                                   source.convertToFormat(QImage::Format_ARGB32), source.rect()),
                 0);
    }
};

int main(int argc, char *argv[])
{
    // A screen scaled to 200 %, before the application sees its screens.
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    HighDpiTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_high_dpi.moc"
