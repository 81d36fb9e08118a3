// A teacher's own lessons: reading a spreadsheet export, the rules every
// lesson keeps, and where lessons and word files are looked up (the user's
// data folder, then the system's, then the program folder).

#include "testsupport.h"

#include "audio/sound.h"
#include "audio/vbmp3.h"
#include "core/application_identity.h"
#include "core/cp932.h"
#include "core/data_folders.h"
#include "core/shared_state.h"
#include "lesson/lesson_rules.h"
#include "lesson/lesson_table.h"
#include "lesson/lesson_writer.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

using audio::Call;
using namespace Qt::StringLiterals;

namespace {

QByteArray utf16(const QString &text, QStringConverter::Encoding encoding)
{
    // WriteBom makes the bytes start with a byte-order mark; the rows for text without a mark
    // slice those two bytes off.
    QStringEncoder encoder(encoding, QStringConverter::Flag::WriteBom);
    return encoder(text);
}

QByteArray utf8Bom(const QString &text)
{
    // Puts the three UTF-8 byte-order-mark bytes in front of the UTF-8 text.
    return "\xEF\xBB\xBF" + text.toUtf8();
}

// Verbs written as "go/went/gone/行く" joined by "|", for short table rows.
QString verbsText(const QList<Verb> &verbs)
{
    // A Verb iterates over its four cells, so each verb becomes something like "go/went/gone/行く".
    QStringList text;
    for (const Verb &verb : verbs)
        text << QStringList(verb.begin(), verb.end()).join(u'/');
    return text.join(u'|');
}

QByteArray rows(int count)
{
    static const QString letters = u"abcdefghijklmnopqrstuvwxyz"_s;
    QByteArray text;
    for (int i = 0; i < count; ++i)
        text += u"v%1,p,q,歩く\n"_s.arg(letters.mid(i % 26, 1) + letters.mid(i / 26, 1)).toUtf8();
    return text;
}

} // namespace

// The user folder comes from the environment, and the system folder sits inside a temporary folder
// that XDG_DATA_DIRS is pointed at, so lookups only ever see folders the test owns.
class TestOwnLessons : public QObject
{
    Q_OBJECT

    QTemporaryDir systemData;  // stands for /usr/local/share
    // The user's data folder, as userDataFolder() gives it for the environment of the test run.
    QString userFolder;
    // The fukisoku subfolder of the temporary folder set as XDG_DATA_DIRS.
    QString systemFolder;

private slots:
    void initTestCase()
    {
        setApplicationIdentity();
        QVERIFY(systemData.isValid());
        // Set before any folder is asked for, so ownDataFolders() lists the user folder and then
        // this temporary one.
        qputenv("XDG_DATA_DIRS", QFile::encodeName(systemData.path()));
        userFolder = userDataFolder();
        systemFolder = systemData.path() + u"/fukisoku"_s;
        // The user folder lies under XDG_DATA_HOME as the environment gives it.
        QVERIFY(userFolder.startsWith(qEnvironmentVariable("XDG_DATA_HOME")));
        QCOMPARE(ownDataFolders(), (QStringList{userFolder, systemFolder}));
        // Lessons are read through XDG_DATA_DIRS, but --system writes one fixed place.
        QCOMPARE(systemDataFolder(), u"/usr/local/share/fukisoku"_s);
        // The sound library is started once for the whole run and freed in cleanupTestCase.
        vbmp3_init();
    }

    void cleanupTestCase() { vbmp3_free(); }

    void init()
    {
        // Both data folders are emptied and the shared state reset, so lessons and sounds written
        // by one test never reach the next.
        QDir(userFolder).removeRecursively();
        QDir(systemFolder).removeRecursively();
        resetSharedState();
    }

    // --- spreadsheet exports -------------------------------------------------

    void importedTable_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("encoding");
        QTest::addColumn<bool>("header");
        QTest::addColumn<QString>("verbs");

