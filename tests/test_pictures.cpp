// The pictures are drawn by tools/make-pictures and committed; these tests
// check what the windows rely on: each is in the program's resources at the
// size its window draws it, the button pictures keep to their palettes, and
// text that may stand straight on a background stays readable there.

#include <QImage>
#include <QRect>
#include <QTest>

#include <cmath>

namespace {

// Relative luminance of a colour as used for contrast ratios (sRGB).
double luminance(QRgb rgb)
{
    auto linear = [](int channel) {
        const double c = channel / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(qRed(rgb)) + 0.7152 * linear(qGreen(rgb))
        + 0.0722 * linear(qBlue(rgb));
}

double contrastRatio(QRgb a, QRgb b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The lowest contrast between `text` and any pixel of `area` in `picture`.
double worstContrast(const QImage &picture, const QRect &area, QRgb text)
{
    double worst = 21.0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            worst = std::min(worst, contrastRatio(picture.pixel(x, y), text));
    return worst;
}

} // namespace

class PicturesTest : public QObject
{
    Q_OBJECT

private slots:
    void sizesAndPalettes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("maxColours"); // 0: a full-colour picture

        QTest::newRow("menu background") << "menu_background.jpg" << QSize(741, 600) << 0;
        QTest::newRow("flash background") << "flash_background.jpg" << QSize(1024, 756) << 0;
        QTest::newRow("practice background") << "study_background.jpg" << QSize(947, 768) << 0;
        QTest::newRow("test background") << "ttest_background.jpg" << QSize(1024, 694) << 0;
        QTest::newRow("icon") << "icon.png" << QSize(32, 32) << 0;
        QTest::newRow("icon 48") << "icon-48.png" << QSize(48, 48) << 0;
        QTest::newRow("icon 64") << "icon-64.png" << QSize(64, 64) << 0;
        QTest::newRow("icon 128") << "icon-128.png" << QSize(128, 128) << 0;
        QTest::newRow("icon 256") << "icon-256.png" << QSize(256, 256) << 0;
        QTest::newRow("back") << "back.png" << QSize(32, 32) << 256;
        QTest::newRow("previous") << "previous.png" << QSize(32, 32) << 256;
        QTest::newRow("next") << "next.png" << QSize(32, 32) << 256;
        QTest::newRow("speaker") << "speaker.png" << QSize(42, 38) << 16;
        // For screens scaled to 200 %: the same pictures at twice the pixels,
        // in the same palettes.
        QTest::newRow("menu background @2x") << "menu_background@2x.jpg" << QSize(1482, 1200) << 0;
        QTest::newRow("flash background @2x") << "flash_background@2x.jpg" << QSize(2048, 1512) << 0;
        QTest::newRow("practice background @2x") << "study_background@2x.jpg" << QSize(1894, 1536) << 0;
        QTest::newRow("test background @2x") << "ttest_background@2x.jpg" << QSize(2048, 1388) << 0;
        QTest::newRow("icon @2x") << "icon@2x.png" << QSize(64, 64) << 0;
        QTest::newRow("back @2x") << "back@2x.png" << QSize(64, 64) << 256;
        QTest::newRow("previous @2x") << "previous@2x.png" << QSize(64, 64) << 256;
        QTest::newRow("next @2x") << "next@2x.png" << QSize(64, 64) << 256;
        QTest::newRow("speaker @2x") << "speaker@2x.png" << QSize(84, 76) << 16;
    }

    void sizesAndPalettes()
    {
        QFETCH(QString, name);
        QFETCH(QSize, size);
        QFETCH(int, maxColours);

        const QImage picture(QStringLiteral(":/resources/") + name);
        QVERIFY2(!picture.isNull(), qPrintable(name + " is not in the resources"));
        QCOMPARE(picture.size(), size);
        if (maxColours > 0) {
            QCOMPARE(picture.format(), QImage::Format_Indexed8);
            QVERIFY(picture.colorCount() <= maxColours);
        }
        if (name.endsWith(QLatin1String(".png")))
            QVERIFY(picture.hasAlphaChannel()); // the button face shows around the symbol
    }

    // Text colours over the parts of the backgrounds that the windows show,
    // for labels that may let the picture through behind their text. The
    // large texts (18 pt bold and more) need 3:1, the rest 4.5:1.
    void textStaysReadable_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QColor>("text");
        QTest::addColumn<double>("minimum");

        const QColor windowText(Qt::black);
        QTest::newRow("menu, window text") << "menu_background.jpg" << QRect(0, 0, 545, 450)
                                           << windowText << 4.5;
        QTest::newRow("menu, lesson labels") << "menu_background.jpg" << QRect(176, 104, 183, 223)
                                             << QColor(0x404040) << 4.5;
        QTest::newRow("flash, the card's red word") << "flash_background.jpg"
                                                    << QRect(0, 144, 633, 120)
                                                    << QColor(0xFF0000) << 3.0;
        QTest::newRow("flash, the blue meaning") << "flash_background.jpg" << QRect(16, 8, 617, 66)
                                                 << QColor(0x0000FF) << 4.5;
        QTest::newRow("practice, window text") << "study_background.jpg" << QRect(0, 0, 666, 447)
                                               << windowText << 4.5;
        QTest::newRow("test, window text above the sea") << "ttest_background.jpg"
                                                         << QRect(0, 0, 629, 320) << windowText
                                                         << 4.5;
        QTest::newRow("test, cyan instruction") << "ttest_background.jpg" << QRect(8, 360, 353, 93)
                                                << QColor(0x00FFFF) << 3.0;
    }

