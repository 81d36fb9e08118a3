// What the lesson tool prints of outside text, and how many problems it lists.

#include "core/printable.h"

#include <QTest>

class TestPrintable : public QObject
{
    Q_OBJECT

private slots:
    void escapes_data();
    void escapes();
    void problemsAreCapped_data();
    void problemsAreCapped();
};

void TestPrintable::escapes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("plain") << "went" << "went";
    QTest::newRow("Japanese and full-width") << "行く　～" << "行く　～";
    // The ESC control character becomes a backslash, x and two hex digits, while the printable
    // "[2Jgo" after it is kept as it is.
    QTest::newRow("escape sequence") << "\x1b[2Jgo" << "\\x1b[2Jgo";
    QTest::newRow("NUL") << QString(QChar(0)) + "go" << "\\x00go";
    QTest::newRow("carriage return") << "go\rgone" << "go\\x0dgone";
    QTest::newRow("tab and line feed") << "a\tb\nc" << "a\\x09b\\x0ac";
    QTest::newRow("DEL and C1") << "a\x7f" + QString(QChar(0x9b)) << "a\\x7f\\x9b";
    // A character above Latin-1, here the right-to-left override, is shown as backslash, u and
    // four hex digits rather than the two-digit form.
    QTest::newRow("right-to-left override") << QString(QChar(0x202e)) + "og" << "\\u202eog";
    // The sushi emoji is a surrogate pair in a QString; the row checks that it comes through
    // whole, not as two escaped halves.
    QTest::newRow("outside the BMP kept whole") << "🍣" << "🍣";
    // "%1" must come out literally, so the text is never filled in through QString::arg.
    QTest::newRow("a file name with %1") << "%1.csv" << "%1.csv";
}

void TestPrintable::escapes()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(printableText(text), shown);
}

void TestPrintable::problemsAreCapped_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("lines");
    QTest::addColumn<QString>("last");
    QTest::newRow("none") << 0 << 0 << "";
    QTest::newRow("twenty") << 20 << 20 << "problem 20";
    // Past twenty, the list shows twenty problems and one summary line: 21 gives 20 + 1 lines,
    // with the singular "problem".
    QTest::newRow("twenty-one") << 21 << 21 << "… and 1 more problem";
    // 262145 problems still give 21 lines, and 262145 − 20 = 262125 are counted in the summary.
    QTest::newRow("many") << 262145 << 21 << "… and 262125 more problems";
}

void TestPrintable::problemsAreCapped()
{
    QFETCH(int, count);
    QFETCH(int, lines);
    QFETCH(QString, last);
    QStringList problems;
    for (int i = 1; i <= count; ++i)
        problems << QStringLiteral("problem %1").arg(i);
    const QStringList shown = shownProblems(problems);
    QCOMPARE(shown.size(), lines);
    // Only with at least one line, since first() and last() on an empty list are undefined.
    if (lines > 0) {
        QCOMPARE(shown.first(), QStringLiteral("problem 1"));
        QCOMPARE(shown.last(), last);
    }
}

QTEST_GUILESS_MAIN(TestPrintable)
#include "test_printable.moc"
