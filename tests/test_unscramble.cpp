#include "core/cp932.h"
#include "lesson/lesson_file.h"
#include "lesson/lesson_writer.h"
#include "lesson/unscramble.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {

QString charWithCode(unsigned pattern)
{
    const auto ch = cp932::charOf(std::int16_t(pattern & 0xFFFF));
    if (!ch)
        qFatal("0x%X is not a CP932 character", pattern);
    return QString(*ch);
}

// The Shift_JIS code of JIS X 0208 row `ku`, cell `ten`.
std::int16_t shiftJisOf(int ku, int ten)
{
    const int lead = ((ku + 1) >> 1) + (ku <= 62 ? 0x80 : 0xC0);
    const int trail = (ku % 2 == 1) ? ten + 0x3F + (ten >= 64 ? 1 : 0) : ten + 0x9E;
    return std::int16_t(lead << 8 | trail);
}

// Every character of JIS X 0208 (rows 1-8 non-kanji, 16-84 kanji), as CP932 has them.
QList<QChar> jisX0208Characters()
{
    QList<QChar> characters;
    for (int ku = 1; ku <= 84; ++ku) {
        if (ku >= 9 && ku <= 15)
            continue;
        for (int ten = 1; ten <= 94; ++ten)
            if (const auto ch = cp932::charOf(shiftJisOf(ku, ten)))
                characters << *ch;
    }
    return characters;
}

} // namespace

class UnscrambleTest : public QObject
{
    Q_OBJECT

private slots:
    // One stored character against the plain one it must give; the later rule
    // wins wherever two hold.
    void eachRuleKindAndItsPrecedence_data()
    {
        QTest::addColumn<unsigned>("stored");
        QTest::addColumn<unsigned>("plain");

        QTest::newRow("single byte shifts") << 0x42u << 0x41u;
        QTest::newRow("band above the stretch") << 0xF640u << 0x8140u;
        QTest::newRow("the wide stretch") << 0x9940u << 0x9840u;
        QTest::newRow("band inside the stretch") << 0xE040u << 0x9F40u;
        QTest::newRow("overlapping bands, first") << 0xF040u << 0x8C40u;
        QTest::newRow("overlapping bands, later wins") << 0xF340u << 0xEA40u;
        QTest::newRow("band shifting upward") << 0xE1FCu << 0xE4FCu;
        QTest::newRow("band across rows") << 0x9C80u << 0x9980u;
        QTest::newRow("kept band beats the stretch") << 0x9850u << 0x9850u;
        QTest::newRow("one-sided rule beats the bands") << 0x9040u << 0x9140u;
        QTest::newRow("lower one-sided rule beats the higher") << 0x8A40u << 0x8940u;
        QTest::newRow("kept character beats the shifts") << 0x8140u << 0x8140u;
        QTest::newRow("second kept character") << 0x8160u << 0x8160u;
        QTest::newRow("exchanged pair, one way") << 0x8141u << 0x8142u;
        QTest::newRow("exchanged pair, other way") << 0x8142u << 0x8141u;
        QTest::newRow("replaced character") << 0x8145u << 0x8169u;
        QTest::newRow("last replaced character") << 0x814Cu << 0x8147u;
    }

    void eachRuleKindAndItsPrecedence()
    {
        QFETCH(unsigned, stored);
        QFETCH(unsigned, plain);
        QCOMPARE(UnscrambleLine(charWithCode(stored)), charWithCode(plain));
    }

    void charactersUnderNoRule_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("plain");

        QTest::newRow("empty line") << QString() << QString();
        QTest::newRow("unmatched first character is dropped") << QStringLiteral("éB") << QStringLiteral("A");
        QTest::newRow("unmatched later character repeats") << QStringLiteral("BéC") << QStringLiteral("AAB");
        QTest::newRow("only unmatched characters") << QStringLiteral("éé") << QString();
    }

    void charactersUnderNoRule()
    {
        QFETCH(QString, stored);
        QFETCH(QString, plain);
        QCOMPARE(UnscrambleLine(stored), plain);
    }

    // Every character a lesson author may write has a stored form that is a
    // safe CP932 character and unscrambles back to it.
    void everyLessonCharacterHasASafeStoredForm()
    {
        QList<QChar> characters = jisX0208Characters();
        QCOMPARE(characters.size(), 6879);
        for (char16_t c = 0x20; c <= 0x7E; ++c)
            characters << QChar(c);

        QStringList missing;
        for (const QChar plain : characters) {
            const auto stored = storedFormOf(plain);
            if (!stored) {
                missing << QString(plain);
                continue;
            }
            const auto code = cp932::codeOf(*stored);
            QVERIFY(code);
            QVERIFY(cp932::roundTrips(*code));
            QVERIFY(*code != 0x00 && *code != 0x0A && *code != 0x0D && *code != 0x1A);
            QCOMPARE(UnscrambleLine(QString(*stored)), QString(plain));
        }
        QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("no stored form for: ") + missing.join(u' ')));
    }

    // No rule that holds for a CP932 character shifts it out of 16 bits.
    void noShiftLeavesSixteenBits()
    {
        for (int value = -32768; value <= 32767; ++value) {
            const auto c = std::int16_t(value);
            if (!cp932::charOf(c))
                continue;
            for (int i = 0; i < kUnscrambleRuleCount; ++i) {
                const UnscrambleRule &rule = unscrambleRules()[i];
                if (!rule.holds(c))
                    continue;
                const int produced = rule.produce(c);
                QVERIFY2(produced >= -32768 && produced <= 32767,
                         qPrintable(QStringLiteral("rule %1 on 0x%2").arg(i + 1).arg(value & 0xFFFF, 0, 16)));
            }
        }
    }

    void scrambleRefusesCharactersWithoutStoredForm()
    {
        qsizetype bad = -1;
        QVERIFY(!ScrambleLine(QStringLiteral("go\tgone"), &bad));
        QCOMPARE(bad, 2);
        QVERIFY(!ScrambleLine(QStringLiteral("café"), &bad));
        QCOMPARE(bad, 3);
        const auto stored = ScrambleLine(QStringLiteral("（～を）読む ran's"));
        QVERIFY(stored);
        QCOMPARE(UnscrambleLine(*stored), QStringLiteral("（～を）読む ran's"));
    }

    // Every lesson of the program survives writing and reading unchanged.
    void everyLessonRoundTrips()
    {
        const QDir lessons(QStringLiteral(FUKISOKU_SOURCE_DIR "/data/lessons"));
        const QStringList sources = lessons.entryList({QStringLiteral("fv*.txt")}, QDir::Files);
        if (sources.isEmpty())
            QSKIP("no lesson sources yet");
        for (const QString &name : sources) {
            QFile file(lessons.filePath(name));
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QString text = QString::fromUtf8(file.readAll());
            const WrittenLesson written = writeLesson(text, name);
            QVERIFY2(written.error.isEmpty(), qPrintable(written.error));
            const ParsedLesson parsed = parseLesson(written.bytes, name);
            QCOMPARE(parsed.outcome, ParsedLesson::Complete);
            QCOMPARE(plainLessonText(parsed.verbs), text);
        }
    }
};

QTEST_GUILESS_MAIN(UnscrambleTest)
#include "test_unscramble.moc"
