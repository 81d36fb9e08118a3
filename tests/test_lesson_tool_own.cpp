// The lesson tool's commands for a teacher's own lessons and pronunciations,
// run as a teacher runs them: import, --remove, list, speak, add-sound, check;
// and the commands run in-process, as a window could run them, with strings
// in place of the terminal. The user's data folder is this test's own
// (XDG_DATA_HOME), and the system data folder a temporary one (XDG_DATA_DIRS).

#include "testsupport.h"

#include "audio/mp3_decoder.h"
#include "audio/sound.h"
#include "core/application_identity.h"
#include "core/shared_state.h"
#include "lesson/lesson_file.h"
#include "lessontool/lesson_files.h"
#include "lessontool/own_lessons.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

struct Run {
    int status = -1;
    QString out;
    QString err;
    int questions = 0;  // answers read (in-process only)
};

// Who runs a command in-process: whether the input and the output are a
// terminal, and what is typed at each question.
struct Terminal {
    bool input = false;
    bool output = false;
    QStringList answers;
};

const QByteArray kTwoNewVerbs = u"現在形,過去形,過去分詞,意味\r\nweave,wove,woven,\u301Cを織る\r\nslay,slew,slain,殺す\r\n"_s.toUtf8();

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

class TestLessonToolOwn : public QObject
{
    Q_OBJECT

    QTemporaryDir systemData;
    QTemporaryDir work;
    QString userFolder;
    QString systemFolder;

    Run tool(const QStringList &arguments, const QProcessEnvironment &extra = {})
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const QString &key : extra.keys())
            environment.insert(key, extra.value(key));
        process.setProcessEnvironment(environment);
        process.start(testsupport::builtProgramFolder() + u"/fukisoku-lesson"_s, arguments);
        process.closeWriteChannel();
        Run run;
        if (!process.waitForFinished(120000))
            return run;
        run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        run.out = QString::fromUtf8(process.readAllStandardOutput());
        run.err = QString::fromUtf8(process.readAllStandardError());
        return run;
    }

    // The same command in-process: its function, with strings for the terminal.
    Run inProcess(ToolCommand command, const QStringList &args, Terminal terminal = {})
    {
        Run run;
        QTextStream out(&run.out);
        QTextStream err(&run.err);
        const auto readAnswer = [&] {
            ++run.questions;
            return terminal.answers.isEmpty() ? QString() : terminal.answers.takeFirst();
        };
        const CommandContext context{work.filePath(u"records.sqlite3"_s), terminal.input, readAnswer, &out, &err,
                                     terminal.output};
        run.status = command(args, context);
        out.flush();
        err.flush();
        return run;
    }

    QString source(const QString &name, const QByteArray &bytes)
    {
        const QString path = work.path() + u'/' + name;
        testsupport::writeFile(path, bytes);
        return path;
    }

    QString userLesson(int n) const { return userFolder + u"/Data/fv%1.dat"_s.arg(n); }

