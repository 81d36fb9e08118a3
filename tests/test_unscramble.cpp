/*
 * Checks the CP932 tables and the line unscrambler against references they cannot share: each code
 * against what iconv makes of it alone, each unscramble rule against stored and plain codes
 * written out by hand, and each JIS X 0208 and printable ASCII character against its stored form.
 * The helpers turn a code into its character, a JIS row and cell into a Shift_JIS code, and a byte
 * string into one iconv conversion. The last test writes each lesson source under
 * FUKISOKU_SOURCE_DIR and parses it back.
 */
#include "core/cp932.h"
#include "lesson/lesson_file.h"
#include "lesson/lesson_writer.h"
#include "lesson/unscramble.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <iconv.h>

namespace {

QString charWithCode(unsigned pattern)
{
    // Only the low 16 bits are looked up, and a code with no CP932 character stops the whole run
    // through qFatal, so every code in the rule data must name a character.
    const auto ch = cp932::charOf(std::int16_t(pattern & 0xFFFF));
    if (!ch)
        qFatal("0x%X is not a CP932 character", pattern);
    return QString(*ch);
}

// The Shift_JIS code of JIS X 0208 row `ku`, cell `ten`.
std::int16_t shiftJisOf(int ku, int ten)
{
    // Worked example: ku 4, ten 2 gives lead (5 >> 1) + 0x80 = 0x82 and, for an even row, trail 2
    // + 0x9E = 0xA0, so 0x82A0; ku 1, ten 64 gives lead 0x81 and trail 64 + 0x3F + 1 = 0x80, the
    // +1 stepping over 0x7F; from ku 63 the lead jumps by 0xC0, so ku 63 starts at 0xE0.
    const int lead = ((ku + 1) >> 1) + (ku <= 62 ? 0x80 : 0xC0);
    const int trail = (ku % 2 == 1) ? ten + 0x3F + (ten >= 64 ? 1 : 0) : ten + 0x9E;
    return std::int16_t(lead << 8 | trail);
}

// Every character of JIS X 0208 (rows 1-8 non-kanji, 16-84 kanji), as CP932 has them.
QList<QChar> jisX0208Characters()
{
    QList<QChar> characters;
    // Cells CP932 does not map are left out without a message, so the size is pinned where the
    // list is used.
    for (int ku = 1; ku <= 84; ++ku) {
        if (ku >= 9 && ku <= 15)
            continue;
        for (int ten = 1; ten <= 94; ++ten)
            if (const auto ch = cp932::charOf(shiftJisOf(ku, ten)))
                characters << *ch;
    }
    return characters;
}

// What iconv makes of `in` alone, converted on its own; empty when it fails.
QByteArray iconvAlone(const char *from, const char *to, QByteArray in)
{
    iconv_t cd = iconv_open(to, from);
    if (cd == iconv_t(-1))
        qFatal("no iconv from %s to %s", from, to);
    // Sixteen bytes is room enough for one character either way; an iconv error or input left over
    // returns an empty array, which callers read as failure.
    QByteArray out(16, '\0');
    char *inPtr = in.data();
    size_t inLeft = size_t(in.size());
    char *outPtr = out.data();
    size_t outLeft = size_t(out.size());
    const size_t result = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    if (result == size_t(-1) || inLeft != 0)
        return {};
    out.resize(out.size() - qsizetype(outLeft));
    return out;
}

} // namespace

