// The teacher's export of the records (`fukisoku-lesson records --csv`):
// streamed row by row through the safe writer, never over an existing file
// without --force, never over the records themselves, and on a full disk
// the old file stays whole.

#include "testsupport.h"

#include "core/application_identity.h"
#include "lessontool/records_command.h"
#include "records/records.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every name in `folder`, hidden ones too.
QStringList namesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

// `runs` runs of three answers, one of them wrong.
void record(RecordBook &book, int runs)
{
    const VerbForms go{u"go"_s, u"went"_s, u"gone"_s};
    const VerbForms see{u"see"_s, u"saw"_s, u"seen"_s};
    for (int n = 0; n < runs; ++n) {
        const qint64 run = book.startRun(n % 6 + 1, u"content"_s, RunKind::WholeLesson);
        QVERIFY(run != 0);
        QVERIFY(book.recordAnswer(run, go, go, true));
        QVERIFY(book.recordAnswer(run, go, {u"go"_s, u"goed"_s, u"gone"_s}, false));
        QVERIFY(book.recordAnswer(run, see, see, true));
        QVERIFY(book.finishRun(run, 3, 2, 66));
    }
}

}  // namespace

class TestRecordsExport : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    QString records;  // the learner's records, where the tool as a process finds them too

    struct Run {
        int status = -1;
        QString out;
        QString err;
    };

    Run run(const QStringList &args)
    {
        Run result;
        QTextStream out(&result.out);
        QTextStream err(&result.err);
        result.status = runRecordsCommand(args, {records, false, {}, &out, &err, false});
        out.flush();
        err.flush();
        return result;
    }

