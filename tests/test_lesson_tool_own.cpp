// The lesson tool's commands for a teacher's own lessons and pronunciations,
// run as a teacher runs them: import, --remove, list, speak, add-sound, check;
// and the commands run in-process, as a window could run them, with strings
// in place of the terminal. The user's data folder is this test's own
// (XDG_DATA_HOME), and the system data folder read a temporary one
// (XDG_DATA_DIRS). What --system writes goes to /usr/local/share/fukisoku
// whatever XDG_DATA_DIRS says: those runs happen, as root only, in a mount
// namespace of their own with a fresh tmpfs over /usr/local/share.

#include "testsupport.h"

#include "audio/mp3_decoder.h"
#include "audio/sound.h"
#include "core/application_identity.h"
#include "core/printable.h"
#include "core/shared_state.h"
#include "lesson/lesson_file.h"
#include "lessontool/lesson_files.h"
#include "lessontool/own_lessons.h"
#include "lessontool/records_command.h"
#include "translations/message_translation.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

struct Run {
    int status = -1;
    QString out;
    QString err;
    int questions = 0;  // answers read (in-process only)
};

// What a started process gave, with no standard input, once it has ended.
Run finished(QProcess &process)
{
    process.closeWriteChannel();
    Run run;
    if (!process.waitForFinished(120000))
        return run;
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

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

// The account that runs the tool as an ordinary user, when the test runs as root.
constexpr uid_t kOrdinaryUser = 65534;
const QStringList kAsOrdinaryUser{u"--reuid=65534"_s, u"--regid=65534"_s, u"--clear-groups"_s};

// Gives `folder` and everything in it (a link itself, not what it points
// to) to the ordinary user.
bool giveToOrdinaryUser(const QString &folder)
{
    const auto give = [](const char *path, const struct stat *, int, struct FTW *) {
        return ::lchown(path, kOrdinaryUser, kOrdinaryUser);
    };
    return ::nftw(QFile::encodeName(folder).constData(), give, 16, FTW_PHYS) == 0;
}

// What stands at `path` itself, named as stat(1) names it.
QString kindAt(const QString &path)
{
    struct stat status;
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return u"missing"_s;
    if (S_ISREG(status.st_mode))
        return u"regular file"_s;
    if (S_ISLNK(status.st_mode))
        return u"symbolic link"_s;
    if (S_ISFIFO(status.st_mode))
        return u"fifo"_s;
    if (S_ISDIR(status.st_mode))
        return u"directory"_s;
    return u"other"_s;
}

// What may stand where a command writes, as stat(1) names it, and why the
// command refuses it (nothing for a regular file, which is replaced).
struct DestinationKind {
    QString name;
    QString stat;
    QString refusal;
};
const QList<DestinationKind> kDestinationKinds{
    {u"regular file"_s, u"regular file"_s, QString()},
    {u"link to an outside file"_s, u"symbolic link"_s, u"is a symbolic link"_s},
    {u"link to a folder"_s, u"symbolic link"_s, u"is a symbolic link"_s},
    {u"dangling link"_s, u"symbolic link"_s, u"is a symbolic link"_s},
    {u"named pipe"_s, u"fifo"_s, u"is not a regular file"_s},
    {u"folder"_s, u"directory"_s, u"is a folder"_s},
};

// Puts what `kind` names at `destination`. The links point into `outside`,
// a folder that holds the file "precious".
bool placeAt(const QString &destination, const QString &kind, const QString &outside)
{
    QDir().mkpath(QFileInfo(destination).absolutePath());
    const QByteArray name = QFile::encodeName(destination);
    const auto linkTo = [&](const QString &target) {
        return ::symlink(QFile::encodeName(target).constData(), name.constData()) == 0;
    };
    if (kind == u"regular file") {
        testsupport::writeFile(destination, "old bytes");
        return true;
    }
    if (kind == u"link to an outside file")
        return linkTo(outside + u"/precious"_s);
    if (kind == u"link to a folder")
        return linkTo(outside);
    if (kind == u"dangling link")
        return linkTo(outside + u"/new"_s);
    if (kind == u"named pipe")
        return ::mkfifo(name.constData(), 0600) == 0;
    if (kind == u"folder")
        return QDir().mkpath(destination);
    return false;
}

// A command of the tool that writes a file: the commands it needs first,
// its own words, and the file it writes.
struct Writer {
    QList<QStringList> before;
    QStringList command;
    QString destination;
};

// The writer `name` for a user whose data folder is `dataFolder`, with its
// sources (writeSources) in `own`, a folder of that user's.
Writer writerOf(const QString &name, const QString &dataFolder, const QString &own)
{
    const QString weave = dataFolder + u"/MDA/"_s + soundFileName(u"weave.mp3"_s);
    const QStringList importLesson{u"import"_s, own + u"/verbs.csv"_s, u"--lesson"_s, u"3"_s, u"--no-speak"_s};
    if (name == u"import")
        return {{}, importLesson, dataFolder + u"/Data/fv3.dat"_s};
    if (name == u"add-sound")
        return {{}, {u"add-sound"_s, u"weave"_s, own + u"/tone.mp3"_s}, weave};
    if (name == u"speak")
        return {{importLesson}, {u"speak"_s, u"--lesson"_s, u"3"_s}, weave};
    if (name == u"records --csv")
        return {{}, {u"records"_s, u"--csv"_s, own + u"/export.csv"_s, u"--force"_s}, own + u"/export.csv"_s};
    if (name == u"encode")
        return {{}, {u"encode"_s, own + u"/fv.txt"_s, own + u"/fv.dat"_s}, own + u"/fv.dat"_s};
    qFatal("no writer %s", qPrintable(name));
}

void writeSources(const QString &own)
{
    testsupport::writeFile(own + u"/verbs.csv"_s, kTwoNewVerbs);
    testsupport::writeFile(own + u"/tone.mp3"_s, testsupport::toneMp3());
    testsupport::writeFile(own + u"/fv.txt"_s, u"go\nwent\ngone\n行く\n"_s.toUtf8());
}

// One row a writer and a kind of destination. `expected`: empty when the
// destination is written, "kept" when the command leaves it alone, else the
// reason it is refused for.
void writerRows(const QStringList &writers)
{
    QTest::addColumn<QString>("writer");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("expected");
    for (const QString &writer : writers) {
        for (const DestinationKind &kind : kDestinationKinds) {
            QString expected = kind.refusal;
            // A folder given to --csv gets the export under its default name.
            if (writer == u"records --csv" && kind.name == u"folder")
                expected = QString();
            // A word with anything at its name is not silent: speak leaves
            // it alone. A dangling link counts as no file, and is refused.
            if (writer.startsWith(u"speak") && !writer.endsWith(u"--system") && kind.name != u"dangling link")
                expected = u"kept"_s;
            QTest::addRow("%s, %s", qPrintable(writer), qPrintable(kind.name)) << writer << kind.name << expected;
        }
    }
}


} // namespace