class UnscrambleTest : public QObject
{
    Q_OBJECT

private slots:
    // The tables are built from a few iconv calls over many codes at once;
    // every code must read as iconv reads it alone, both ways.
    void tablesAgreeWithIconvCodeByCode()
    {
        // Every single byte is tried; a two-byte pattern is kept only if its lead is at least 0x81
        // and its trail at least 0x40, so 0x8140 is tried while 0x8130 and 0x2041 are skipped.
        for (unsigned pattern = 0; pattern <= 0xFFFF; ++pattern) {
            if (pattern > 0xFF && ((pattern >> 8) < 0x81 || (pattern & 0xFF) < 0x40))
                continue;  // not a lead byte with a trail byte: no character
            QByteArray bytes(1, char(pattern & 0xFF));
            if (pattern > 0xFF)
                bytes.prepend(char(pattern >> 8));
            const QByteArray utf16 = iconvAlone("CP932", "UTF-16LE", bytes);
            // The int16 cast makes two-byte codes from 0x8000 up negative, the form charOf and
            // codeOf work in.
            const auto ch = cp932::charOf(std::int16_t(pattern));
            // Exactly two UTF-16LE bytes means one code unit; failure, no output or a surrogate
            // pair must all leave the table without a character for this code.
            if (utf16.size() != 2) {
                QVERIFY2(!ch, qPrintable(QString::number(pattern, 16)));
                continue;
            }
            const char16_t u = char16_t(uchar(utf16[0]) | uchar(utf16[1]) << 8);
            QVERIFY2(ch && ch->unicode() == u, qPrintable(QString::number(pattern, 16)));
            const QByteArray encoded = iconvAlone("UTF-16LE", "CP932", utf16);
            QVERIFY(!encoded.isEmpty());
            // A single byte stays 0 to 255, while two bytes are sign-extended through int16, so
            // the value matches what codeOf returns for the same code.
            const int expected = encoded.size() == 1 ? uchar(encoded[0])
                                                     : std::int16_t(uchar(encoded[0]) << 8 | uchar(encoded[1]));
            QCOMPARE(cp932::codeOf(*ch), std::optional<std::int16_t>(std::int16_t(expected)));
        }
        // Both codes lie in the ranges the loop skips, so these checks sample those ranges
        // directly.
        QVERIFY(!cp932::charOf(std::int16_t(0x8130)));
        QVERIFY(!cp932::charOf(std::int16_t(0x2041)));
    }

    // Every rule, each with a stored character for which it is the last rule
    // that holds, and the plain character it must give, written out by hand
    // (the writer inverts the same table, so only literal values pin it).
    void everyRuleGivesItsPlainCharacter_data()
    {
        // The rule number is the index into unscrambleRules() plus one.
        QTest::addColumn<int>("rule");  // counted from 1, in the order tested
        QTest::addColumn<unsigned>("stored");
        QTest::addColumn<unsigned>("plain");

        QTest::newRow("1: single byte, B for A") << 1 << 0x42u << 0x41u;
        QTest::newRow("2: row F7 for row 82 (あ)") << 2 << 0xF7A0u << 0x82A0u;
        QTest::newRow("3: row 99 for row 98") << 3 << 0x9940u << 0x9840u;
        QTest::newRow("4: row E0 for row 9F") << 4 << 0xE040u << 0x9F40u;
        QTest::newRow("5: row F0 for row 8C") << 5 << 0xF040u << 0x8C40u;
        QTest::newRow("6: row F3 for row EA") << 6 << 0xF340u << 0xEA40u;
        QTest::newRow("7: row E2 for row E5") << 7 << 0xE240u << 0xE540u;
        QTest::newRow("8: row E6 for row E0") << 8 << 0xE640u << 0xE040u;
        QTest::newRow("9: row F4 for row E9") << 9 << 0xF440u << 0xE940u;
        QTest::newRow("10: row 9A for row 9B") << 10 << 0x9A40u << 0x9B40u;
        QTest::newRow("11: row 9C for row 99") << 11 << 0x9C80u << 0x9980u;
        QTest::newRow("12: last kanji of level 1 kept") << 12 << 0x9850u << 0x9850u;
        QTest::newRow("13: row 90 for row 91") << 13 << 0x9040u << 0x9140u;
        QTest::newRow("14: row 8A for row 89") << 14 << 0x8A40u << 0x8940u;
        QTest::newRow("15: ideographic space kept") << 15 << 0x8140u << 0x8140u;
        QTest::newRow("16: wave dash kept") << 16 << 0x8160u << 0x8160u;
        QTest::newRow("17: 、 for 。") << 17 << 0x8141u << 0x8142u;
        QTest::newRow("18: 。 for 、") << 18 << 0x8142u << 0x8141u;
        QTest::newRow("19: ・ for （") << 19 << 0x8145u << 0x8169u;
        QTest::newRow("20: ： for ）") << 20 << 0x8146u << 0x816Au;
        QTest::newRow("21: ； for ／") << 21 << 0x8147u << 0x815Eu;
        QTest::newRow("22: ？ for ・") << 22 << 0x8148u << 0x8145u;
        QTest::newRow("23: ！ for ：") << 23 << 0x8149u << 0x8146u;
        QTest::newRow("24: ゛ for ？") << 24 << 0x814Au << 0x8148u;
        QTest::newRow("25: ゜ for ！") << 25 << 0x814Bu << 0x8149u;
        QTest::newRow("26: ´ for ；") << 26 << 0x814Cu << 0x8147u;
    }