        const QString twoVerbs = u"weave/wove/woven/～を織る|slay/slew/slain/殺す"_s;
        // The first row holds Japanese headings, so the table must be read as having a header.
        const QString tabbed = u"現在形\t過去形\t過去分詞\t意味\r\nweave\twove\twoven\t～を織る\r\nslay\tslew\tslain\t殺す\r\n"_s;
        QTest::newRow("UTF-16 LE, tabs, CR LF, header")
            << utf16(tabbed, QStringConverter::Utf16LE) << u"UTF-16"_s << true << twoVerbs;
        QTest::newRow("UTF-16 BE")
            << utf16(tabbed, QStringConverter::Utf16BE) << u"UTF-16"_s << true << twoVerbs;
        QTest::newRow("UTF-8 with BOM, commas, LF")
            << utf8Bom(u"weave,wove,woven,～を織る\nslay,slew,slain,殺す\n"_s) << u"UTF-8"_s << false << twoVerbs;
        QTest::newRow("UTF-8, English header, no final line end")
            << u"Present,Past,Past participle,Meaning\nweave,wove,woven,～を織る\nslay,slew,slain,殺す"_s.toUtf8()
            << u"UTF-8"_s << true << twoVerbs;
        // The text is encoded in code page 932 first, and the reader must recognise that encoding.
        QTest::newRow("code page 932")
            << *cp932::encode(u"weave,wove,woven,～を織る\r\nslay,slew,slain,殺す\r\n"_s) << u"code page 932"_s
            << false << twoVerbs;
        // The wave dash U+301C read in is stored as U+FF5E, so these verbs equal twoVerbs, which
        // is written with ～.
        QTest::newRow("wave dash U+301C stored as U+FF5E")
            << u"weave,wove,woven,\u301Cを織る\nslay,slew,slain,殺す\n"_s.toUtf8() << u"UTF-8"_s << false << twoVerbs;
        QTest::newRow("quoted cells, a doubled quote kept")
            << u"\"weave\",wove,woven,\"～を織る\"\n\"slay\",\"slew\",slain,\"殺す\"\n"_s.toUtf8() << u"UTF-8"_s
            << false << twoVerbs;
        // The quoted full-width comma stays inside the meaning, and the comma does not split the
        // cell.
        QTest::newRow("quoted comma and line end inside a meaning")
            << u"go,went,gone,\"行く，去る\"\r\n"_s.toUtf8() << u"UTF-8"_s << false << u"go/went/gone/行く，去る"_s;
        // Blank rows and rows made only of empty cells are skipped, and empty cells at the end of
        // a row are dropped, so each verb keeps four cells.
        QTest::newRow("blank rows and empty trailing cells left out")
            << u"\n,,,,\nweave,wove,woven,～を織る,,\n\nslay,slew,slain,殺す,\n,,,\n"_s.toUtf8() << u"UTF-8"_s << false
            << twoVerbs;
        QTest::newRow("apostrophe and hyphen in forms")
            << u"o'neil-ize,ok-ed,ok'd,変える\n"_s.toUtf8() << u"UTF-8"_s << false << u"o'neil-ize/ok-ed/ok'd/変える"_s;
        // sliced(2) removes the two-byte mark; the reader must still find UTF-16 and its byte
        // order.
        QTest::newRow("UTF-16 LE without a byte-order mark")
            << utf16(tabbed, QStringConverter::Utf16LE).sliced(2) << u"UTF-16"_s << true << twoVerbs;
        QTest::newRow("UTF-16 BE without a byte-order mark")
            << utf16(tabbed, QStringConverter::Utf16BE).sliced(2) << u"UTF-16"_s << true << twoVerbs;
        // A half-width ~ in a meaning is read as ～.
        QTest::newRow("half-width tilde in a meaning")
            << u"weave,wove,woven,~を織る\nslay,slew,slain,殺す\n"_s.toUtf8() << u"UTF-8"_s << false << twoVerbs;
        // One heading's word in a first row of verbs does not make it a header.
        QTest::newRow("first verb named like a heading")
            << u"present,presented,presented,贈る\nweave,wove,woven,～を織る\n"_s.toUtf8() << u"UTF-8"_s << false
            << u"present/presented/presented/贈る|weave/wove/woven/～を織る"_s;
        // An empty verbs column means only the count, 20, is checked for this row.
        QTest::newRow("20 verbs") << rows(20) << u"UTF-8"_s << false << QString();
        // 18 letters is the longest form accepted; the fault rows refuse 19.
        QTest::newRow("forms of 18 letters")
            << u"misunderstandingly,quickbrownfoxjumps,o'neil-izing-again,試す\n"_s.toUtf8() << u"UTF-8"_s << false
            << u"misunderstandingly/quickbrownfoxjumps/o'neil-izing-again/試す"_s;
    }

    void importedTable()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, encoding);
        QFETCH(bool, header);
        QFETCH(QString, verbs);

        const LessonTable table = readLessonTable(bytes);
        QCOMPARE(table.faults, QStringList());
        QCOMPARE(table.encoding, encoding);
        QCOMPARE(table.hasHeader, header);
        // Rows with an empty expected text check only that 20 verbs were read.
        if (!verbs.isEmpty())
            QCOMPARE(verbsText(table.verbs), verbs);
        else
            QCOMPARE(table.verbs.size(), 20);
        // What was read is what the lesson file gives back.
        const WrittenLesson written = writeLesson(plainLessonText(table.verbs), u"table"_s);
        QCOMPARE(written.error, QString());
        QCOMPARE(parseLesson(written.bytes, u"table"_s).verbs, table.verbs);
    }

    void tableFaults_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("faults");  // each fault starts with its text

        // Empty input gives no verbs and a single fault.
        QTest::newRow("no verbs") << QByteArray() << QStringList{u"0 verbs; a lesson has 1 to 20"_s};
        // Faults are compared by prefix, so only the start of the text is given here.
        QTest::newRow("a header only")
            << u"現在形,過去形,過去分詞,意味\n"_s.toUtf8() << QStringList{u"0 verbs"_s};
        QTest::newRow("21 verbs") << rows(21) << QStringList{u"21 verbs; a lesson has 1 to 20"_s};
        // Places are named as a spreadsheet names them: row 2, column B is the past form of the
        // second verb.
        QTest::newRow("an empty cell")
            << u"go,went,gone,行く\nsee,,seen,見る\n"_s.toUtf8()
            << QStringList{u"row 2, column B (past form): empty"_s};
        QTest::newRow("a full-width letter")
            << u"go,went,gone,行く\nsee,saw,seｅn,見る\n"_s.toUtf8()
            << QStringList{u"row 2, column C (past participle): \"seｅn\" holds the full-width letter \"ｅ\" (U+FF45); type the word in half-width"_s};
        // Each bad cell gives its own fault, in row order.
        QTest::newRow("a space inside and around")
            << u"go,went ,gone,行く\nsee,saw,se en,見る\n"_s.toUtf8()
            << QStringList{u"row 1, column B (past form): \"went \" has a space before or after"_s,
                           u"row 2, column C (past participle): \"se en\" holds a space"_s};
        QTest::newRow("a digit")
            << u"go,went,g0ne,行く\n"_s.toUtf8()
            << QStringList{u"row 1, column C (past participle): \"g0ne\" holds the digit \"0\""_s};
        QTest::newRow("a form of 19 letters")
            << u"go,went,gone,行く\nmisunderstandingly,misunderstandingsly,misunderstood,誤解する\n"_s.toUtf8()
            << QStringList{u"row 2, column B (past form): \"misunderstandingsly\" has 19 letters; a form has at most 18"_s};
        // The header counts as row 1, so the first "go" is row 2 and the repeated one is row 4.
        QTest::newRow("a verb twice, header counted as a row")
            << u"現在形\t過去形\t過去分詞\t意味\ngo\twent\tgone\t行く\nsee\tsaw\tseen\t見る\ngo\twent\tgone\t去る\n"_s.toUtf8()
            << QStringList{u"row 4, column A (present form): \"go\" is already the verb at row 2, column A"_s};
        QTest::newRow("a meaning of 12 characters")
            << u"go,went,gone,あいうえおかきくけこさし\n"_s.toUtf8()
            << QStringList{u"row 1, column D (meaning): \"あいうえおかきくけこさし\" has 12 characters"_s};
        QTest::newRow("a character with no stored form")
            << u"go,went,gone,行く\u00E9\n"_s.toUtf8()
            << QStringList{u"row 1, column D (meaning): \"行くé\" holds \"é\" (U+00E9), which has no stored form"_s};
        // ① exists in code page 932 but is refused as one of its extensions.
        QTest::newRow("a code page 932 extension")
            << u"go,went,gone,①行く\n"_s.toUtf8()
            << QStringList{u"row 1, column D (meaning): \"①行く\" holds \"①\" (U+2460), a code page 932 extension"_s};
        // A half-width comma is refused in a meaning, while the full-width comma in the table
        // above is kept.
        QTest::newRow("a half-width comma in a quoted meaning")
            << u"go,went,gone,\"行く,去る\"\n"_s.toUtf8()
            << QStringList{u"row 1, column D (meaning): \"行く,去る\" holds the half-width \",\""_s};
        QTest::newRow("a capital letter")
            << u"Go,went,gone,行く\n"_s.toUtf8()
            << QStringList{u"row 1, column A (present form): \"Go\" holds the capital letter \"G\" (U+0047); write the forms in small letters"_s};
        // "GO" gives two faults, a capital and a repeat, so repeats are found without regard to
        // case.
        QTest::newRow("a verb twice by case")
            << u"go,went,gone,行く\nGO,went,gone,去る\n"_s.toUtf8()
            << QStringList{u"row 2, column A (present form): \"GO\" holds the capital letter"_s,
                           u"row 2, column A (present form): \"GO\" is already the verb at row 1, column A"_s};
        // The line break is shown as ↵ inside the quoted cell text.
        QTest::newRow("a line break in a quoted meaning")
            << u"go,went,gone,\"行く\r\n去る\"\n"_s.toUtf8()
            << QStringList{u"row 1, column D (meaning): \"行く↵去る\": there is a line break inside the cell"_s};
        // The emoji is one character made of two UTF-16 units, and it is named by its single code
        // point.
        QTest::newRow("an emoji, named whole")
            << u"go,went,gone,行く🍎\n"_s.toUtf8()
            << QStringList{u"row 1, column D (meaning): \"行く🍎\" holds \"🍎\" (U+1F34E), which has no stored form"_s};
        // The length is given explicitly because the bytes hold a NUL; a single NUL does not make
        // the file read as UTF-16.
        QTest::newRow("a stray NUL in UTF-8 is no UTF-16")
            << QByteArray("go,went,gone,\xE8\xA1\x8C\xE3\x81\x8F\nsee,saw,se\0en,\xE8\xA6\x8B\xE3\x82\x8B\n", 41)
            << QStringList{u"row 2, column C (past participle): \"se"_s};
        QTest::newRow("a row of three cells")
            << u"go,went,gone,行く\nsee,saw,見る\n"_s.toUtf8()
            << QStringList{u"row 2: 3 cells; a verb has four"_s};
        QTest::newRow("a row of five cells")
            << u"go,went,gone,行く,去る\n"_s.toUtf8() << QStringList{u"row 1: 5 cells"_s};
        QTest::newRow("neither UTF-8 nor code page 932")
            << QByteArray("go,went,gone,ok\nsee,saw,seen,\xA0\xA0\n")
            << QStringList{u"row 2: neither UTF-8 nor code page 932"_s};
        // Seven bytes: a two-byte mark followed by an odd number of bytes, so the text stops
        // partway through a character.
        QTest::newRow("UTF-16 cut in a character")
            << QByteArray("\xFF\xFEg\0o\0\x00", 7) << QStringList{u"the file starts as UTF-16 but is not"_s};
        // Nine bytes with NULs in them, an odd count that cannot be whole UTF-16 units.
        QTest::newRow("unmarked UTF-16 cut in a character")
            << QByteArray("g\0o\0n\0e\0x", 9) << QStringList{u"the file holds NUL bytes but is not UTF-16"_s};
        // The second code unit is a surrogate with no partner.
        QTest::newRow("UTF-16 with a lone surrogate")
            << QByteArray("\xFF\xFEg\0\x00\xDCo\0", 8) << QStringList{u"the file starts as UTF-16 but is not"_s};
    }

    void tableFaults()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, faults);

        const LessonTable table = readLessonTable(bytes);
        // The number of faults must match exactly, and each one must start with its expected text.
        QCOMPARE(table.faults.size(), faults.size());
        for (qsizetype i = 0; i < faults.size(); ++i)
            QVERIFY2(table.faults[i].startsWith(faults[i]), qPrintable(table.faults[i]));
    }

    void jisX0208_data()
    {
        QTest::addColumn<QChar>("ch");
        QTest::addColumn<bool>("jis");
        QTest::newRow("kanji") << QChar(u'織') << true;
        QTest::newRow("hiragana") << QChar(u'を') << true;
        QTest::newRow("full-width tilde") << QChar(u'～') << true;
        // The wave dash is refused here because it is read back as the full-width tilde.
        QTest::newRow("wave dash, read back as the tilde") << QChar(u'\u301C') << false;
        QTest::newRow("full-width bracket") << QChar(u'（') << true;
        QTest::newRow("ASCII letter") << QChar(u'a') << false;
        QTest::newRow("half-width katakana") << QChar(u'ｱ') << false;
        // Both this and the next row are characters of code page 932 that lie outside JIS X 0208.
        QTest::newRow("NEC circled digit") << QChar(u'①') << false;
        QTest::newRow("IBM extension kanji") << QChar(u'髙') << false;
        QTest::newRow("no CP932 form") << QChar(u'é') << false;
    }

    void jisX0208()
    {
        QFETCH(QChar, ch);
        QFETCH(bool, jis);
        QCOMPARE(isJisX0208(ch), jis);
    }

    void storedNeighbours()
    {
        // Each of the seven characters in front is replaced by its stored neighbour; the space,
        // the ASCII letters and the kanji pass through unchanged.
        QCOMPARE(withStoredNeighbours(u"\u301C\u2016\u2212\u2014\u00A2\u00A3\u00AC go 行く"_s),
                 u"\uFF5E\u2225\uFF0D\u2015\uFFE0\uFFE1\uFFE2 go 行く"_s);
        // Every replacement must itself be a JIS X 0208 character.
        for (QChar ch : withStoredNeighbours(u"\u301C\u2016\u2212\u2014\u00A2\u00A3\u00AC"_s))
            QVERIFY2(isJisX0208(ch), qPrintable(QString(ch)));
    }

    // --- where lessons and words come from -----------------------------------------

    void lookupOrder_data()
    {
        QTest::addColumn<QStringList>("present");  // which folders hold the file
        QTest::addColumn<QString>("expected");
        QTest::newRow("only the program") << QStringList{} << u"program"_s;
        QTest::newRow("the system") << QStringList{u"system"_s} << u"system"_s;
        QTest::newRow("the user over the system") << QStringList{u"user"_s, u"system"_s} << u"user"_s;
        QTest::newRow("the user alone") << QStringList{u"user"_s} << u"user"_s;
        QTest::newRow("the second system folder") << QStringList{u"system2"_s} << u"system2"_s;
    }

    void lookupOrder()
    {
        QFETCH(QStringList, present);
        QFETCH(QString, expected);
        // Each folder is named by its first path segment, so presentIn("/system2/Data/fv3.dat")
        // checks whether "system2" is in the row's list.
        const QStringList own = {u"/user"_s, u"/system"_s, u"/system2"_s};
        auto presentIn = [&](const QString &path) { return present.contains(path.section(u'/', 1, 1)); };
        // Existence is asked through presentIn, so the lookup order is tested without touching the
        // disk.
        const QString lesson = lessonLocation(own, u"/program"_s, u"fv3"_s, presentIn);
        QCOMPARE(lesson, u"/%1/Data/fv3.dat"_s.arg(expected));
        // Word sounds are looked up in the same order, under each folder's MDA subfolder.
        const QString sound = wordSoundLocation(own, u"/program/MDA/"_s, u"x.mp3"_s, presentIn);
        QCOMPARE(sound, u"/%1/MDA/x.mp3"_s.arg(expected));
    }

    void lessonsComeFromTheUserThenTheSystemThenTheProgram()
    {
        QTemporaryDir program;
        setProgramFolder(program.path());
        // LessonFile chooses which lesson file LoadLesson reads.
        LessonFile = u"fv2"_s;
        const QList<Verb> programVerbs = {{u"go"_s, u"went"_s, u"gone"_s, u"行く"_s}};
        const QList<Verb> systemVerbs = {{u"weave"_s, u"wove"_s, u"woven"_s, u"織る"_s}};
        const QList<Verb> userVerbs = {{u"slay"_s, u"slew"_s, u"slain"_s, u"殺す"_s},
                                       {u"weave"_s, u"wove"_s, u"woven"_s, u"織る"_s}};
        testsupport::writeFile(program.path() + u"/Data/fv2.dat"_s,
                               testsupport::lessonFileBytes(plainLessonText(programVerbs)));
        // Each write to a folder earlier in the order changes what LoadLesson returns.
        QCOMPARE(LoadLesson().verbs, programVerbs);

        testsupport::writeFile(systemFolder + u"/Data/fv2.dat"_s,
                               testsupport::lessonFileBytes(plainLessonText(systemVerbs)));
        QCOMPARE(LoadLesson().verbs, systemVerbs);
        // Loading also fills the word table that the drills read.
        QCOMPARE(WordTable(Present, 1), u"weave"_s);

        testsupport::writeFile(userFolder + u"/Data/fv2.dat"_s,
                               testsupport::lessonFileBytes(plainLessonText(userVerbs)));
        QCOMPARE(LoadLesson().verbs, userVerbs);
        QCOMPARE(WordCount, 2);

        // Another lesson is still the program's.
        LessonFile = u"fv1"_s;
        // Only fv2 exists in the user and system folders, so fv1 is still found in the program
        // folder.
        QCOMPARE(lessonPath(), program.path() + u"/Data/fv1.dat"_s);

        // Removing the user's brings the system's back, then the program's.
        LessonFile = u"fv2"_s;
        QVERIFY(QFile::remove(userFolder + u"/Data/fv2.dat"_s));
        QCOMPARE(LoadLesson().verbs, systemVerbs);
        QVERIFY(QFile::remove(systemFolder + u"/Data/fv2.dat"_s));
        QCOMPARE(LoadLesson().verbs, programVerbs);
        // The program folder is cleared so later tests do not inherit it.
        setProgramFolder(QString());
    }

    void brokenOwnLessonIsReportedNotReplaced_data()
    {
        QTest::addColumn<bool>("folder");
        QTest::addColumn<QString>("message");
        QTest::newRow("unreadable characters") << false << u"の 1 行目に読めない文字があります。"_s;
        QTest::newRow("a folder in its place") << true << u"はフォルダーで、レッスンファイルではありません。"_s;
    }

    void brokenOwnLessonIsReportedNotReplaced()
    {
        QFETCH(bool, folder);
        QFETCH(QString, message);
        QTemporaryDir program;
        setProgramFolder(program.path());
        const QList<Verb> programVerbs = {{u"go"_s, u"went"_s, u"gone"_s, u"行く"_s}};
        testsupport::writeFile(program.path() + u"/Data/fv1.dat"_s,
                               testsupport::lessonFileBytes(plainLessonText(programVerbs)));
        // The program's lesson is loaded first, so the word table holds one verb before the broken
        // file appears.
        QCOMPARE(testsupport::loadAsLessonOne(programVerbs).verbs, programVerbs);

        const QString broken = userFolder + u"/Data/fv1.dat"_s;
        // A folder stands where the user's lesson file would be.
        if (folder)
            QVERIFY(QDir().mkpath(broken));
        else
            testsupport::writeFile(broken, QByteArray("\x81\x20\r\n"));
        const ParsedLesson loaded = LoadLesson();
        // The broken user lesson is reported by its path, and the lookup does not fall back to the
        // program's lesson.
        QCOMPARE(loaded.outcome, ParsedLesson::Failed);
        QVERIFY2(loaded.message.contains(broken), qPrintable(loaded.message));
        QVERIFY2(loaded.message.contains(message), qPrintable(loaded.message));
        // The table keeps what it held; nothing of the program's lesson came in its place.
        QCOMPARE(WordCount, 1);
        setProgramFolder(QString());
    }

    void wordsComeFromTheUserThenTheSystemCuesFromTheProgram()
    {
        QTemporaryDir program;
        // The program's sound folder, which the word lookup checks last.
        SoundDir = program.path() + u"/MDA/"_s;
        // Both file names come from soundFileName, so the files are written where the lookup will
        // search for them.
        const QString name = soundFileName(u"weave.mp3"_s);
        const QString cue = soundFileName(u"OK.mp3"_s);
        const QString programFile = SoundDir + name;
        const QString systemFile = systemFolder + u"/MDA/"_s + name;
        const QString userFile = userFolder + u"/MDA/"_s + name;
        testsupport::writeFile(programFile, testsupport::toneMp3());
        testsupport::writeFile(SoundDir + cue, testsupport::toneMp3());

        // Runs speak while recording sound calls and returns the paths of the Open calls, in
        // order.
        auto opened = [](auto speak) {
            audio::CallRecorder recorder;
            speak();
            QStringList paths;
            for (const Call &call : recorder.calls())
                if (call.kind == Call::Open)
                    paths << call.path;
            return paths;
        };
        auto speakWeave = [] { SpeakWord(u"weave"_s); };
        // Only the program folder has the word yet, so that is the file opened.
        QCOMPARE(opened(speakWeave), QStringList{programFile});
        testsupport::writeFile(systemFile, testsupport::toneMp3());
        QCOMPARE(opened(speakWeave), QStringList{systemFile});
        // A broken file of the user's is opened (and stays silent), not passed over.
        testsupport::writeFile(userFile, QByteArray("not an MP3"));
        QCOMPARE(opened(speakWeave), QStringList{userFile});
        // Finding a word in another folder leaves SoundDir unchanged.
        QCOMPARE(SoundDir, program.path() + u"/MDA/"_s);

        // A teacher's broken cue never stops the marking: cues are the program's.
        testsupport::writeFile(userFolder + u"/MDA/"_s + cue, QByteArray("not an MP3"));
        testsupport::writeFile(systemFolder + u"/MDA/"_s + cue, QByteArray("not an MP3"));
        // PlayCue still succeeds and opens the program's cue, although the user and system folders
        // each hold a broken cue of the same name.
        QCOMPARE(opened([] { QVERIFY(PlayCue(u"OK.mp3"_s)); }), QStringList{SoundDir + cue});
    }
};

QTEST_MAIN(TestOwnLessons)
#include "test_own_lessons.moc"
