/*
 * Tests how lesson file bytes are parsed and how a lesson is loaded into the shared word table.
 * `parse` feeds byte fixtures built from numbered verbs to `parseLesson` and checks the outcome,
 * the verbs kept and a fragment of the message. The loading tests point the program folder at a
 * temporary directory, write `Data/fvN.dat` files, set `LessonFile` and call `LoadLesson`. They
 * then check `WordCount` and `WordTable`, which persist between loads until `cleanup` resets them.
 */
#include "core/shared_state.h"
#include "lesson/lesson_file.h"
#include "lesson/lesson_writer.h"

#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Verb `n` has every one of its four fields ending in `n`, so a test can tell which verb landed in
// which row.
Verb verb(int n)
{
    // The last field holds non-ASCII text, so every fixture goes through the CP932 encoding rather
    // than plain ASCII.
    return {QStringLiteral("go%1").arg(n), QStringLiteral("went%1").arg(n),
            QStringLiteral("gone%1").arg(n), QStringLiteral("行く%1").arg(n)};
}

QList<Verb> verbs(int count, int first = 1)
{
    QList<Verb> list;
    // Numbers run from `first` to `first + count - 1`; verbs(2, 100) gives verbs 100 and 101.
    for (int n = first; n < first + count; ++n)
        list << verb(n);
    return list;
}

// A lesson file of `count` verbs exactly as the lesson tool writes it (CR LF).
QByteArray lessonBytes(int count, int first = 1)
{
    return testsupport::lessonFileBytes(plainLessonText(verbs(count, first)));
}

QByteArray withBareLineFeeds(QByteArray bytes)
{
    // A Qt `replace` changes the array in place, which is why it takes its argument by value.
    return bytes.replace("\r\n", "\n");
}

QByteArray withoutLastTerminator(QByteArray bytes)
{
    // Drops the CR LF that ends the final line. This needs input that ends in CR LF, as
    // lessonBytes output does.
    bytes.chop(2);
    return bytes;
}

// The first `lines` lines of a lesson file.
QByteArray firstLines(const QByteArray &bytes, int lines)
{
    qsizetype end = 0;
    for (int i = 0; i < lines; ++i)
        end = bytes.indexOf('\n', end) + 1;
    return bytes.left(end);
}

} // namespace

class LessonFileTest : public QObject
{
    Q_OBJECT

private slots:
    // LoadLesson reads and writes process-wide globals, so each test starts from reset state and
    // no program folder.
    void cleanup()
    {
        resetSharedState();
        setProgramFolder(QString());
    }

    void parse_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<int>("verbCount");
        QTest::addColumn<QString>("messagePart");
        // When true, the bytes are only the first MiB of a longer file, and an unfinished last
        // line is forgiven rather than failed.
        QTest::addColumn<bool>("cutShort");  // the file goes on beyond the bytes

        // Each verb takes four lines, so these bytes hold 12 lines in all; the row numbers in the
        // messages below count from that.
        const QByteArray three = lessonBytes(3);
        // An empty file is a complete lesson of no verbs and gives no message.
        QTest::newRow("empty file") << QByteArray() << int(ParsedLesson::Complete) << 0 << QString() << false;
        QTest::newRow("three verbs") << three << int(ParsedLesson::Complete) << 3 << QString() << false;
        QTest::newRow("no final line end")
            << withoutLastTerminator(three) << int(ParsedLesson::Complete) << 3 << QString() << false;
        QTest::newRow("bare line feeds")
            << withBareLineFeeds(three) << int(ParsedLesson::Complete) << 3 << QString() << false;
        QTest::newRow("one empty line after the last verb")
            << three + "\r\n" << int(ParsedLesson::Complete) << 3 << QString() << false;
        // Twenty verbs is the largest lesson that still loads as Complete.
        QTest::newRow("twenty verbs") << lessonBytes(20) << int(ParsedLesson::Complete) << 20 << QString() << false;
        QTest::newRow("twenty verbs and an empty line")
            << lessonBytes(20) + "\r\n" << int(ParsedLesson::Complete) << 20 << QString() << false;
        // Ten lines are verbs 1 and 2 plus half of verb 3. The half verb is dropped, leaving 2
        // verbs and a message about the 2 leftover lines.
        QTest::newRow("cut inside a verb")
            << firstLines(three, 10) << int(ParsedLesson::Partial) << 2 << QStringLiteral("残りの 2 行") << false;
        // One trailing empty line is allowed, but a second one counts as two leftover lines, so
        // the result is Partial.
        QTest::newRow("two empty lines after the last verb")
            << three + "\r\n\r\n" << int(ParsedLesson::Partial) << 3 << QStringLiteral("残りの 2 行") << false;
        // With 21 verbs, the first 20 load and the message says 1 word was left out.
        QTest::newRow("twenty-one verbs")
            << lessonBytes(20) + lessonBytes(1, 21) << int(ParsedLesson::Partial) << 20
            << QStringLiteral("1 語を省きました") << false;
        QTest::newRow("bytes that are not CP932")
            << firstLines(three, 2) + "\x81\x20\r\n" + three.mid(firstLines(three, 3).size())
            << int(ParsedLesson::Failed) << 0 << QStringLiteral("3 行目") << false;
        // 0xF6AD is a CP932 character (a user-defined one) that unscrambles to
        // 0x81AD, a code that names no character.
        QTest::newRow("a character that unscrambles to no character")
            << firstLines(three, 2) + "go\xF6\xAD\r\n" + three.mid(firstLines(three, 3).size())
            << int(ParsedLesson::Failed) << 0 << QStringLiteral("3 行目に読めない文字があります") << false;
        QTest::newRow("a lead byte cut off at the end")
            << withoutLastTerminator(three) + "\x88" << int(ParsedLesson::Failed) << 0 << QStringLiteral("12 行目")
            << false;