    void textStaysReadable()
    {
        QFETCH(QString, name);
        QFETCH(QRect, area);
        QFETCH(QColor, text);
        QFETCH(double, minimum);

        // And the same over the @2x file, which scaled screens show.
        for (int scale : {1, 2}) {
            const QString file = scale == 1 ? name : QString(name).replace(QStringLiteral(".jpg"), QStringLiteral("@2x.jpg"));
            const QImage picture(QStringLiteral(":/resources/") + file);
            const QRect scaled(area.topLeft() * scale, area.size() * scale);
            QVERIFY(picture.rect().contains(scaled));
            const double worst = worstContrast(picture, scaled, text.rgb());
            QVERIFY2(worst >= minimum, qPrintable(QStringLiteral("%1: contrast %2").arg(file).arg(worst)));
        }
    }

    // An @2x file is the same drawing as its 1x file: brought down to 1x,
    // it differs from it only by the finer detail that the blur, the edges'
    // smoothing, the palette and the compression make. (Premultiplied, so
    // that the colour of transparent pixels does not count.)
    void doubleFilesShowTheSamePicture_data()
    {
        QTest::addColumn<QString>("name");
        for (const char *name : {"menu_background.jpg", "flash_background.jpg", "study_background.jpg",
                                 "ttest_background.jpg", "icon.png", "back.png", "previous.png", "next.png",
                                 "speaker.png"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    void doubleFilesShowTheSamePicture()
    {
        QFETCH(QString, name);
        const QString dot = QStringLiteral(".");
        const QString doubledName = name.section(dot, 0, 0) + QStringLiteral("@2x.") + name.section(dot, 1);
        const QImage single = QImage(QStringLiteral(":/resources/") + name).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        const QImage doubled = QImage(QStringLiteral(":/resources/") + doubledName)
                                   .convertToFormat(QImage::Format_ARGB32_Premultiplied)
                                   .scaled(single.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        double total = 0;
        for (int y = 0; y < single.height(); ++y)
            for (int x = 0; x < single.width(); ++x) {
                const QRgb a = single.pixel(x, y);
                const QRgb b = doubled.pixel(x, y);
                total += qAbs(qRed(a) - qRed(b)) + qAbs(qGreen(a) - qGreen(b)) + qAbs(qBlue(a) - qBlue(b))
                         + qAbs(qAlpha(a) - qAlpha(b));
            }
        const double mean = total / (4.0 * single.width() * single.height());
        QVERIFY2(mean < 8, qPrintable(QStringLiteral("mean difference %1").arg(mean)));
    }
};

QTEST_GUILESS_MAIN(PicturesTest)
#include "test_pictures.moc"
