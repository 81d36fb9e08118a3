// What the lesson tool refuses: plain lessons that writeLesson will not
// scramble, and program folders whose lessons checkLessons finds wanting.

#include "lesson/lesson_file.h"
#include "lesson/lesson_writer.h"

#include "testsupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// `count` plain verbs, four lines each, every line ending in LF.
QString plainVerbs(int count)
{
    QString text;
    // Each verb's forms carry its number, so plainVerbs(2) gives eight lines, go1 through 行く2, and
    // no two verbs in the text share a form.
    for (int n = 1; n <= count; ++n)
        text += u"go%1\nwent%1\ngone%1\n行く%1\n"_s.arg(n);
    return text;
}

} // namespace

// Each test slot takes its rows from the matching _data slot: the input plain text or file bytes,
// and the exact error or problem text the tool must give for it.
class LessonWriterTest : public QObject
{
    Q_OBJECT

private slots:
    void writeRefusesBadLessons_data()
    {
        QTest::addColumn<QString>("plain");
        QTest::addColumn<QString>("error");

        // Three lines are not a whole number of four-line verbs, so the error reports the count of
        // lines rather than verbs.
        QTest::newRow("three lines") << u"go\nwent\ngone\n"_s << u"src.txt: 3 lines; a lesson has four lines a verb"_s;
        // Two verbs and one extra line give 9 lines, which is still not a multiple of four.
        QTest::newRow("a line after the last verb")
            << plainVerbs(2) + u"come\n"_s << u"src.txt: 9 lines; a lesson has four lines a verb"_s;
        // The blank line is counted as a line, so five lines are reported and the writer does not
        // skip empty lines.
        QTest::newRow("an extra empty line in the middle")
            << u"go\n\nwent\ngone\n行く\n"_s << u"src.txt: 5 lines; a lesson has four lines a verb"_s;
        // 21 verbs make 84 lines, a multiple of four, so here it is the count of verbs that fails;
        // 20 verbs pass in the table below.
        QTest::newRow("21 verbs") << plainVerbs(21) << u"src.txt: 21 verbs; a lesson holds at most 20"_s;
        QTest::newRow("a tab")
            << u"go\twent\nwent\ngone\n行く\n"_s << u"src.txt:1:3: \"\t\" (U+0009) cannot be stored in a lesson file"_s;
        QTest::newRow("an accented letter on line 7")
            << plainVerbs(1) + u"make\nmade\ncafé\n作る\n"_s
            << u"src.txt:7:4: \"é\" (U+00e9) cannot be stored in a lesson file"_s;
        QTest::newRow("a character outside code page 932")
            << u"go\nwent\ngone\n行く한\n"_s << u"src.txt:4:3: \"한\" (U+d55c) cannot be stored in a lesson file"_s;
    }

    void writeRefusesBadLessons()
    {
        QFETCH(QString, plain);
        QFETCH(QString, error);
        const WrittenLesson written = writeLesson(plain, u"src.txt"_s);
        QCOMPARE(written.error, error);
        // A refused lesson gives no bytes at all, not a partial file.
        QVERIFY(written.bytes.isEmpty());
    }

    // The edges that pass: no verbs, 20 verbs, CR LF, an empty cell (which
    // the check, not the writer, refuses).
    void writeTakesGoodLessons_data()
    {
        QTest::addColumn<QString>("plain");
        QTest::addColumn<QString>("loaded");  // as the loaded verbs read back
        QTest::newRow("no verbs") << QString() << QString();
        QTest::newRow("20 verbs") << plainVerbs(20) << plainVerbs(20);
        // Both CR LF and a missing final line end come back as plain lines, each ended by LF, once
        // the written file is read.
        QTest::newRow("CR LF, no final line end") << u"go\r\nwent\r\ngone\r\n行く"_s << u"go\nwent\ngone\n行く\n"_s;
        QTest::newRow("an empty cell") << u"go\n\ngone\n行く\n"_s << u"go\n\ngone\n行く\n"_s;
    }