        // Only the first MiB of a longer file is read: the line it cuts is
        // incomplete, loads nothing and is not checked, and the message
        // says the rest was left out.
        const QString cut = QStringLiteral("1 MiB を超えているため、最初の 1 MiB だけを読みました。");
        // Twenty-five verbs and a partial line: the 20-verb limit applies and the message counts
        // the 25 words in the part that was read.
        QTest::newRow("cut short after more than twenty verbs")
            << lessonBytes(20) + lessonBytes(5, 21) + "ab" << int(ParsedLesson::Partial) << 20
            << cut + QStringLiteral("そこには 25 語ありますが") << true;
        QTest::newRow("cut short in a line of the third verb")
            << firstLines(three, 10) + "ab" << int(ParsedLesson::Partial) << 2
            << cut + QStringLiteral("その 1 MiB は 11 行目で単語の途中で終わっています。2 語を読み込み") << true;
        QTest::newRow("cut short in the last line of the third verb")
            << firstLines(three, 11) + "ab" << int(ParsedLesson::Partial) << 2
            << QStringLiteral("12 行目で単語の途中で終わっています。2 語を読み込み") << true;
        // Unlike the row ending in a lone lead byte above, cutShort makes this unfinished
        // character a cut word, not a decode failure.
        QTest::newRow("cut short after a lead byte")
            << firstLines(three, 11) + "\x88" << int(ParsedLesson::Partial) << 2
            << QStringLiteral("12 行目で単語の途中") << true;
        // Even when the bytes end exactly at a line end, cutShort still makes the result Partial,
        // because more of the file went unread.
        QTest::newRow("cut short right after a line end")
            << three << int(ParsedLesson::Partial) << 3
            << cut + QStringLiteral("3 語を読み込み、残りは読み込みませんでした。") << true;
    }

    void parse()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, outcome);
        QFETCH(int, verbCount);
        QFETCH(QString, messagePart);
        QFETCH(bool, cutShort);

        // The file name passed here is the one the message must mention, whatever the outcome.
        const ParsedLesson lesson = parseLesson(bytes, QStringLiteral("fv9.dat"), cutShort);
        QCOMPARE(int(lesson.outcome), outcome);
        QCOMPARE(lesson.verbs.size(), verbCount);
        // The verbs that are kept are always the leading ones, in order, so verb n+1 must sit at
        // index n.
        for (int n = 0; n < verbCount; ++n)
            QCOMPARE(lesson.verbs[n], verb(n + 1));
        // An empty expected fragment means the parse must produce no message at all.
        if (messagePart.isEmpty()) {
            QVERIFY(lesson.message.isEmpty());
        } else {
            QVERIFY2(lesson.message.contains(QStringLiteral("fv9.dat")), qPrintable(lesson.message));
            QVERIFY2(lesson.message.contains(messagePart), qPrintable(lesson.message));
        }
    }

    // A shorter lesson leaves the rows above its count as they were.
    void loadingKeepsRowsAboveTheCount()
    {
        // The temporary folder is removed when the test ends, and `cleanup` clears the program
        // folder that pointed at it.
        QTemporaryDir folder;
        setProgramFolder(folder.path());
        testsupport::writeFile(folder.filePath(QStringLiteral("Data/fv1.dat")), lessonBytes(5, 1));
        testsupport::writeFile(folder.filePath(QStringLiteral("Data/fv3.dat")), lessonBytes(2, 100));

        LessonFile = QStringLiteral("fv1");
        QCOMPARE(LoadLesson().outcome, ParsedLesson::Complete);
        QCOMPARE(WordCount, 5);
        LessonFile = QStringLiteral("fv3");
        QCOMPARE(LoadLesson().outcome, ParsedLesson::Complete);
        QCOMPARE(WordCount, 2);
        // Rows count from 1. The second lesson overwrites rows 1 and 2, rows 3 to 5 keep verbs 3
        // to 5 from fv1, and rows 0 and 6 were never written.
        for (int column = 0; column < kWordColumns; ++column) {
            QCOMPARE(WordTable(column, 1), verb(100)[column]);
            QCOMPARE(WordTable(column, 2), verb(101)[column]);
            QCOMPARE(WordTable(column, 3), verb(3)[column]);
            QCOMPARE(WordTable(column, 5), verb(5)[column]);
            QVERIFY(WordTable(column, 0).isEmpty());
            QVERIFY(WordTable(column, 6).isEmpty());
        }
    }

    void emptyFileLoadsNoVerbsAndLeavesTheTable()
    {
        QTemporaryDir folder;
        setProgramFolder(folder.path());
        testsupport::writeFile(folder.filePath(QStringLiteral("Data/fv1.dat")), lessonBytes(4));
        testsupport::writeFile(folder.filePath(QStringLiteral("Data/fv2.dat")), QByteArray());
        LessonFile = QStringLiteral("fv1");
        // Four verbs are loaded first, so there is table content that the empty lesson must leave
        // untouched.
        LoadLesson();
        const WordTableType before = WordTable;
        LessonFile = QStringLiteral("fv2");
        QCOMPARE(LoadLesson().outcome, ParsedLesson::Complete);
        // The count falls to 0 even though the rows keep the old verbs.
        QCOMPARE(WordCount, 0);
        QCOMPARE(WordTable, before);
    }

    // A lesson that cannot be read changes nothing of the shared state, and
    // the message says why. Every fixture fails for root too.
    void failedLoadChangesNothing_data()
    {
        QTest::addColumn<QString>("setUp");
        QTest::addColumn<QString>("messagePart");
        QTest::newRow("missing file") << QStringLiteral("missing") << QStringLiteral("が見つかりません");
        QTest::newRow("a path through a plain file")
            << QStringLiteral("through file") << QStringLiteral("が見つかりません");
        QTest::newRow("a folder in place of the file") << QStringLiteral("folder") << QStringLiteral("はフォルダーで");
        QTest::newRow("a socket: not a regular file")
            << QStringLiteral("socket") << QStringLiteral("は通常のファイルではないため読み込めません");
        QTest::newRow("a link to itself: cannot open") << QStringLiteral("loop") << QStringLiteral("を開けません");
        QTest::newRow("opens but cannot be read") << QStringLiteral("unreadable") << QStringLiteral("を読めません");
        QTest::newRow("invalid bytes") << QStringLiteral("invalid") << QStringLiteral("読めない文字があります");
    }

    void failedLoadChangesNothing()
    {
        QFETCH(QString, setUp);
        QFETCH(QString, messagePart);
        QTemporaryDir folder;
        setProgramFolder(folder.path());
        // A good six-verb lesson is loaded first; after the failed load, both its count and its
        // table must still be there.
        testsupport::writeFile(folder.filePath(QStringLiteral("Data/fv1.dat")), lessonBytes(6));
        LessonFile = QStringLiteral("fv1");
        LoadLesson();

        const QString path = folder.filePath(QStringLiteral("Data/fv2.dat"));
        // Each branch builds one kind of broken fv2.dat. The socket and `/proc` fixtures need
        // Linux.
        if (setUp == QLatin1String("through file")) {
            // A program folder that is a file: its Data/fv2.dat lies on a
            // path through a non-directory.
            setProgramFolder(folder.filePath(QStringLiteral("Data/fv1.dat")));
        } else if (setUp == QLatin1String("folder")) {
            QDir().mkpath(path);
        } else if (setUp == QLatin1String("socket")) {
            QVERIFY(testsupport::makeUnixSocket(path));
        } else if (setUp == QLatin1String("loop")) {
            // A symbolic link to itself exists as a directory entry, but opening it fails because
            // the link resolves in a loop.
            QVERIFY(QFile::link(path, path));
        } else if (setUp == QLatin1String("unreadable")) {
            // The process's own memory file opens, but reading its first page,
            // never mapped, fails with an I/O error.
            QVERIFY(QFile::link(QStringLiteral("/proc/self/mem"), path));
        } else if (setUp == QLatin1String("invalid")) {
            testsupport::writeFile(path, "\xFF\xFF\r\n");
        }

        const WordTableType before = WordTable;
        LessonFile = QStringLiteral("fv2");
        const ParsedLesson result = LoadLesson();
        QCOMPARE(result.outcome, ParsedLesson::Failed);
        QVERIFY2(result.message.contains(QStringLiteral("fv2.dat")), qPrintable(result.message));
        QVERIFY2(result.message.contains(messagePart), qPrintable(result.message));
        // Six is the verb count of fv1, so this checks that the failed load did not lower the
        // count.
        QCOMPARE(WordCount, 6);
        QCOMPARE(WordTable, before);
    }
};

QTEST_GUILESS_MAIN(LessonFileTest)
#include "test_lesson_file.moc"