private slots:
    void initTestCase()
    {
        setApplicationIdentity();
        QVERIFY(systemData.isValid() && work.isValid());
        qputenv("XDG_DATA_DIRS", QFile::encodeName(systemData.path()));
        userFolder = userDataFolder();
        systemFolder = systemData.path() + u"/fukisoku"_s;
        // In-process, the program's own lessons and sounds stand behind the teacher's.
        setProgramFolder(testsupport::builtProgramFolder());
    }

    void cleanupTestCase() { setProgramFolder(QString()); }

    void init()
    {
        QDir(userFolder).removeRecursively();
        QDir(systemFolder).removeRecursively();
    }

    void importWritesTheLesson()
    {
        const Run run = tool({u"import"_s, source(u"verbs.csv"_s, kTwoNewVerbs), u"--lesson"_s, u"3"_s});
        QCOMPARE(run.status, 0);
        QVERIFY2(run.out.contains(u"2 verbs (weave, slay)"_s), qPrintable(run.out));
        QVERIFY2(run.out.contains(u"The records of lesson 3 start afresh"_s), qPrintable(run.out));
        // Not on a terminal, it never asks; it says how to make the sounds.
        QVERIFY2(run.out.contains(u"`fukisoku-lesson speak --lesson 3` makes them"_s), qPrintable(run.out));
        const ParsedLesson lesson = readLessonFile(userLesson(3));
        QCOMPARE(lesson.outcome, ParsedLesson::Complete);
        QCOMPARE(lesson.verbs.size(), 2);
        QCOMPARE(lesson.verbs[0][Gloss], u"～を織る"_s);
        QCOMPARE(filesIn(userFolder + u"/Data"_s), QStringList{u"fv3.dat"_s});
    }

    void faultyImportWritesNothing_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("fault");
        QTest::newRow("a row of three cells") << u"go,went,gone,行く\nsee,saw,見る\n"_s.toUtf8()
                                              << u"row 2: 3 cells"_s;
        QTest::newRow("a digit") << u"go,went,g0ne,行く\n"_s.toUtf8()
                                 << u"row 1, column C (past participle)"_s;
        QTest::newRow("21 verbs") << QByteArray("a,b,c,\xE8\xA1\x8C\n").repeated(21) << u"21 verbs"_s;
        QTest::newRow("a form of 19 letters")
            << u"go,went,gone,行く\nsee,saw,misunderstandingsly,見る\n"_s.toUtf8()
            << u"row 2, column C (past participle): \"misunderstandingsly\" has 19 letters"_s;
    }

    void faultyImportWritesNothing()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, fault);
        QCOMPARE(tool({u"import"_s, source(u"good.csv"_s, kTwoNewVerbs), u"--lesson"_s, u"2"_s}).status, 0);
        const QByteArray before = fileBytes(userLesson(2));

        const QString bad = source(u"bad.csv"_s, bytes);
        const Run run = tool({u"import"_s, bad, u"--lesson"_s, u"2"_s});
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.contains(bad + u": "_s + fault), qPrintable(run.err));
        QVERIFY2(run.err.contains(u"Nothing written"_s), qPrintable(run.err));
        QCOMPARE(fileBytes(userLesson(2)), before);
        QCOMPARE(filesIn(userFolder + u"/Data"_s), QStringList{u"fv2.dat"_s});
        // Nor for a lesson that had none of its own.
        QCOMPARE(tool({u"import"_s, bad, u"--lesson"_s, u"4"_s}).status, 1);
        QVERIFY(!QFile::exists(userLesson(4)));
    }

    void removeBringsTheProgramsLessonBack()
    {
        const QString programLesson = testsupport::builtProgramFolder() + u"/Data/fv5.dat"_s;
        QVERIFY(tool({u"list"_s}).out.contains(u"lesson 5: the program's, "_s + programLesson));

        QCOMPARE(tool({u"import"_s, source(u"verbs.txt"_s, kTwoNewVerbs), u"--lesson"_s, u"5"_s,
                       u"--system"_s}).status, 0);
        QVERIFY(QFile::exists(systemFolder + u"/Data/fv5.dat"_s));
        QCOMPARE(tool({u"import"_s, source(u"verbs.txt"_s, kTwoNewVerbs), u"--lesson"_s, u"5"_s}).status, 0);
        Run list = tool({u"list"_s});
        QVERIFY2(list.out.contains(u"lesson 5: the user's, "_s + userLesson(5) + u"\n  2 verbs: weave, slay"_s),
                 qPrintable(list.out));

        Run removed = tool({u"import"_s, u"--lesson"_s, u"5"_s, u"--remove"_s});
        QCOMPARE(removed.status, 0);
        QVERIFY2(removed.out.contains(u"The records of lesson 5 start afresh, or go on from those it had"_s),
                 qPrintable(removed.out));
        QVERIFY(tool({u"list"_s}).out.contains(u"lesson 5: the system's, "_s + systemFolder));

        QCOMPARE(tool({u"--lesson"_s, u"5"_s, u"--remove"_s, u"--system"_s}).status, 0);
        list = tool({u"list"_s});
        QVERIFY2(list.out.contains(u"lesson 5: the program's, "_s + programLesson), qPrintable(list.out));
        QCOMPARE(tool({u"import"_s, u"--lesson"_s, u"5"_s, u"--remove"_s}).status, 1);
    }

    void addSoundStoresADecodableRecording()
    {
        const QString stored = userFolder + u"/MDA/"_s + soundFileName(u"weave.mp3"_s);
        const Run refused = tool({u"add-sound"_s, u"weave"_s, source(u"weave.mp3"_s, "ID3 but no sound")});
        QCOMPARE(refused.status, 1);
        QVERIFY2(refused.err.contains(u"no MP3 sound in it; nothing stored"_s), qPrintable(refused.err));
        QVERIFY(!QFile::exists(stored));
        QCOMPARE(tool({u"add-sound"_s, u"wea ve"_s, source(u"tone.mp3"_s, testsupport::toneMp3())}).status, 1);

        const Run run = tool({u"add-sound"_s, u"weave"_s, source(u"tone.mp3"_s, testsupport::toneMp3())});
        QCOMPARE(run.status, 0);
        QCOMPARE(fileBytes(stored), testsupport::toneMp3());
        QCOMPARE(tool({u"add-sound"_s, u"weave"_s, work.path() + u"/tone.mp3"_s, u"--system"_s}).status, 0);
        QCOMPARE(fileBytes(systemFolder + u"/MDA/"_s + soundFileName(u"weave.mp3"_s)), testsupport::toneMp3());
    }

    void speakMakesTheMissingWords()
    {
        QCOMPARE(tool({u"import"_s, source(u"verbs.csv"_s, kTwoNewVerbs), u"--lesson"_s, u"1"_s,
                       u"--no-speak"_s}).status, 0);
        // One of the six a teacher recorded already; "weave" is spoken only once.
        QCOMPARE(tool({u"add-sound"_s, u"slain"_s, source(u"tone.mp3"_s, testsupport::toneMp3())}).status, 0);
        const Run silent = tool({u"check"_s, testsupport::builtProgramFolder()});
        QCOMPARE(silent.status, 1);
        QVERIFY2(silent.err.contains(userLesson(1) + u": \"weave\" has no pronunciation"_s), qPrintable(silent.err));

        const Run run = tool({u"speak"_s, u"--lesson"_s, u"1"_s});
        QCOMPARE(run.status, 0);
        qInfo().noquote() << run.out.trimmed();
        QVERIFY2(run.out.contains(u"Speaking 5 words: weave, wove, woven, slay, slew"_s), qPrintable(run.out));
        QVERIFY2(run.out.contains(u" s a word)"_s), qPrintable(run.out));
        for (const QString &word : {u"weave"_s, u"wove"_s, u"woven"_s, u"slay"_s, u"slew"_s}) {
            const QString path = userFolder + u"/MDA/"_s + soundFileName(word + u".mp3"_s);
            const auto sound = audio::decodeMp3File(QFile::encodeName(path).constData());
            QVERIFY2(sound, qPrintable(path));
            QCOMPARE(sound->rate, 22050);
            QCOMPARE(sound->channels, 1);
            QVERIFY(sound->frames() > 22050 / 10 && sound->frames() < 22050 * 2);
        }
        QCOMPARE(fileBytes(userFolder + u"/MDA/"_s + soundFileName(u"slain.mp3"_s)), testsupport::toneMp3());
        QCOMPARE(tool({u"check"_s, testsupport::builtProgramFolder()}).status, 0);
        QVERIFY(tool({u"speak"_s, u"--lesson"_s, u"1"_s}).out.contains(u"Every word of lesson 1 has its pronunciation"_s));
    }

    void withoutFestivalTheWordsStaySilent()
    {
        QProcessEnvironment noVoice;
        noVoice.insert(u"PATH"_s, work.path() + u"/no-programs-here"_s);
        const Run imported = tool({u"import"_s, source(u"verbs.csv"_s, kTwoNewVerbs), u"--lesson"_s, u"6"_s,
                                   u"--speak"_s}, noVoice);
        QCOMPARE(imported.status, 0);
        QVERIFY(QFile::exists(userLesson(6)));
        QVERIFY2(imported.err.contains(u"sudo apt install festival festvox-us-slt-hts sox libsox-fmt-mp3 lame"_s),
                 qPrintable(imported.err));
        const Run spoken = tool({u"speak"_s, u"--lesson"_s, u"6"_s}, noVoice);
        QCOMPARE(spoken.status, 1);
        QVERIFY(spoken.err.contains(u"festival is not installed, so the new words stay silent"_s));
        QVERIFY(!QDir(userFolder + u"/MDA"_s).exists());
    }

    void checkNamesTheFolderOfEachFault()
    {
        const QString program = testsupport::builtProgramFolder();
        QCOMPARE(tool({u"check"_s, program}).status, 0);
        testsupport::writeFile(userFolder + u"/MDA/"_s + soundFileName(u"go.mp3"_s), "not an MP3");
        testsupport::writeFile(systemFolder + u"/Data/fv4.dat"_s, QByteArray("\x81\x20\r\n"));
        const Run run = tool({u"check"_s, program});
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.contains(userFolder + u"/MDA/"_s + soundFileName(u"go.mp3"_s) + u": does not decode"_s),
                 qPrintable(run.err));
        QVERIFY2(run.err.contains(systemFolder + u"/Data/fv4.dat"_s), qPrintable(run.err));
    }

    void namedPipesAreRefusedWithoutWaiting()
    {
        const QString pipe = work.path() + u"/pipe"_s;
        QFile::remove(pipe);
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        const Run imported = tool({u"import"_s, pipe, u"--lesson"_s, u"1"_s});
        QCOMPARE(imported.status, 1);
        QVERIFY2(imported.err.contains(u"cannot read it as a file; nothing written"_s), qPrintable(imported.err));
        QCOMPARE(tool({u"add-sound"_s, u"weave"_s, pipe}).status, 1);
        QVERIFY(!QFile::exists(userLesson(1)));

        // In a user's MDA, in place of a word of the lessons, it is named by check.
        const QString goFile = userFolder + u"/MDA/"_s + soundFileName(u"go.mp3"_s);
        QVERIFY(QDir().mkpath(userFolder + u"/MDA"_s));
        QCOMPARE(::mkfifo(QFile::encodeName(goFile).constData(), 0600), 0);
        const Run checked = tool({u"check"_s, testsupport::builtProgramFolder()});
        QCOMPARE(checked.status, 1);
        QVERIFY2(checked.err.contains(goFile + u": not a regular file"_s), qPrintable(checked.err));
    }

    void validateAppliesTheRulesToASource()
    {
        const Run good = tool({u"validate"_s, QStringLiteral(FUKISOKU_SOURCE_DIR "/data/lessons/fv1.txt")});
        QCOMPARE(good.status, 0);
        const Run bad = tool({u"validate"_s, source(u"fv9.txt"_s, u"go\nwent\ngone\n行く\ngo\nsaw\nseen\n\u301C見る\n"_s.toUtf8())});
        QCOMPARE(bad.status, 1);
        QCOMPARE(bad.err, u"fv9.txt:5: \"go\" is already the verb at fv9.txt:1\n"
                          "fv9.txt:8: \"\u301C見る\" holds \"\u301C\" (U+301C), which a lesson file gives back as \"～\" (U+FF5E); use that\n"_s);
    }

    // ---- in-process -----------------------------------------------------------

    // The commands that take a fixed number of words leave the message to
    // the tool's usage.
    void wrongNumberOfWordsShowsTheToolsUsage()
    {
        for (const auto &[command, args] : std::initializer_list<std::pair<ToolCommand, QStringList>>{
                 {runEncodeCommand, {u"only.txt"_s}},
                 {runDecodeCommand, {}},
                 {runCheckCommand, {u"a"_s, u"b"_s}},
                 {runSoundNameCommand, {}}}) {
            const Run run = inProcess(command, args);
            QCOMPARE(run.status, kShowToolUsage);
            QCOMPARE(run.out + run.err, QString());
        }
    }

    void encodedLessonDecodesToItsText()
    {
        const QString plain = u"go\nwent\ngone\n行く\nsee\nsaw\nseen\n見る\n"_s;
        const QString dat = work.filePath(u"fv.dat"_s);
        QCOMPARE(inProcess(runEncodeCommand, {source(u"fv.txt"_s, plain.toUtf8()), dat}).status, 0);
        const Run decoded = inProcess(runDecodeCommand, {dat});
        QCOMPARE(decoded.status, 0);
        QCOMPARE(decoded.out, plain);
        QCOMPARE(inProcess(runSoundNameCommand, {u"went"_s}).out, soundFileName(u"went.mp3"_s) + u'\n');
    }

    void wrongOptionsAreNamed_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown option") << QStringList{u"--bogus"_s} << u"unknown option --bogus\n"_s;
        QTest::newRow("lesson 7") << QStringList{u"--lesson"_s, u"7"_s}
                                  << u"--lesson takes a lesson number, 1 to 6\n"_s;
        QTest::newRow("lesson 0") << QStringList{u"--lesson"_s, u"0"_s}
                                  << u"--lesson takes a lesson number, 1 to 6\n"_s;
    }

    void wrongOptionsAreNamed()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        const Run run = inProcess(runSpeakCommand, args);
        QCOMPARE(run.status, 1);
        QCOMPARE(run.err, message);
        QCOMPARE(run.out, QString());
    }

    void listNamesEveryLesson()
    {
        const Run run = inProcess(runListCommand, {});
        QCOMPARE(run.status, 0);
        for (int n = 1; n <= 6; ++n)
            QVERIFY2(run.out.contains(u"lesson %1: the program's, %2/Data/fv%1.dat\n"_s.arg(n).arg(programFolder())),
                     qPrintable(run.out));
        QVERIFY(!run.out.contains(u"lesson 7"_s));
    }

    // A first row that holds one heading's word among verbs is a verb.
    void importTakesAFirstVerbNamedLikeAHeading()
    {
        const QString table =
            source(u"presents.csv"_s, u"present,presented,presented,贈る\nweave,wove,woven,織る\n"_s.toUtf8());
        const Run run = inProcess(runImportCommand, {table, u"--lesson"_s, u"2"_s, u"--no-speak"_s});
        QCOMPARE(run.status, 0);
        QVERIFY2(run.out.startsWith(u"Lesson 2: 2 verbs (present, weave) from %1 (UTF-8)\n"_s.arg(table)),
                 qPrintable(run.out));
        const ParsedLesson lesson = readLessonFile(userLesson(2));
        QCOMPARE(lesson.outcome, ParsedLesson::Complete);
        QCOMPARE(lesson.verbs.size(), 2);
        QCOMPARE(lesson.verbs[0], (Verb{u"present"_s, u"presented"_s, u"presented"_s, u"贈る"_s}));
    }

    // Import offers to speak the new words only to someone at a terminal, and
    // takes Enter for yes.
    void importAsksOnlyAtATerminal_data()
    {
        QTest::addColumn<bool>("input");
        QTest::addColumn<bool>("output");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("spoken");
        QTest::newRow("no terminal") << false << false << u"y"_s << false << false;
        QTest::newRow("input not a terminal") << false << true << u"y"_s << false << false;
        QTest::newRow("output not a terminal") << true << false << u"y"_s << false << false;
        QTest::newRow("answered no") << true << true << u"n"_s << true << false;
        QTest::newRow("answered yes") << true << true << u"Yes"_s << true << true;
        QTest::newRow("answered with Enter") << true << true << QString() << true << true;
    }

    void importAsksOnlyAtATerminal()
    {
        QFETCH(bool, input);
        QFETCH(bool, output);
        QFETCH(QString, answer);
        QFETCH(bool, asked);
        QFETCH(bool, spoken);

        // Without the voice's programs, a yes shows as the message that names
        // the packages to install.
        const QByteArray path = qgetenv("PATH");
        const auto restorePath = qScopeGuard([&] { qputenv("PATH", path); });
        qputenv("PATH", QFile::encodeName(work.filePath(u"no-programs-here"_s)));

        const Run run = inProcess(runImportCommand, {source(u"verbs.csv"_s, kTwoNewVerbs), u"--lesson"_s, u"4"_s},
                                  {input, output, {answer}});
        QCOMPARE(run.status, 0);
        QVERIFY(QFile::exists(userLesson(4)));
        QCOMPARE(run.questions, asked ? 1 : 0);
        QCOMPARE(run.out.contains(u"6 words have no pronunciation (weave, wove, woven, slay, slew, slain). "
                                  "Make them now? [Y/n] "_s),
                 asked);
        QCOMPARE(run.err.contains(u"festival is not installed"_s), spoken);
        QCOMPARE(run.out.contains(u"6 words have no pronunciation; `fukisoku-lesson speak --lesson 4` makes them.\n"_s),
                 !spoken);
    }
};

QTEST_MAIN(TestLessonToolOwn)
#include "test_lesson_tool_own.moc"