    void writeTakesGoodLessons()
    {
        QFETCH(QString, plain);
        QFETCH(QString, loaded);
        const WrittenLesson written = writeLesson(plain, u"src.txt"_s);
        QCOMPARE(written.error, QString());
        // The written bytes go back through the lesson parser under a lesson file's name, so the
        // writer is checked against the reader that loads lessons.
        const ParsedLesson parsed = parseLesson(written.bytes, u"fv1.dat"_s);
        QCOMPARE(parsed.outcome, ParsedLesson::Complete);
        QCOMPARE(plainLessonText(parsed.verbs), loaded);
    }

    // A program folder with six good lessons, then lesson 3 spoiled as the
    // row says: exactly one problem, naming lesson 3 and what is wrong.
    void checkFindsEveryBadLesson_data()
    {
        QTest::addColumn<QByteArray>("lesson3");  // empty: no file at all
        QTest::addColumn<QString>("problem");

        const QByteArray good = testsupport::lessonFileBytes(plainVerbs(3));
        QTest::newRow("an empty past form")
            << testsupport::lessonFileBytes(u"go\nwent\ngone\n行く\ncome\n\ncome\n来る\n"_s)
            << u"fv3.dat: verb 2 has an empty cell (line 6)"_s;
        QTest::newRow("an empty gloss")
            << testsupport::lessonFileBytes(u"go\nwent\ngone\n\n"_s) << u"fv3.dat: verb 1 has an empty cell (line 4)"_s;
        // A file holding a single empty CR LF line reads as a lesson with no verbs.
        QTest::newRow("no verbs") << QByteArray("\r\n") << u"fv3.dat: no verbs"_s;
        // The test only checks that the problem contains this text, so the text for a missing file
        // starts after the file's path.
        QTest::newRow("missing") << QByteArray() << u"fv3.dat」が見つかりません"_s;
        QTest::newRow("cut inside a verb") << good.left(good.indexOf("\r\n") + 2)
                                           << u"fv3.dat」は 1 行目で単語の途中で終わっています"_s;
        // Joining the bytes of a 20-verb lesson and a 1-verb lesson makes a single file that holds
        // 21 verbs.
        QTest::newRow("21 verbs") << testsupport::lessonFileBytes(plainVerbs(20)) + testsupport::lessonFileBytes(plainVerbs(1))
                                  << u"fv3.dat」には 21 語あります"_s;
        QTest::newRow("bytes that are not CP932") << QByteArray("\x81\x7f\r\n") + good
                                                  << u"fv3.dat」の 1 行目に読めない文字があります"_s;
    }

    void checkFindsEveryBadLesson()
    {
        QFETCH(QByteArray, lesson3);
        QFETCH(QString, problem);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QByteArray good = testsupport::lessonFileBytes(plainVerbs(3));
        // All six lessons are written good first, and the check must then find nothing. Any
        // problem found later can only come from lesson 3.
        for (int n = 1; n <= 6; ++n)
            testsupport::writeFile(folder.filePath(u"Data/fv%1.dat"_s.arg(n)), good);
        QCOMPARE(checkLessons(folder.path()), QStringList());

        const QString path = folder.filePath(u"Data/fv3.dat"_s);
        // An empty lesson3 means the file is removed rather than written as an empty file.
        if (lesson3.isEmpty())
            QVERIFY(QFile::remove(path));
        else
            testsupport::writeFile(path, lesson3);
        const QStringList problems = checkLessons(folder.path());
        QCOMPARE(problems.size(), 1);
        QVERIFY2(problems[0].contains(problem), qPrintable(problems[0]));
        // The problem must name the full path of fv3.dat, not just its file name.
        QVERIFY2(problems[0].contains(path), qPrintable(problems[0]));
    }
};

QTEST_GUILESS_MAIN(LessonWriterTest)
#include "test_lesson_writer.moc"