    void everyRuleGivesItsPlainCharacter()
    {
        QFETCH(int, rule);
        QFETCH(unsigned, stored);
        QFETCH(unsigned, plain);

        // Later rules override earlier ones, so the rule that decides a code is the last whose
        // holds() is true; lastHolding stays 0 when none holds, which no row expects.
        int lastHolding = 0;
        for (int i = 0; i < kUnscrambleRuleCount; ++i)
            if (unscrambleRules()[i].holds(std::int16_t(stored & 0xFFFF)))
                lastHolding = i + 1;
        QCOMPARE(lastHolding, rule);
        const std::optional<int> code = unscrambleCode(std::int16_t(stored & 0xFFFF));
        QVERIFY(code);
        // Comparing hex strings of the low 16 bits keeps the sign of two-byte codes out of the
        // comparison and prints readable codes on failure.
        QCOMPARE(QString::number(unsigned(*code) & 0xFFFFu, 16), QString::number(plain, 16));
        QCOMPARE(UnscrambleLine(charWithCode(stored)), charWithCode(plain));
    }

    void charactersUnderNoRule_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("plain");

        QTest::newRow("empty line") << QString() << QString();
        QTest::newRow("unmatched first character is dropped") << QStringLiteral("éB") << QStringLiteral("A");
        // Worked example: B gives A, é matches no rule and repeats the last character produced, A,
        // and C gives B, so AAB; with nothing produced yet, é is dropped.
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
        // Printable ASCII 0x20 to 0x7E is added only after the count, so 6879 is the JIS X 0208
        // characters CP932 maps.
        QCOMPARE(characters.size(), 6879);
        for (char16_t c = 0x20; c <= 0x7E; ++c)
            characters << QChar(c);

        QStringList missing;
        // Characters without a stored form are gathered rather than failed one at a time, so one
        // failure lists them all.
        for (const QChar plain : characters) {
            const auto stored = storedFormOf(plain);
            if (!stored) {
                missing << QString(plain);
                continue;
            }
            const auto code = cp932::codeOf(*stored);
            QVERIFY(code);
            QVERIFY(cp932::roundTrips(*code));
            // The stored code must also not be NUL, line feed, carriage return or 0x1A.
            QVERIFY(*code != 0x00 && *code != 0x0A && *code != 0x0D && *code != 0x1A);
            QCOMPARE(UnscrambleLine(QString(*stored)), QString(plain));
        }
        QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("no stored form for: ") + missing.join(u' ')));
    }

    // No rule that holds for a CP932 character shifts it out of 16 bits.
    void noShiftLeavesSixteenBits()
    {
        // Every int16 value is tried, negative ones being the two-byte codes from 0x8000 up.
        for (int value = -32768; value <= 32767; ++value) {
            const auto c = std::int16_t(value);
            if (!cp932::charOf(c))
                continue;
            for (int i = 0; i < kUnscrambleRuleCount; ++i) {
                const UnscrambleRule &rule = unscrambleRules()[i];
                if (!rule.holds(c))
                    continue;
                // produce() returns an int, so a result outside the int16 range is visible here
                // before any narrowing.
                const int produced = rule.produce(c);
                QVERIFY2(produced >= -32768 && produced <= 32767,
                         qPrintable(QStringLiteral("rule %1 on 0x%2").arg(i + 1).arg(value & 0xFFFF, 0, 16)));
            }
        }
    }

    void scrambleRefusesCharactersWithoutStoredForm()
    {
        // bad receives the index of the first character with no stored form: the tab in "go\tgone"
        // at 2, é in "café" at 3; the pointer may also be left out.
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
        QVERIFY2(!sources.isEmpty(), qPrintable(QStringLiteral("no lesson sources in ") + lessons.path()));
        for (const QString &name : sources) {
            QFile file(lessons.filePath(name));
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QString text = QString::fromUtf8(file.readAll());
            const WrittenLesson written = writeLesson(text, name);
            QVERIFY2(written.error.isEmpty(), qPrintable(written.error));
            const ParsedLesson parsed = parseLesson(written.bytes, name);
            QCOMPARE(parsed.outcome, ParsedLesson::Complete);
            // The text written from the parsed verbs must equal the source file's text exactly,
            // whitespace included.
            QCOMPARE(plainLessonText(parsed.verbs), text);
        }
    }
};

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, so no window system is needed.
QTEST_GUILESS_MAIN(UnscrambleTest)
#include "test_unscramble.moc"