private slots:
    void initTestCase()
    {
        setApplicationIdentity();
        QVERIFY(dir.isValid());
        records = RecordBook::defaultPath();
        QVERIFY(records.startsWith(qEnvironmentVariable("XDG_DATA_HOME")));
    }

    void init()
    {
        QDir(QFileInfo(records).path()).removeRecursively();
        for (const QString &name : namesIn(dir.path()))
            QFile::remove(dir.filePath(name));
        RecordBook book(records);
        record(book, 2);
    }

    // The file streamed a block at a time is the CSV of every answer.
    void streamedExportHoldsEveryAnswer()
    {
        {
            RecordBook book(records);
            record(book, 500);
        }
        // A long name makes the export several blocks long.
        const QString name = u"山田 花子 "_s.repeated(100);
        const QString path = dir.filePath(u"export.csv"_s);
        const Run exported = run({u"--csv"_s, path, u"--name"_s, name});
        QCOMPARE(exported.status, 0);
        QCOMPARE(exported.out, u"1506 answers written to "_s + path + u'\n');
        RecordBook book(records);
        const QByteArray expected = answersCsv(book.allAnswers(), name, recordsNow().date());
        QVERIFY(expected.size() > 1024 * 1024);
        QVERIFY(fileBytes(path) == expected);
    }

    // The export reads every answer, far more than any query of the menu or
    // the test may take: the bound that stops a runaway query of the
    // windows leaves it whole.
    void exportLongerThanTheWindowsQueryBound()
    {
        {
            RecordBook book(records);
            QVERIFY(book.isOn());
        }
        sqlite3 *db = nullptr;
        QCOMPARE(sqlite3_open(QFile::encodeName(records).constData(), &db), SQLITE_OK);
        // Six answers doubled fourteen times: 98,304 answers in one transaction.
        const char *twice = "INSERT INTO answers(run, lesson, content, present, past, participle, typed_present, "
                            "typed_past, typed_participle, correct, answered) SELECT run, lesson, content, present, "
                            "past, participle, typed_present, typed_past, typed_participle, correct, answered "
                            "FROM answers";
        QCOMPARE(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), SQLITE_OK);
        for (int n = 0; n < 14; ++n)
            QCOMPARE(sqlite3_exec(db, twice, nullptr, nullptr, nullptr), SQLITE_OK);
        QCOMPARE(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);

        RecordBook book(records);
        QVERIFY(book.isOn());
        int exported = 0;
        QVERIFY(book.forEachAnswer([&exported](const AnswerRow &) {
            ++exported;
            return true;
        }));
        QCOMPARE(exported, 6 << 14);
        QVERIFY(book.isOn());
        const QString path = dir.filePath(u"export.csv"_s);
        const Run tool = run({u"--csv"_s, path});
        QCOMPARE(tool.status, 0);
        QCOMPARE(tool.out, QString::number(6 << 14) + u" answers written to "_s + path + u'\n');
    }

    // An existing file is kept unless --force says to replace it.
    void existingFileOnlyWithForce()
    {
        const QString path = dir.filePath(u"export.csv"_s);
        testsupport::writeFile(path, "earlier export");

        const Run refused = run({u"--csv"_s, path});
        QCOMPARE(refused.status, 1);
        QVERIFY2(refused.err.contains(path + u": already exists"_s), qPrintable(refused.err));
        QVERIFY2(refused.err.contains(u"--force replaces it"_s), qPrintable(refused.err));
        QCOMPARE(fileBytes(path), QByteArray("earlier export"));

        const Run forced = run({u"--csv"_s, path, u"--force"_s});
        QCOMPARE(forced.status, 0);
        QVERIFY(fileBytes(path).startsWith("\xEF\xBB\xBFname,lesson,"));
        QCOMPARE(fileBytes(path).count('\n'), 7);
        QCOMPARE(namesIn(dir.path()), QStringList{u"export.csv"_s});
        // --force belongs to --csv.
        QCOMPARE(run({u"--force"_s}).status, 2);
    }

    // Not even --force writes over the records, under any name: the
    // database, its journal and shared memory (kept while a copy of the
    // program has them open), or a hard link to the database.
    void neverOverTheRecords_data()
    {
        QTest::addColumn<QString>("target");
        QTest::newRow("the database") << u"database"_s;
        QTest::newRow("its -wal") << u"-wal"_s;
        QTest::newRow("its -shm") << u"-shm"_s;
        QTest::newRow("a hard link to the database") << u"hard link"_s;
    }

    void neverOverTheRecords()
    {
        QFETCH(QString, target);
        // The program is running: its connection keeps the journal and the shared memory.
        RecordBook open(records);
        QVERIFY(open.isOn());
        QVERIFY(QFile::exists(records + u"-wal"_s) && QFile::exists(records + u"-shm"_s));
        QString path = records;
        if (target.startsWith(u'-'))
            path += target;
        if (target == u"hard link") {
            path = dir.filePath(u"export.csv"_s);
            QCOMPARE(::link(QFile::encodeName(records).constData(), QFile::encodeName(path).constData()), 0);
        }
        struct stat before;
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &before), 0);

        const Run refused = run({u"--csv"_s, path, u"--force"_s});

        QCOMPARE(refused.status, 1);
        QVERIFY2(refused.err.contains(path + u": is a file this command must not replace"_s), qPrintable(refused.err));
        struct stat after;
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &after), 0);
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(open.allAnswers().size(), 6);
        QCOMPARE(open.summary(1, u"content"_s).wholeRuns, 1);
        QCOMPARE(RecordBook(records).allAnswers().size(), 6);
    }

    // A file size limit fails the export as a full disk does: the earlier
    // export stays whole, and no temporary file is left.
    void fullDiskKeepsTheOldFile()
    {
        {
            RecordBook book(records);
            record(book, 100);
        }
        const QString path = dir.filePath(u"export.csv"_s);
        testsupport::writeFile(path, "earlier export");
        QProcess tool;
        tool.setChildProcessModifier([] {
            std::signal(SIGXFSZ, SIG_IGN);
            struct rlimit limit{64 * 1024, 64 * 1024};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        });
        tool.start(testsupport::builtProgramFolder() + u"/fukisoku-lesson"_s,
                   {u"records"_s, u"--csv"_s, path, u"--force"_s, u"--name"_s, u"x"_s.repeated(1000)});
        QVERIFY(tool.waitForFinished(60000));
        const QString err = QString::fromUtf8(tool.readAllStandardError());
        QCOMPARE(tool.exitStatus(), QProcess::NormalExit);
        QCOMPARE(tool.exitCode(), 1);
        QVERIFY2(err.contains(path + u": "_s) && err.contains(u"left as it was"_s), qPrintable(err));
        QCOMPARE(fileBytes(path), QByteArray("earlier export"));
        QCOMPARE(namesIn(dir.path()), QStringList{u"export.csv"_s});
    }
};

QTEST_GUILESS_MAIN(TestRecordsExport)
#include "test_records_export.moc"
