// A machine without a Japanese font: the learner is told, in English, which
// packages to install, on standard error and in a message box, and the
// program goes on; with one, nothing is said.

#include "testsupport.h"

#include "windows/application.h"
#include "windows/japanese_font.h"
#include "windows/message_box.h"

#include <QApplication>
#include <QScopeGuard>
#include <QTest>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// What was written to `file` from its start.
QString contentsOf(std::FILE *file)
{
    std::fflush(file);
    std::rewind(file);
    QByteArray bytes;
    char buffer[512];
    while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, file))
        bytes.append(buffer, qsizetype(n));
    return QString::fromUtf8(bytes);
}

} // namespace

class JapaneseFontTest : public QObject
{
    Q_OBJECT

    QStringList shown;

private slots:
    void initTestCase()
    {
        setUpApplication(*qApp);
        setMessageHandler([this](QWidget *, const QString &text) { shown << text; });
    }

    void cleanupTestCase() { setMessageHandler({}); }

    void init() { shown.clear(); }

    void warnsOnlyWithoutAFont_data()
    {
        QTest::addColumn<bool>("canDraw");
        QTest::newRow("no font draws Japanese") << false;
        QTest::newRow("a font draws Japanese") << true;
    }

    void warnsOnlyWithoutAFont()
    {
        QFETCH(bool, canDraw);
        std::FILE *err = std::tmpfile();
        QVERIFY(err);
        const auto closeErr = qScopeGuard([err] { std::fclose(err); });
        QStringList asked;
        const bool warned = warnWithoutJapaneseFont(nullptr, [&](const QString &text) {
            asked << text;
            return canDraw;
        }, err);

        // The program's own title is among what must be drawn.
        QCOMPARE(asked.size(), 1);
        QVERIFY(asked[0].contains(kProgramTitle));
        QCOMPARE(warned, !canDraw);
        const QString line = contentsOf(err);
        if (canDraw) {
            QCOMPARE(shown, QStringList());
            QCOMPARE(line, QString());
            return;
        }
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0], noJapaneseFontMessage());
        QCOMPARE(line.count(u'\n'), 1);
        QVERIFY2(line.startsWith(u"fukisoku: "_s), qPrintable(line));
        for (const QString &text : {shown[0], line}) {
            QVERIFY2(text.contains(u"fonts-ipafont-mincho"_s) && text.contains(u"fonts-ipafont-gothic"_s),
                     qPrintable(text));
            // Nothing but what any font draws.
            for (QChar ch : text)
                QVERIFY2(ch.unicode() < 0x80, qPrintable(text));
        }
    }

    // The real check: the fonts this machine's tests draw with hold the
    // program's Japanese, and none holds a character that does not exist.
    void checksTheInstalledFonts()
    {
        QVERIFY(someFontDraws(kJapaneseSample));
        QVERIFY(!someFontDraws(QString(QChar(0x0378))));
    }
};

QTEST_MAIN(JapaneseFontTest)
#include "test_japanese_font.moc"