class TestLessonToolOwn : public QObject
{
    Q_OBJECT

    QTemporaryDir systemData;
    QTemporaryDir work;
    QString userFolder;
    QString systemFolder;

    static QString toolPath() { return testsupport::builtProgramFolder() + u"/fukisoku-lesson"_s; }

    // The tool as a process; as the ordinary user (through setpriv) when `ordinary`.
    Run tool(const QStringList &arguments, const QProcessEnvironment &extra = {}, bool ordinary = false)
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const QString &key : extra.keys())
            environment.insert(key, extra.value(key));
        process.setProcessEnvironment(environment);
        if (ordinary)
            process.start(u"setpriv"_s, kAsOrdinaryUser + QStringList{toolPath()} + arguments);
        else
            process.start(toolPath(), arguments);
        return finished(process);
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

    // A command named by its first word, in-process.
    Run inProcessByName(const QStringList &args)
    {
        static const QHash<QString, ToolCommand> commands{
            {u"import"_s, runImportCommand}, {u"add-sound"_s, runAddSoundCommand}, {u"speak"_s, runSpeakCommand},
            {u"records"_s, runRecordsCommand}, {u"encode"_s, runEncodeCommand}, {u"list"_s, runListCommand},
            {u"validate"_s, runValidateCommand}, {u"decode"_s, runDecodeCommand}};
        return inProcess(commands.value(args[0]), args.mid(1));
    }

    // Runs the writer `name` through `run`, in `root` (a folder of the user's
    // own) for a user whose data folder is `dataFolder`, with `kind` at its
    // destination; checks what `expected` (see writerRows) says, and that
    // nothing outside changed. `handOver` runs after each step that makes
    // files, before the tool runs again.
    void checkWriter(const std::function<Run(const QStringList &)> &run, const QString &name, const QString &kind,
                     const QString &expected, const QString &root, const QString &dataFolder,
                     const std::function<bool()> &handOver)
    {
        const QString own = root + u"/own"_s;
        const QString outside = root + u"/outside"_s;
        writeSources(own);
        testsupport::writeFile(outside + u"/precious"_s, "precious bytes");
        QDir().mkpath(dataFolder);
        QVERIFY(handOver());
        const Writer writer = writerOf(name, dataFolder, own);
        for (const QStringList &step : writer.before)
            QCOMPARE(run(step).status, 0);
        QVERIFY(placeAt(writer.destination, kind, outside));
        QVERIFY(handOver());
        const QString kindBefore = kindAt(writer.destination);

        const Run ran = run(writer.command);

        QCOMPARE(fileBytes(outside + u"/precious"_s), QByteArray("precious bytes"));
        QCOMPARE(QDir(outside).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{u"precious"_s});
        QVERIFY2(!QDir(QFileInfo(writer.destination).path()).entryList(QDir::Hidden | QDir::Files).join(u' ')
                      .contains(u"."_s + QFileInfo(writer.destination).fileName() + u'.'),
                 "a temporary file was left");
        if (expected.isEmpty()) {
            QVERIFY2(ran.status == 0, qPrintable(ran.err));
            const QString written = kind == u"folder" ? writer.destination + u"/fukisoku-records.csv"_s
                                                      : writer.destination;
            QCOMPARE(kindAt(written), u"regular file"_s);
            QVERIFY(!fileBytes(written).isEmpty() && fileBytes(written) != "old bytes");
        } else if (expected == u"kept") {
            QCOMPARE(kindAt(writer.destination), kindBefore);
            if (kind == u"regular file")
                QCOMPARE(fileBytes(writer.destination), QByteArray("old bytes"));
        } else {
            QCOMPARE(ran.status, 1);
            QVERIFY2(ran.err.contains(printableText(writer.destination) + u": "_s + expected), qPrintable(ran.err));
            QCOMPARE(kindAt(writer.destination), kindBefore);
        }
    }

    // Why this test cannot run --system writes in a namespace of their own;
    // empty when it can.
    QString whyNoPrivateSystemFolder()
    {
        if (::geteuid() != 0)
            return u"mounting a tmpfs over /usr/local/share needs root"_s;
        QProcess probe;
        probe.start(u"unshare"_s, {u"-m"_s, u"--propagation"_s, u"private"_s, u"true"_s});
        if (!probe.waitForFinished(10000) || probe.exitCode() != 0)
            return u"no mount namespace: "_s + QString::fromLocal8Bit(probe.readAllStandardError()).trimmed();
        return QString();
    }

    // Runs `script` (sh, `set -e` until it says otherwise) as root in a mount
    // namespace of its own in which a fresh tmpfs stands over
    // /usr/local/share: what --system writes lands there and goes with the
    // namespace. TOOL names the tool; `extra` adds to the environment.
    Run inPrivateSystemFolder(const QString &script, const QProcessEnvironment &extra)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const QString &key : extra.keys())
            environment.insert(key, extra.value(key));
        environment.insert(u"TOOL"_s, toolPath());
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(u"unshare"_s, {u"-m"_s, u"--propagation"_s, u"private"_s, u"sh"_s, u"-c"_s,
                                     u"set -e\nmount -t tmpfs -o mode=0755 tmpfs /usr/local/share\n"_s + script});
        return finished(process);
    }

