// The lesson tool's commands run in-process, as a window could run them: the
// words after the command's name, and a context of strings in place of the
// terminal (tests/test_lesson_tool_own.cpp runs the built tool instead).

#include "testsupport.h"

#include "audio/sound.h"
#include "core/application_identity.h"
#include "core/shared_state.h"
#include "lesson/lesson_file.h"
#include "lessontool/lesson_files.h"
#include "lessontool/own_lessons.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Two complete verb rows in UTF-8 with CR LF line ends; the speaking test imports them as they
// are, and the heading test appends them after its own first row.
const QByteArray kTwoNewVerbs = u"weave,wove,woven,～を織る\r\nslay,slew,slain,殺す\r\n"_s.toUtf8();

} // namespace

class TestLessonToolCommands : public QObject
{
    Q_OBJECT

    QTemporaryDir systemData;
    // Holds the source tables, the fv.dat that is encoded, and the records database path passed to
    // every command.
    QTemporaryDir work;
    // Worked out once in `initTestCase`, after the identity is set; `init` empties it before each
    // test.
    QString userFolder;

    // What the command printed, and what the learner types at its questions.
    QString outText;
    QString errText;
    QTextStream out{&outText};
    QTextStream err{&errText};
    // The queue of answers to the command's questions. Once it runs out, each question gets an
    // empty string, the same as pressing Enter.
    QStringList answers;
    // Counts calls to the question callback, so a test can tell whether the command asked
    // anything.
    int questionsRead = 0;

    int run(ToolCommand command, const QStringList &args, bool interactive = false, bool outputIsTerminal = false)
    {
        // Output from the previous command is cleared, so every check sees only the output of this
        // call.
        outText.clear();
        errText.clear();
        questionsRead = 0;
        const CommandContext context{work.filePath(u"records.sqlite3"_s), interactive,
                                     [this] {
                                         ++questionsRead;
                                         return answers.isEmpty() ? QString() : answers.takeFirst();
                                     },
                                     &out, &err, outputIsTerminal};
        const int status = command(args, context);
        // QTextStream buffers its writes, so the captured strings are complete only after a flush.
        out.flush();
        err.flush();
        return status;
    }

    QString source(const QString &name, const QByteArray &bytes)
    {
        const QString path = work.filePath(name);
        testsupport::writeFile(path, bytes);
        return path;
    }

private slots:
    void initTestCase()
    {
        setApplicationIdentity();
        QVERIFY(systemData.isValid() && work.isValid());
        // Points system-wide data lookup at an empty directory, so only the user folder and the
        // program folder can supply lessons.
        qputenv("XDG_DATA_DIRS", QFile::encodeName(systemData.path()));
        // The identity has to be set first, because the user folder's path comes from it.
        userFolder = userDataFolder();
        // The program's own lessons and sounds stand behind the teacher's.
        setProgramFolder(testsupport::builtProgramFolder());
    }

    void init()
    {
        // Each test starts with no lessons of the user's own, so listings and reads fall through
        // to the program's files.
        QDir(userFolder).removeRecursively();
        answers.clear();
    }

    void cleanupTestCase() { setProgramFolder(QString()); }

    // The commands that take a fixed number of words leave the message to
    // the tool's usage.
    void wrongNumberOfWordsShowsTheToolsUsage()
    {
        QCOMPARE(run(runEncodeCommand, {u"only.txt"_s}), kShowToolUsage);
        QCOMPARE(run(runDecodeCommand, {}), kShowToolUsage);
        QCOMPARE(run(runCheckCommand, {u"a"_s, u"b"_s}), kShowToolUsage);
        QCOMPARE(run(runSoundNameCommand, {}), kShowToolUsage);
        // Usage errors return kShowToolUsage and leave the printing to the caller, so nothing is
        // written here.
        QCOMPARE(outText + errText, QString());
    }

    void encodedLessonDecodesToItsText()
    {
        const QString plain = u"go\nwent\ngone\n行く\nsee\nsaw\nseen\n見る\n"_s;
        const QString dat = work.filePath(u"fv.dat"_s);
        // The plain source uses bare LF line ends, and decoding gives back exactly that text,
        // eight lines making two verbs.
        QCOMPARE(run(runEncodeCommand, {source(u"fv.txt"_s, plain.toUtf8()), dat}), 0);
        QCOMPARE(run(runDecodeCommand, {dat}), 0);
        QCOMPARE(outText, plain);
        QCOMPARE(run(runSoundNameCommand, {u"went"_s}), 0);
        // The printed name is expected to match what soundFileName gives for the word plus ".mp3",
        // followed by a newline.
        QCOMPARE(outText, soundFileName(u"went.mp3"_s) + u'\n');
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
        // A bad option gives status 1 and a one-line error, unlike the usage status for a wrong
        // word count.
        QCOMPARE(run(runSpeakCommand, args), 1);
        QCOMPARE(errText, message);
        QCOMPARE(outText, QString());
    }

