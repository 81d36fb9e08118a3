// The records survive a program killed at any moment: a child process (this
// program again, with an argument) records answers as fast as it can and
// says which it has recorded; it is killed with SIGKILL at a random moment,
// many times over. After every kill the database passes its integrity check
// and holds every answer the child had reported.
#include "records/records.h"
#include "records/sqlite.h"

#include <QCoreApplication>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <cstring>

namespace {

const VerbForms kGo{"go", "went", "gone"};

// The child: records answers numbered 1, 2, … (the number is the typed
// present form) and prints each number once its answer is committed.
int recordAnswersUntilKilled(const char *path)
{
    RecordBook book(QString::fromLocal8Bit(path));
    if (!book.isOn())
        return 2;
    const qint64 run = book.startRun(1, QStringLiteral("crash"), RunKind::WholeLesson);
    for (qint64 n = 1;; ++n) {
        if (book.recordAnswer(run, kGo, {QString::number(n), QString(), QString()}, false)) {
            std::printf("%lld\n", static_cast<long long>(n));
            std::fflush(stdout);
        }
    }
}

} // namespace

class RecordsCrashTest : public QObject
{
    Q_OBJECT

private slots:
    void killedAtRandomMomentsLosesNothingAcknowledged()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("records.sqlite3"));
        QRandomGenerator random(QRandomGenerator::global()->generate());
        constexpr int kKills = 40;

        for (int round = 0; round < kKills; ++round) {
            QProcess child;
            child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--record-answers"), path});
            QVERIFY(child.waitForStarted(5000));
            // Killed after a random number of acknowledged answers, so that
            // the kill falls anywhere in the child's write cycle.
            const int killAfter = int(random.bounded(1, 150));
            QByteArray output;
            while (output.count('\n') < killAfter) {
                QVERIFY2(child.waitForReadyRead(10000), "the child stopped recording");
                output += child.readAllStandardOutput();
            }
            child.kill();
            QVERIFY(child.waitForFinished(5000));
            output += child.readAllStandardOutput();

            QSet<QString> acknowledged;
            for (const QByteArray &line : output.split('\n'))
                if (!line.isEmpty())
                    acknowledged.insert(QString::fromLatin1(line));

            sqlite::Connection db;
            QVERIFY(db.open(path, 1000));
            sqlite::Statement check(db, "PRAGMA integrity_check");
            QVERIFY(check.next());
            QCOMPARE(check.text(0), QStringLiteral("ok"));

            // The answers of this round's run (the latest one).
            QSet<QString> kept;
            sqlite::Statement answers(db, "SELECT typed_present FROM answers WHERE run = (SELECT max(id) FROM runs)");
            while (answers.next())
                kept.insert(answers.text(0));
            QVERIFY(answers.ok());
            QVERIFY2(kept.contains(acknowledged),
                     qPrintable(QStringLiteral("round %1: %2 acknowledged, %3 kept")
                                    .arg(round).arg(acknowledged.size()).arg(kept.size())));
            // At most the answer being written when the kill came is extra.
            QVERIFY(kept.size() <= acknowledged.size() + 1);
        }
    }
};

int main(int argc, char *argv[])
{
    if (argc == 3 && std::strcmp(argv[1], "--record-answers") == 0)
        return recordAnswersUntilKilled(argv[2]);
    QCoreApplication app(argc, argv);
    RecordsCrashTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_records_crash.moc"