private slots:
    void initTestCase()
    {
        setApplicationIdentity();
        // In-process, the messages are English, as the tool's are outside a Japanese locale.
        QVERIFY(installMessageTranslation(*QCoreApplication::instance(), QLocale(QLocale::English)));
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

        // A system lesson as --system leaves it (systemFilesAreForEveryAccount
        // runs --system itself), read through XDG_DATA_DIRS.
        testsupport::writeFile(systemFolder + u"/Data/fv5.dat"_s,
                               testsupport::lessonFileBytes(u"weave\nwove\nwoven\n～を織る\n"_s));
        QCOMPARE(tool({u"import"_s, source(u"verbs.txt"_s, kTwoNewVerbs), u"--lesson"_s, u"5"_s}).status, 0);
        Run list = tool({u"list"_s});
        QVERIFY2(list.out.contains(u"lesson 5: the user's, "_s + userLesson(5) + u"\n  2 verbs: weave, slay"_s),
                 qPrintable(list.out));

        Run removed = tool({u"import"_s, u"--lesson"_s, u"5"_s, u"--remove"_s});
        QCOMPARE(removed.status, 0);
        QVERIFY2(removed.out.contains(u"The records of lesson 5 start afresh, or go on from those it had"_s),
                 qPrintable(removed.out));
        QVERIFY(tool({u"list"_s}).out.contains(u"lesson 5: the system's, "_s + systemFolder));

        QVERIFY(QFile::remove(systemFolder + u"/Data/fv5.dat"_s));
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
        QTest::addColumn<int>("status");
        // An unknown option leaves the rest to the tool's usage.
        QTest::newRow("unknown option") << QStringList{u"--bogus"_s} << u"unknown option --bogus\n"_s
                                        << kShowToolUsage;
        QTest::newRow("lesson 7") << QStringList{u"--lesson"_s, u"7"_s}
                                  << u"--lesson takes a lesson number, 1 to 6\n"_s << 2;
        QTest::newRow("lesson 0") << QStringList{u"--lesson"_s, u"0"_s}
                                  << u"--lesson takes a lesson number, 1 to 6\n"_s << 2;
    }

    void wrongOptionsAreNamed()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        QFETCH(int, status);
        const Run run = inProcess(runSpeakCommand, args);
        QCOMPARE(run.status, status);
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

    // ---- writing safely ---------------------------------------------------------

    // Whatever stands where a command writes, no file outside its folder
    // changes: a link (to a file, to a folder, dangling), a named pipe or a
    // folder is refused, naming the destination, and only a regular file
    // is replaced.
    void writersRefuseAnythingButAFile_data()
    {
        writerRows({u"import"_s, u"add-sound"_s, u"speak"_s, u"records --csv"_s, u"encode"_s});
    }

    void writersRefuseAnythingButAFile()
    {
        QFETCH(QString, writer);
        QFETCH(QString, kind);
        QFETCH(QString, expected);
        QTemporaryDir root;
        checkWriter([this](const QStringList &args) { return inProcessByName(args); }, writer, kind, expected,
                    root.path(), userFolder, [] { return true; });
    }

    // The same as an ordinary user, whose files the links point to: run as
    // root, the test runs the tool as another account.
    void writersRefuseAnythingButAFileAsAnOrdinaryUser_data() { writersRefuseAnythingButAFile_data(); }

    void writersRefuseAnythingButAFileAsAnOrdinaryUser()
    {
        QFETCH(QString, writer);
        QFETCH(QString, kind);
        QFETCH(QString, expected);
        if (::geteuid() != 0)
            QSKIP("runs the tool as another account, which needs root; as an ordinary user the row above does it");
        QTemporaryDir root;
        const QString home = root.filePath(u"home"_s);
        QProcessEnvironment environment;
        environment.insert(u"HOME"_s, home);
        environment.insert(u"XDG_DATA_HOME"_s, home + u"/.local/share"_s);
        checkWriter([&](const QStringList &args) { return tool(args, environment, true); }, writer, kind,
                    expected, root.path(), home + u"/.local/share/fukisoku"_s,
                    [&] { return giveToOrdinaryUser(root.path()); });
    }

    // --system writes /usr/local/share/fukisoku alone, and there, as root,
    // refuses whatever is not a regular file as well.
    void systemWritesRefuseAnythingButAFile_data()
    {
        writerRows({u"import --system"_s, u"add-sound --system"_s, u"speak --system"_s});
    }

    void systemWritesRefuseAnythingButAFile()
    {
        QFETCH(QString, writer);
        QFETCH(QString, kind);
        QFETCH(QString, expected);
        const QString why = whyNoPrivateSystemFolder();
        if (!why.isEmpty())
            QSKIP(qPrintable(why));
        const QString outside = work.filePath(u"outside"_s);
        QDir(outside).removeRecursively();
        testsupport::writeFile(outside + u"/precious"_s, "precious bytes");
        writeSources(work.path());
        const QString system = u"/usr/local/share/fukisoku"_s;
        const Writer own = writerOf(writer.section(u' ', 0, 0), system, work.path());
        QString stat;
        for (const DestinationKind &each : kDestinationKinds)
            if (each.name == kind)
                stat = each.stat;

        QProcessEnvironment environment;
        environment.insert(u"KIND"_s, kind);
        environment.insert(u"OUTSIDE"_s, outside);
        environment.insert(u"DEST"_s, own.destination);
        environment.insert(u"SOURCE"_s, work.filePath(u"verbs.csv"_s));
        environment.insert(u"TONE"_s, work.filePath(u"tone.mp3"_s));
        environment.insert(u"COMMAND"_s, writer);
        // speak --system speaks the lesson in effect, here the user's, into
        // the system folder; XDG_DATA_DIRS does not list that folder, so
        // whatever stands there does not make a word any less silent.
        const Run run = inPrivateSystemFolder(QString::fromUtf8(
            "mkdir -p \"${DEST%/*}\"\n"
            "case \"$COMMAND\" in\n"
            "\"speak --system\") \"$TOOL\" import \"$SOURCE\" --lesson 3 --no-speak >/dev/null ;;\n"
            "esac\n"
            "case \"$KIND\" in\n"
            "\"regular file\") printf 'old bytes' >\"$DEST\" ;;\n"
            "\"link to an outside file\") ln -s \"$OUTSIDE/precious\" \"$DEST\" ;;\n"
            "\"link to a folder\") ln -s \"$OUTSIDE\" \"$DEST\" ;;\n"
            "\"dangling link\") ln -s \"$OUTSIDE/new\" \"$DEST\" ;;\n"
            "\"named pipe\") mkfifo \"$DEST\" ;;\n"
            "\"folder\") mkdir \"$DEST\" ;;\n"
            "esac\n"
            "set +e\n"
            "case \"$COMMAND\" in\n"
            "\"import --system\") \"$TOOL\" import \"$SOURCE\" --lesson 3 --system --no-speak ;;\n"
            "\"add-sound --system\") \"$TOOL\" add-sound weave \"$TONE\" --system ;;\n"
            "\"speak --system\") \"$TOOL\" speak --lesson 3 --system ;;\n"
            "esac\n"
            "echo \"status $?\"\n"
            "stat -c %F \"$DEST\"\n"
            "ls -A \"${DEST%/*}\"\n"), environment);

        QCOMPARE(fileBytes(outside + u"/precious"_s), QByteArray("precious bytes"));
        QCOMPARE(QDir(outside).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{u"precious"_s});
        // Never where XDG_DATA_DIRS points.
        QVERIFY(!QFileInfo::exists(systemFolder));
        const QStringList lines = run.out.split(u'\n');
        const qsizetype at = lines.indexOf(QRegularExpression(u"^status \\d+$"_s));
        QVERIFY2(at >= 0 && at + 1 < lines.size(), qPrintable(run.out + run.err));
        // No temporary file (".NAME.xxxx") left beside the destination.
        for (const QString &line : lines.mid(at + 2))
            QVERIFY2(!line.startsWith(u'.'), qPrintable(run.out));
        if (expected.isEmpty()) {
            QVERIFY2(lines[at] == u"status 0", qPrintable(run.out + run.err));
            QCOMPARE(lines[at + 1], u"regular file"_s);
        } else {
            QVERIFY2(lines[at] == u"status 1", qPrintable(run.out + run.err));
            QVERIFY2(run.err.contains(own.destination + u": "_s + expected), qPrintable(run.err));
            QCOMPARE(lines[at + 1], stat);
        }
    }

    // Under a strict umask (077 is common for root) --system still makes
    // files every account reads: another user's `list` shows the teacher's
    // lesson, and --remove brings the program's back.
    void systemFilesAreForEveryAccount()
    {
        const QString why = whyNoPrivateSystemFolder();
        if (!why.isEmpty())
            QSKIP(qPrintable(why));
        writeSources(work.path());
        const QString weave = soundFileName(u"weave.mp3"_s);
        QProcessEnvironment environment;
        environment.insert(u"SOURCE"_s, work.filePath(u"verbs.csv"_s));
        environment.insert(u"TONE"_s, work.filePath(u"tone.mp3"_s));
        environment.insert(u"WEAVE"_s, weave);
        environment.insert(u"AS_LEARNER"_s, kAsOrdinaryUser.join(u' '));
        const Run run = inPrivateSystemFolder(QString::fromUtf8(
            "umask 077\n"
            "\"$TOOL\" import \"$SOURCE\" --lesson 4 --system --no-speak >/dev/null\n"
            "\"$TOOL\" add-sound weave \"$TONE\" --system >/dev/null\n"
            "cd /usr/local/share\n"
            "find fukisoku -printf '%p %m\\n' | LC_ALL=C sort\n"
            "cmp \"$TONE\" \"fukisoku/MDA/$WEAVE\" && echo \"the same sound\"\n"
            "echo \"-- the learner's list\"\n"
            "XDG_DATA_DIRS=/usr/local/share XDG_DATA_HOME=/nonexistent setpriv $AS_LEARNER \"$TOOL\" list\n"
            "\"$TOOL\" --lesson 4 --remove --system >/dev/null\n"
            "echo \"-- after --remove\"\n"
            "XDG_DATA_DIRS=/usr/local/share XDG_DATA_HOME=/nonexistent setpriv $AS_LEARNER \"$TOOL\" list\n"), environment);
        QVERIFY2(run.status == 0, qPrintable(run.out + run.err));
        const QString system = u"/usr/local/share/fukisoku"_s;
        QVERIFY2(run.out.startsWith(u"fukisoku 755\nfukisoku/Data 755\nfukisoku/Data/fv4.dat 644\n"
                                    "fukisoku/MDA 755\nfukisoku/MDA/"_s + weave + u" 644\nthe same sound\n"_s),
                 qPrintable(run.out));
        const QString learner = run.out.section(u"-- the learner's list\n"_s, 1).section(u"-- after --remove\n"_s, 0, 0);
        QVERIFY2(learner.contains(u"lesson 4: the system's, "_s + system + u"/Data/fv4.dat\n  2 verbs: weave, slay\n"_s),
                 qPrintable(learner));
        const QString after = run.out.section(u"-- after --remove\n"_s, 1);
        QVERIFY2(after.contains(u"lesson 4: the program's, "_s + testsupport::builtProgramFolder() + u"/Data/fv4.dat\n"_s),
                 qPrintable(after));
        // Never where XDG_DATA_DIRS points.
        QVERIFY(!QFileInfo::exists(systemFolder));
    }

    // ---- what the tool prints ------------------------------------------------------

    // A cell's escape sequence or NUL reaches the terminal as an escape.
    void controlCharactersPrintAsEscapes_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("import, a fault naming the cell") << u"import"_s;
        QTest::newRow("validate, a fault naming the cell") << u"validate"_s;
        QTest::newRow("list, a lesson's verbs") << u"list"_s;
        QTest::newRow("decode, a lesson's cells") << u"decode"_s;
    }

    void controlCharactersPrintAsEscapes()
    {
        QFETCH(QString, command);
        const QString cell = u"go\x1b[2J"_s + QChar(0) + u"x"_s;
        const QString plain = cell + u"\nwent\ngone\n行く\n"_s;
        testsupport::writeFile(userLesson(2), testsupport::lessonFileBytes(plain));
        const QHash<QString, QStringList> args{
            {u"import"_s, {u"import"_s, source(u"verbs.csv"_s, (cell + u",went,gone,行く\n"_s).toUtf8()),
                           u"--lesson"_s, u"1"_s}},
            {u"validate"_s, {u"validate"_s, source(u"fv.txt"_s, plain.toUtf8())}},
            {u"list"_s, {u"list"_s}},
            {u"decode"_s, {u"decode"_s, userLesson(2)}}};
        const Run run = inProcessByName(args.value(command));
        const QString printed = run.out + run.err;
        QVERIFY2(printed.contains(u"go\\x1b[2J\\x00x"_s), qPrintable(printed));
        for (const QChar c : printed)
            QVERIFY2(c == u'\n' || c.unicode() >= 0x20, qPrintable(printableText(printed)));
    }

    // A file with thousands of faults lists twenty, then how many more.
    void manyProblemsAreCut_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("lines");
        QTest::addColumn<QString>("last");
        QTest::newRow("validate") << u"validate"_s << 21 << QString();
        QTest::newRow("import") << u"import"_s << 22 << u"Nothing written: lesson 1 stays as it was."_s;
        QTest::newRow("check") << u"check"_s << 21 << QString();
    }

    void manyProblemsAreCut()
    {
        QFETCH(QString, command);
        QFETCH(int, lines);
        QFETCH(QString, last);
        Run run;
        if (command == u"validate") {
            // 1005 verbs of three faulty forms: thousands of faults.
            run = inProcess(runValidateCommand,
                            {source(u"many.txt"_s, QByteArray("g0\nw3nt\ng0ne\n\xE8\xA1\x8C\n").repeated(1005))});
        } else if (command == u"import") {
            run = inProcess(runImportCommand, {source(u"many.csv"_s, QByteArray("a,b\n").repeated(3000)),
                                               u"--lesson"_s, u"1"_s});
        } else {
            for (int n = 0; n < 30; ++n)
                testsupport::writeFile(userFolder + u"/MDA/not%1.mp3"_s.arg(n), "not an MP3");
            run = inProcess(runCheckCommand, {testsupport::builtProgramFolder()});
        }
        QCOMPARE(run.status, 1);
        const QStringList printed = run.err.split(u'\n', Qt::SkipEmptyParts);
        QVERIFY2(printed.size() == lines, qPrintable(run.err.left(4000)));
        QVERIFY2(printed[20].startsWith(u"… and "_s) && printed[20].endsWith(u" more problems"_s),
                 qPrintable(printed[20]));
        if (!last.isEmpty())
            QCOMPARE(printed.last(), last);
    }

    // A file name holding "%1" (or %2, %3) is shown as it is in every message.
    void fileNamesWithPercentSignsStayWhole_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::newRow("import, too long") << u"import"_s << u"%1%2.csv"_s << u": over 1048576 bytes"_s;
        QTest::newRow("validate, a fault") << u"validate"_s << u"%1%2.txt"_s << u":1: "_s;
        QTest::newRow("add-sound, too long") << u"add-sound"_s << u"%3%1.mp3"_s << u": lasts "_s;
        QTest::newRow("encode, lines") << u"encode"_s << u"%1%2.txt"_s << u": 5 lines"_s;
    }

    void fileNamesWithPercentSignsStayWhole()
    {
        QFETCH(QString, command);
        QFETCH(QString, name);
        QFETCH(QString, message);
        const QString path = work.filePath(name);
        Run run;
        if (command == u"import") {
            source(name, QByteArray(1024 * 1024 + 1, 'a'));
            run = inProcess(runImportCommand, {path, u"--lesson"_s, u"1"_s});
        } else if (command == u"validate") {
            source(name, "g0\nwent\ngone\n\xE8\xA1\x8C\n");
            run = inProcess(runValidateCommand, {path});
        } else if (command == u"add-sound") {
            testsupport::writeLongMp3(path, 20);
            run = inProcess(runAddSoundCommand, {u"weave"_s, path});
        } else {
            source(name, "go\nwent\ngone\n\xE8\xA1\x8C\nsee\n");
            run = inProcess(runEncodeCommand, {path, work.filePath(u"out.dat"_s)});
        }
        QCOMPARE(run.status, 1);
        const QString shownName = command == u"validate" ? name : path;
        QVERIFY2(run.err.contains(shownName + message), qPrintable(run.err));
    }
};

QTEST_MAIN(TestLessonToolOwn)
#include "test_lesson_tool_own.moc"