    void listNamesEveryLesson()
    {
        QCOMPARE(run(runListCommand, {}), 0);
        // Since `init` cleared the user folder, all six lessons are reported as the program's own,
        // each with its path under the program folder.
        for (int n = 1; n <= 6; ++n)
            QVERIFY2(outText.contains(u"lesson %1: the program's, %2/Data/fv%1.dat\n"_s.arg(n).arg(programFolder())),
                     qPrintable(outText));
        QVERIFY(!outText.contains(u"lesson 7"_s));
    }

    // A first row that holds one heading's word among verbs is a verb.
    void importTakesAFirstVerbNamedLikeAHeading()
    {
        const QString table = source(u"presents.csv"_s, u"present,presented,presented,贈る\n"_s.toUtf8() + kTwoNewVerbs);
        QCOMPARE(run(runImportCommand, {table, u"--lesson"_s, u"2"_s, u"--no-speak"_s}), 0);
        QVERIFY2(outText.startsWith(u"Lesson 2: 3 verbs (present, weave, slay) from %1 (UTF-8)\n"_s.arg(table)),
                 qPrintable(outText));
        // The import writes into the user folder's Data directory, under the lesson number given
        // with --lesson.
        const ParsedLesson lesson = readLessonFile(userFolder + u"/Data/fv2.dat"_s);
        QCOMPARE(lesson.outcome, ParsedLesson::Complete);
        QCOMPARE(lesson.verbs.size(), 3);
        QCOMPARE(lesson.verbs[0], (Verb{u"present"_s, u"presented"_s, u"presented"_s, u"贈る"_s}));
    }

    // Import offers to speak the new words only to someone at a terminal, and
    // takes Enter for yes.
    void importAsksOnlyAtATerminal_data()
    {
        QTest::addColumn<bool>("interactive");
        QTest::addColumn<bool>("outputIsTerminal");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("spoken");
        // The question is asked only when input and output are both terminals; otherwise the
        // answer in the queue is never read.
        QTest::newRow("no terminal") << false << false << u"y"_s << false << false;
        QTest::newRow("input not a terminal") << false << true << u"y"_s << false << false;
        QTest::newRow("output not a terminal") << true << false << u"y"_s << false << false;
        QTest::newRow("answered no") << true << true << u"n"_s << true << false;
        QTest::newRow("answered yes") << true << true << u"Yes"_s << true << true;
        QTest::newRow("answered with Enter") << true << true << QString() << true << true;
    }

    void importAsksOnlyAtATerminal()
    {
        QFETCH(bool, interactive);
        QFETCH(bool, outputIsTerminal);
        QFETCH(QString, answer);
        QFETCH(bool, asked);
        QFETCH(bool, spoken);

        // Without the voice's programs, an answer of yes shows as the message
        // that names the packages to install.
        const QByteArray path = qgetenv("PATH");
        const auto restorePath = qScopeGuard([&] { qputenv("PATH", path); });
        // PATH is set to a folder that does not exist, so no speech program can be found; the
        // scope guard puts PATH back even if a check fails.
        qputenv("PATH", QFile::encodeName(work.filePath(u"no-programs-here"_s)));
        answers = {answer};

        const QString table = source(u"verbs.csv"_s, kTwoNewVerbs);
        QCOMPARE(run(runImportCommand, {table, u"--lesson"_s, u"4"_s}, interactive, outputIsTerminal), 0);
        // The lesson is written whether or not anything is spoken.
        QVERIFY(QFile::exists(userFolder + u"/Data/fv4.dat"_s));
        QCOMPARE(questionsRead, asked ? 1 : 0);
        QCOMPARE(outText.contains(u"6 words have no pronunciation (weave, wove, woven, slay, slew, slain). "
                                  "Make them now? [Y/n] "_s),
                 asked);
        // A yes shows up only as the error about the missing voice program. Without a yes, the
        // output instead points to the speak command for lesson 4.
        QCOMPARE(errText.contains(u"festival is not installed"_s), spoken);
        QCOMPARE(outText.contains(u"6 words have no pronunciation; `fukisoku-lesson speak --lesson 4` makes them.\n"_s),
                 !spoken);
    }
};

QTEST_GUILESS_MAIN(TestLessonToolCommands)
#include "test_lesson_tool_commands.moc"
