#include "records/records.h"
#include "lessontool/records_command.h"
#include "core/shared_state.h"
#include "lesson/lesson_writer.h"
#include "testsupport.h"
#include "records/sqlite.h"
#include "schedule/schedule.h"
#include "translations/message_translation.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <sys/resource.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

const Verb kGo{"go", "went", "gone", "行く"};
const Verb kSee{"see", "saw", "seen", "見る"};
const Verb kPut{"put", "put", "put", "置く"};

const VerbForms kWrongGo{"go", "goed", "gone"};

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The child process of the full-disk test: opens the records at `path` with
// files limited to `bytes` (as a full disk would: writes past it fail), and
// exits with 0 when the book is on, 1 when it is off.
int openRecordsWithin(long long bytes, const char *path)
{
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{rlim_t(bytes), rlim_t(bytes)};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
        return 3;
    return RecordBook(QString::fromLocal8Bit(path)).isOn() ? 0 : 1;
}

// While it lives, what the program writes on standard error goes to a file
// of its own; lines() reads it back.
class StandardErrorCapture
{
public:
    StandardErrorCapture()
    {
        if (!file.open())
            qFatal("cannot make a file for standard error");
        std::fflush(stderr);
        saved = ::dup(STDERR_FILENO);
        ::dup2(file.handle(), STDERR_FILENO);
    }
    ~StandardErrorCapture()
    {
        std::fflush(stderr);
        ::dup2(saved, STDERR_FILENO);
        ::close(saved);
    }
    StandardErrorCapture(const StandardErrorCapture &) = delete;
    StandardErrorCapture &operator=(const StandardErrorCapture &) = delete;

    QStringList lines()
    {
        std::fflush(stderr);
        return QString::fromUtf8(fileBytes(file.fileName())).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private:
    QTemporaryFile file;
    int saved = -1;
};

// Endless views put in the place of the tables runs and latest.
const char *const kEndlessRuns =
    "DROP TABLE runs;"
    "CREATE VIEW runs(id, lesson, content, missed_only, started, ended, questions, correct, score) AS "
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) "
    "SELECT i, 1, 'x', 0, '', NULL, NULL, NULL, 50 FROM n";
const char *const kEndlessLatest =
    "DROP TABLE latest;"
    "CREATE VIEW latest(lesson, content, present, past, participle, correct, answer) AS "
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) "
    "SELECT 1, 'x', 'go', 'went', 'gone', 0, i FROM n";

// The records file as the program's first schema made it, word for word.
const char *const kVersion1Schema = R"(
BEGIN;
CREATE TABLE runs(
    id INTEGER PRIMARY KEY,
    lesson INTEGER NOT NULL,
    content TEXT NOT NULL,
    missed_only INTEGER NOT NULL,
    started TEXT NOT NULL,
    ended TEXT,
    questions INTEGER,
    correct INTEGER,
    score INTEGER);
CREATE TABLE answers(
    id INTEGER PRIMARY KEY,
    run INTEGER NOT NULL REFERENCES runs(id),
    lesson INTEGER NOT NULL,
    content TEXT NOT NULL,
    present TEXT NOT NULL,
    past TEXT NOT NULL,
    participle TEXT NOT NULL,
    typed_present TEXT NOT NULL,
    typed_past TEXT NOT NULL,
    typed_participle TEXT NOT NULL,
    correct INTEGER NOT NULL,
    answered TEXT NOT NULL);
CREATE INDEX runs_by_lesson ON runs(lesson, content, id);
-- The latest answer of every verb, kept by the trigger below in the same
-- transaction as the answer, so that the menu finds the verbs to re-drill
-- without reading every answer.
CREATE TABLE latest(
    lesson INTEGER NOT NULL,
    content TEXT NOT NULL,
    present TEXT NOT NULL,
    past TEXT NOT NULL,
    participle TEXT NOT NULL,
    correct INTEGER NOT NULL,
    answer INTEGER NOT NULL,
    PRIMARY KEY(lesson, content, present, past, participle)) WITHOUT ROWID;
CREATE TRIGGER keep_latest AFTER INSERT ON answers BEGIN
    INSERT INTO latest VALUES(NEW.lesson, NEW.content, NEW.present, NEW.past, NEW.participle, NEW.correct, NEW.id)
        ON CONFLICT DO UPDATE SET correct = excluded.correct, answer = excluded.answer;
END;
PRAGMA user_version = 1;
COMMIT;
)";

// One answer of a scenario for the memories the records keep: on the day
// `day` days after 1 December 2026, in `lesson`, `verb` answered right or not.
struct MemoryStep {
    int day = 0;
    int lesson = 1;
    Verb verb;
    bool right = false;
};

// Sets the records' clock to `day` at 10:00, local time.
void setDay(QDate day)
{
    qputenv(kTestNowVariable, (day.toString(Qt::ISODate) + u"T10:00:00"_s).toLatin1());
}

// Every verb's memory as the schedule makes it from every answer kept.
QHash<VerbKey, VerbMemory> scheduledFromEveryAnswer(RecordBook &book)
{
    return scheduleVerbs(reviewAnswersOf(book.allAnswers()));
}

} // namespace

Q_DECLARE_METATYPE(QList<MemoryStep>)

class RecordsTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir dir;
    QString path;

    std::unique_ptr<RecordBook> openBook() { return std::make_unique<RecordBook>(path); }

    // A finished run of `kind` over `answers` (stored verb, answered right?).
    static void runTest(RecordBook &book, int lesson, const QString &content, RunKind kind,
                        const QList<std::pair<Verb, bool>> &answers, bool finished = true)
    {
        const qint64 run = book.startRun(lesson, content, kind);
        QVERIFY(run != 0);
        int correct = 0;
        for (const auto &[verb, right] : answers) {
            const VerbForms stored = formsOf(verb);
            QVERIFY(book.recordAnswer(run, stored, right ? stored : VerbForms{}, right));
            correct += right ? 1 : 0;
        }
        if (finished)
            QVERIFY(book.finishRun(run, int(answers.size()), correct, 100 * correct / int(answers.size())));
    }

private slots:
    void init()
    {
        QVERIFY(dir.isValid());
        path = dir.filePath(QStringLiteral("case%1/records.sqlite3").arg(QTest::currentDataTag()
                                                                            + QString::fromLatin1(QTest::currentTestFunction())));
        path.replace(QLatin1Char(' '), QLatin1Char('_'));
    }

    // ---- pure rules ------------------------------------------------------

    void summaryTexts_data()
    {
        QTest::addColumn<LessonSummary>("summary");
        QTest::addColumn<QString>("text");
        QTest::newRow("never tested") << LessonSummary{} << QString();
        QTest::newRow("verbs answered, no whole run finished") << LessonSummary{4, 0, {}, {}, 3} << QStringLiteral("苦手 3");
        QTest::newRow("best score") << LessonSummary{20, 2, 82, 70, 3} << QStringLiteral("最高 82点・苦手 3");
        QTest::newRow("nothing to re-drill") << LessonSummary{20, 1, 100, 100, 0} << QStringLiteral("最高 100点・苦手 0");
    }
    void summaryTexts()
    {
        QFETCH(LessonSummary, summary);
        QFETCH(QString, text);
        QCOMPARE(summaryText(summary), text);
    }

    void captions()
    {
        QCOMPARE(missedOnlyCaption(3), QStringLiteral("間違えた動詞だけ（3語）"));
        QCOMPARE(missedOnlyCaption(0), QStringLiteral("間違えた動詞だけ（0語）"));
    }

    void typedAnswers_data()
    {
        QTest::addColumn<VerbForms>("typed");
        QTest::addColumn<QString>("text");
        QTest::newRow("typed") << VerbForms{"goed", "went", "gone"} << QStringLiteral("あなたの答え： goed  went  gone");
        QTest::newRow("one empty") << VerbForms{"go", "", "gone"} << QStringLiteral("あなたの答え： go  （空欄）  gone");
        QTest::newRow("all empty") << VerbForms{} << QStringLiteral("あなたの答え： （空欄）  （空欄）  （空欄）");
        QTest::newRow("spaces are typed text") << VerbForms{" go", "went ", "gone"}
                                               << QStringLiteral("あなたの答え：  go  went   gone");
    }
    void typedAnswers()
    {
        QFETCH(VerbForms, typed);
        QFETCH(QString, text);
        QCOMPARE(typedAnswerText(typed), text);
    }

    void csvFields_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("field");
        QTest::newRow("plain") << "went" << "went";
        QTest::newRow("japanese") << "行く" << "行く";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("comma") << "a,b" << "\"a,b\"";
        QTest::newRow("quote") << "say \"hi\"" << "\"say \"\"hi\"\"\"";
        QTest::newRow("line break") << "a\nb" << "\"a\nb\"";
        QTest::newRow("formula =") << "=1+1" << "'=1+1";
        QTest::newRow("formula +") << "+go" << "'+go";
        QTest::newRow("formula -") << "-2" << "'-2";
        QTest::newRow("formula @") << "@SUM(A1)" << "'@SUM(A1)";
        QTest::newRow("formula with comma") << "=HYPERLINK(\"x\",\"y\")" << "\"'=HYPERLINK(\"\"x\"\",\"\"y\"\")\"";
        QTest::newRow("tab start") << "\tx" << "'\tx";
        QTest::newRow("sign inside") << "a=b" << "a=b";
    }
    void csvFields()
    {
        QFETCH(QString, text);
        QFETCH(QString, field);
        QCOMPARE(csvField(text), field);
    }

    void lessonDigests()
    {
        const QString base = lessonDigest({kGo, kSee});
        QCOMPARE(lessonDigest({kGo, kSee}), base);
        QVERIFY(lessonDigest({kSee, kGo}) != base);
        QVERIFY(lessonDigest({kGo}) != base);
        QVERIFY(lessonDigest({kGo, {"see", "saw", "seen", "見える"}}) != base);
        // Text moved from one cell to the next is another lesson.
        QVERIFY(lessonDigest({{"go", "wentgone", "", "行く"}}) != lessonDigest({{"go", "went", "gone", "行く"}}));
        QVERIFY(lessonDigest({}) != base);
    }

    void onlyMissedKeepsLessonOrder()
    {
        const QList<Verb> lesson{kGo, kSee, kPut};
        QCOMPARE(onlyMissed(lesson, {formsOf(kPut), formsOf(kGo)}), (QList<Verb>{kGo, kPut}));
        QCOMPARE(onlyMissed(lesson, {}), QList<Verb>{});
        // Matched by all three forms.
        QCOMPARE(onlyMissed(lesson, {VerbForms{"go", "went", "goed"}}), QList<Verb>{});
    }

    void localTimeCarriesItsOffset()
    {
        const QDateTime now = QDateTime::currentDateTime();
        const QString text = isoLocalTime(now);
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d[+-]\\d\\d:\\d\\d$"))
                     .match(text).hasMatch(), qPrintable(text));
        QCOMPARE(QDateTime::fromString(text, Qt::ISODate).toSecsSinceEpoch(), now.toSecsSinceEpoch());
    }

    // ---- the record book -------------------------------------------------

    void newBookIsOnWithTheCurrentSchema()
    {
        auto book = openBook();
        QVERIFY2(book->isOn(), qPrintable(book->offReason()));
        book.reset();
        sqlite::Connection db;
        QVERIFY(db.open(path, 100));
        QCOMPARE(db.value("PRAGMA user_version").toInt(), RecordBook::kSchemaVersion);
        QCOMPARE(sqlite::Statement(db, "PRAGMA journal_mode").next(), true);
        sqlite::Statement mode(db, "PRAGMA journal_mode");
        QVERIFY(mode.next());
        QCOMPARE(mode.text(0), QStringLiteral("wal"));
        // Opened again, the records are still there and on.
        QVERIFY(openBook()->isOn());
    }

    // A file of the first schema is brought up in place: its answers stay,
    // read with no meaning; its schema is then this program's own, exactly;
    // and it records on.
    void versionOneRecordsAreBroughtUp()
    {
        const QString content = lessonDigest({kGo, kSee, kPut});
        {
            QDir().mkpath(QFileInfo(path).absolutePath());
            sqlite::Connection old;
            QVERIFY(old.open(path, 100));
            QVERIFY(old.exec(kVersion1Schema));
            QVERIFY(old.exec("PRAGMA journal_mode=WAL"));
            const QByteArray insert =
                "INSERT INTO runs VALUES(1, 1, '" + content.toLatin1() + "', 0, '2026-12-01T10:00:00+09:00', "
                "'2026-12-01T10:05:00+09:00', 2, 1, 50);"
                "INSERT INTO answers VALUES(1, 1, 1, '" + content.toLatin1() + "', 'go', 'went', 'gone', "
                "'go', 'goed', 'gone', 0, '2026-12-01T10:01:00+09:00');"
                "INSERT INTO answers VALUES(2, 1, 1, '" + content.toLatin1() + "', 'see', 'saw', 'seen', "
                "'see', 'saw', 'seen', 1, '2026-12-01T10:02:00+09:00');";
            QVERIFY(old.exec(insert.constData()));
        }
        auto book = openBook();
        QVERIFY2(book->isOn(), qPrintable(book->offReason()));
        const QList<AnswerRow> rows = book->allAnswers();
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0].stored, formsOf(kGo));
        QCOMPARE(rows[0].typed, kWrongGo);
        QCOMPARE(rows[0].answeredAt, u"2026-12-01T10:01:00+09:00"_s);
        QCOMPARE(rows[0].content, content);
        QCOMPARE(rows[0].gloss, QString());
        QCOMPARE(rows[1].stored, formsOf(kSee));
        QVERIFY(rows[1].correct);
        QCOMPARE(book->missedVerbs(1, content), QList<VerbForms>{formsOf(kGo)});
        QCOMPARE(book->summary(1, content), (LessonSummary{2, 1, 50, 50, 1}));
        QCOMPARE(book->latestAnswerOf(formsOf(kGo))->gloss, QString());

        // Recording goes on, meanings with it.
        runTest(*book, 1, content, RunKind::WholeLesson, {{kGo, true}});
        book.reset();
        {
            sqlite::Connection db;
            QVERIFY(db.open(path, 100));
            QCOMPARE(db.value("PRAGMA user_version").toInt(), RecordBook::kSchemaVersion);
        }
        // Opened again it is a file of this version like any other, its
        // schema checked object by object.
        book = openBook();
        QVERIFY2(book->isOn(), qPrintable(book->offReason()));
        QCOMPARE(book->allAnswers().size(), 3);
        QCOMPARE(book->missedVerbs(1, content), QList<VerbForms>{});
    }

    // A file of the first schema with something of its own is not ours to
    // bring up: it stays as it was.
    void versionOneWithMoreIsLeftAlone()
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        {
            sqlite::Connection old;
            QVERIFY(old.open(path, 100));
            QVERIFY(old.exec(kVersion1Schema));
            QVERIFY(old.exec("CREATE VIEW extra AS SELECT 1"));
        }
        const QByteArray before = fileBytes(path);
        QVERIFY(!openBook()->isOn());
        QCOMPARE(fileBytes(path), before);
    }

    // Each verb's memory, kept answer by answer in the records, is what the
    // schedule makes of every answer: after answers over several days, a
    // lapse, repeats the same day, the same verb in two lessons, a clock put
    // back; and so it is read again from the file.
    void memoriesFollowEveryAnswer_data()
    {
        QTest::addColumn<QList<MemoryStep>>("steps");
        QTest::addColumn<int>("reviews");  // of every verb: days that moved a schedule
        QTest::addColumn<int>("lapses");
        QTest::newRow("one day, repeats")
            << QList<MemoryStep>{{0, 1, kGo, false}, {0, 1, kGo, true}, {0, 1, kSee, true}, {0, 1, kGo, true}}
            << 2 << 0;
        QTest::newRow("several days, a lapse")
            << QList<MemoryStep>{{0, 1, kGo, true}, {0, 1, kSee, false}, {3, 1, kGo, true}, {3, 1, kSee, true},
                                 {9, 1, kGo, false}, {9, 1, kSee, true}, {9, 1, kGo, true}, {10, 1, kGo, true}}
            << 7 << 1;
        QTest::newRow("one verb in two lessons")
            << QList<MemoryStep>{{0, 1, kGo, false}, {0, 2, kGo, true}, {2, 2, kGo, true}, {2, 1, kGo, false}}
            << 2 << 0;
        QTest::newRow("the clock put back")
            << QList<MemoryStep>{{4, 1, kGo, true}, {1, 1, kGo, false}, {5, 1, kSee, true}, {6, 1, kGo, false}}
            << 3 << 1;
    }

    void memoriesFollowEveryAnswer()
    {
        QFETCH(QList<MemoryStep>, steps);
        QFETCH(int, reviews);
        QFETCH(int, lapses);
        auto book = openBook();
        for (const MemoryStep &step : steps) {
            setDay(QDate(2026, 12, 1).addDays(step.day));
            runTest(*book, step.lesson, lessonDigest({step.verb}), RunKind::WholeLesson, {{step.verb, step.right}});
        }
        // An answer that is not recorded (no such run) moves no memory.
        QVERIFY(!book->recordAnswer(12345, formsOf(kPut), formsOf(kPut), true));
        qunsetenv(kTestNowVariable);

        const std::optional<QHash<VerbKey, VerbMemory>> memories = book->verbMemories();
        QVERIFY(memories);
        QCOMPARE(*memories, scheduledFromEveryAnswer(*book));
        QVERIFY(!memories->contains(formsOf(kPut)));
        int reviewed = 0;
        int lapsed = 0;
        for (const VerbMemory &memory : *memories) {
            reviewed += memory.reviews;
            lapsed += memory.lapses;
        }
        QCOMPARE(reviewed, reviews);
        QCOMPARE(lapsed, lapses);

        book.reset();
        book = openBook();
        QCOMPARE(book->verbMemories(), memories);
    }

    // A file of the first schema gets its memories from its answers as it is
    // brought up (an answer whose time does not read moves nothing, as in the
    // schedule), and keeps them as it records on.
    void versionOneRecordsGetTheirMemories()
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        {
            sqlite::Connection old;
            QVERIFY(old.open(path, 100));
            QVERIFY(old.exec(kVersion1Schema));
            QVERIFY(old.exec("INSERT INTO runs VALUES(1, 1, 'c', 0, '2026-12-01T10:00:00+09:00', NULL, NULL, NULL, NULL)"));
            const char *const answers[][5] = {
                {"go", "went", "gone", "1", "2026-12-01T10:01:00+09:00"},
                {"see", "saw", "seen", "0", "2026-12-01T10:02:00+09:00"},
                {"go", "went", "gone", "0", "2026-12-01T23:59:00+09:00"},
                {"go", "went", "gone", "0", "2026-12-04T00:10:00+09:00"},
                {"see", "saw", "seen", "1", "2026-12-04T00:11:00+09:00"},
                {"see", "saw", "seen", "1", "not a time"},
                {"put", "put", "put", "1", "2026-12-04"},
                {"go", "went", "gone", "1", "2026-12-09T08:00:00-05:00"},
            };
            for (const auto &answer : answers) {
                sqlite::Statement insert(old, "INSERT INTO answers(run, lesson, content, present, past, participle, "
                                              "typed_present, typed_past, typed_participle, correct, answered) "
                                              "VALUES(1, 1, 'c', ?1, ?2, ?3, '', '', '', ?4, ?5)");
                QVERIFY(insert.bind({answer[0], answer[1], answer[2], QByteArray(answer[3]).toInt(), answer[4]}).run());
            }
        }
        auto book = openBook();
        QVERIFY2(book->isOn(), qPrintable(book->offReason()));
        const std::optional<QHash<VerbKey, VerbMemory>> memories = book->verbMemories();
        QVERIFY(memories);
        QCOMPARE(memories->size(), 2);
        QCOMPARE(memories->value(formsOf(kGo)).reviews, 3);
        QCOMPARE(memories->value(formsOf(kGo)).lapses, 1);
        QCOMPARE(memories->value(formsOf(kGo)).lastReview, QDate(2026, 12, 9));
        QCOMPARE(*memories, scheduledFromEveryAnswer(*book));

        setDay(QDate(2026, 12, 20));
        runTest(*book, 1, u"c"_s, RunKind::WholeLesson, {{kSee, false}, {kPut, true}});
        qunsetenv(kTestNowVariable);
        QCOMPARE(book->verbMemories()->size(), 3);
        QCOMPARE(*book->verbMemories(), scheduledFromEveryAnswer(*book));
    }

    // Emptied records forget every memory, and start new ones from the next answer.
    void resetForgetsTheMemories()
    {
        auto book = openBook();
        setDay(QDate(2026, 12, 1));
        runTest(*book, 1, u"c"_s, RunKind::WholeLesson, {{kGo, true}, {kSee, false}});
        QCOMPARE(book->verbMemories()->size(), 2);
        QVERIFY(book->reset());
        QCOMPARE(*book->verbMemories(), (QHash<VerbKey, VerbMemory>{}));
        setDay(QDate(2026, 12, 2));
        runTest(*book, 1, u"c"_s, RunKind::WholeLesson, {{kGo, false}});
        qunsetenv(kTestNowVariable);
        const QHash<VerbKey, VerbMemory> memories = *book->verbMemories();
        QCOMPARE(memories.keys(), QList<VerbKey>{formsOf(kGo)});
        QCOMPARE(memories.value(formsOf(kGo)).reviews, 1);
        QCOMPARE(memories.value(formsOf(kGo)).lastReview, QDate(2026, 12, 2));
        QCOMPARE(memories, scheduledFromEveryAnswer(*book));
    }

    // A review's run is lesson 0 of its own kind; each of its answers is its
    // verb's latest in the lesson the verb came from, with the meaning shown.
    void reviewAnswersBelongToTheirOwnLessons()
    {
        auto book = openBook();
        const QString one = lessonDigest({kGo, kSee});
        const QString two = lessonDigest({kPut});
        setDay(QDate(2026, 12, 1));
        runTest(*book, 1, one, RunKind::WholeLesson, {{kGo, false}, {kSee, false}});
        runTest(*book, 2, two, RunKind::WholeLesson, {{kPut, false}});
        setDay(QDate(2026, 12, 3));
        const qint64 run = book->startRun(0, QString(), RunKind::Review);
        QVERIFY(run != 0);
        QVERIFY(book->recordAnswer(run, formsOf(kGo), formsOf(kGo), true, u"行く"_s, VerbOrigin{1, one}));
        QVERIFY(book->recordAnswer(run, formsOf(kPut), kWrongGo, false, u"置く"_s, VerbOrigin{2, two}));
        QVERIFY(book->finishRun(run, 2, 1, 50));
        qunsetenv(kTestNowVariable);

        QCOMPARE(book->missedVerbs(1, one), QList<VerbForms>{formsOf(kSee)});
        QCOMPARE(book->missedVerbs(2, two), QList<VerbForms>{formsOf(kPut)});
        QCOMPARE(book->missedVerbs(0, QString()), QList<VerbForms>{});
        // The review counts for no lesson's best score.
        QCOMPARE(book->summary(1, one), (LessonSummary{2, 1, 0, 0, 1}));
        QCOMPARE(book->summary(0, QString()).wholeRuns, 0);
        const QList<AnswerRow> rows = book->allAnswers();
        QCOMPARE(rows.size(), 5);
        QCOMPARE(rows[3].kind, RunKind::Review);
        QCOMPARE(rows[3].lesson, 1);
        QCOMPARE(rows[3].content, one);
        QCOMPARE(rows[3].gloss, u"行く"_s);
        QCOMPARE(rows[3].answeredAt.left(19), u"2026-12-03T10:00:00"_s);
        QCOMPARE(rows[4].lesson, 2);
        const auto latest = book->latestAnswerOf(formsOf(kPut));
        QVERIFY(latest);
        QCOMPARE(latest->origin, (VerbOrigin{2, two}));
        QCOMPARE(latest->gloss, u"置く"_s);
        QVERIFY(!book->latestAnswerOf({u"be"_s, u"was"_s, u"been"_s}));
    }

    // Which verbs wait for a re-drill after a sequence of runs.
    void redrillSet()
    {
        auto book = openBook();
        const QString content = lessonDigest({kGo, kSee, kPut});
        const QString otherContent = lessonDigest({kGo});

        runTest(*book, 1, content, RunKind::WholeLesson, {{kGo, false}, {kSee, true}, {kPut, false}});
        QCOMPARE(book->missedVerbs(1, content), (QList<VerbForms>{formsOf(kGo), formsOf(kPut)}));
        // Another lesson, and another content of the same lesson, know nothing of it.
        QCOMPARE(book->missedVerbs(2, content), QList<VerbForms>{});
        QCOMPARE(book->missedVerbs(1, otherContent), QList<VerbForms>{});

        // Right in a later test (of the missed verbs): off the list; a verb
        // right before and wrong now joins it.
        runTest(*book, 1, content, RunKind::MissedVerbs, {{kGo, true}});
        QCOMPARE(book->missedVerbs(1, content), QList<VerbForms>{formsOf(kPut)});
        runTest(*book, 1, content, RunKind::WholeLesson, {{kSee, false}, {kGo, true}, {kPut, true}});
        QCOMPARE(book->missedVerbs(1, content), QList<VerbForms>{formsOf(kSee)});
        // A run left early keeps its answers.
        runTest(*book, 1, content, RunKind::WholeLesson, {{kGo, false}}, false);
        QCOMPARE(book->missedVerbs(1, content).size(), 2);
    }

    void bestAndLastCountWholeLessonRunsOnly()
    {
        auto book = openBook();
        const QString content = lessonDigest({kGo, kSee, kPut});
        QCOMPARE(book->summary(1, content), LessonSummary{});
        QCOMPARE(book->lessonsWithRuns(), QSet<int>{});

        runTest(*book, 1, content, RunKind::WholeLesson, {{kGo, false}, {kSee, true}, {kPut, false}});  // 33
        QCOMPARE(book->summary(1, content), (LessonSummary{3, 1, 33, 33, 2}));
        runTest(*book, 1, content, RunKind::WholeLesson, {{kGo, true}, {kSee, true}, {kPut, false}});   // 66
        runTest(*book, 1, content, RunKind::MissedVerbs, {{kPut, true}});                                // 100, not counted
        runTest(*book, 1, content, RunKind::WholeLesson, {{kGo, true}, {kSee, false}, {kPut, true}}, false);  // left early
        const LessonSummary summary = book->summary(1, content);
        QCOMPARE(summary, (LessonSummary{3, 2, 66, 66, 1}));
        QCOMPARE(summaryText(summary), QStringLiteral("最高 66点・苦手 1"));
        // A missed-verbs run alone gives no score.
        runTest(*book, 2, content, RunKind::MissedVerbs, {{kPut, false}});
        QCOMPARE(summaryText(book->summary(2, content)), QStringLiteral("苦手 1"));
        // A run left before its first answer still counts as a run.
        book->startRun(6, content, RunKind::WholeLesson);
        QCOMPARE(book->lessonsWithRuns(), (QSet<int>{1, 2, 6}));
    }

    void everyAnswerIsKeptWithWhatWasTyped()
    {
        auto book = openBook();
        const qint64 run = book->startRun(5, lessonDigest({kGo}), RunKind::MissedVerbs);
        QVERIFY(book->recordAnswer(run, formsOf(kGo), kWrongGo, false));
        const QList<AnswerRow> rows = book->allAnswers();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].lesson, 5);
        QCOMPARE(rows[0].kind, RunKind::MissedVerbs);
        QCOMPARE(rows[0].stored, formsOf(kGo));
        QCOMPARE(rows[0].typed, kWrongGo);
        QCOMPARE(rows[0].correct, false);
        QVERIFY(!rows[0].answeredAt.isEmpty());
        // A run that was never started records nothing.
        QVERIFY(!book->recordAnswer(0, formsOf(kGo), kWrongGo, false));
        QVERIFY(book->reset());
        QCOMPARE(book->allAnswers().size(), 0);
        QCOMPARE(book->summary(5, lessonDigest({kGo})), LessonSummary{});
    }

    void twoCopiesRecordAtOnce()
    {
        auto first = openBook();
        auto second = openBook();
        QVERIFY(first->isOn() && second->isOn());
        const QString content = lessonDigest({kGo});
        const qint64 a = first->startRun(1, content, RunKind::WholeLesson);
        const qint64 b = second->startRun(1, content, RunKind::WholeLesson);
        for (int i = 0; i < 5; ++i) {
            QVERIFY(first->recordAnswer(a, formsOf(kGo), kWrongGo, false));
            QVERIFY(second->recordAnswer(b, formsOf(kGo), formsOf(kGo), true));
        }
        QCOMPARE(first->allAnswers().size(), 10);
        QCOMPARE(second->missedVerbs(1, content), QList<VerbForms>{});
    }

    // A file the book cannot use is left exactly as it was.
    void unusableFilesAreLeftAlone_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("userVersion");  // -1: not a database made here
        QByteArray random(8192, '\0');
        for (int i = 0; i < random.size(); ++i)
            random[i] = char((i * 7919 + 13) % 251);
        QTest::newRow("random bytes") << random << -1;
        QTest::newRow("a text file") << QByteArray("my notes\n") << -1;
        QTest::newRow("cut inside the header") << QByteArray("SQLite format 3\0\x10\0\x02\x02", 20) << -1;
        QTest::newRow("newer schema") << QByteArray() << RecordBook::kSchemaVersion + 1;
        QTest::newRow("another program's database") << QByteArray() << 0;
    }
    void unusableFilesAreLeftAlone()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, userVersion);
        QDir().mkpath(QFileInfo(path).absolutePath());
        if (userVersion >= 0) {
            sqlite::Connection other;
            QVERIFY(other.open(path, 100));
            QVERIFY(other.exec("CREATE TABLE notes(text TEXT); INSERT INTO notes VALUES('keep me')"));
            QVERIFY(other.exec(qPrintable(QStringLiteral("PRAGMA user_version = %1").arg(userVersion))));
        } else {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        const QByteArray before = fileBytes(path);
        {
            RecordBook book(path);
            QVERIFY(!book.isOn());
            QVERIFY(!book.offReason().isEmpty());
            QCOMPARE(book.startRun(1, QStringLiteral("x"), RunKind::WholeLesson), 0);
            QCOMPARE(book.summary(1, QStringLiteral("x")), LessonSummary{});
            QVERIFY(!book.reset());
        }
        QCOMPARE(fileBytes(path), before);
    }

    // ---- the lesson tool's "records" command -------------------------------

    void csvOfAnswers()
    {
        const QList<AnswerRow> rows{
            {5, RunKind::WholeLesson, u"2026-12-13T15:04:05+09:00"_s, formsOf(kGo), {"go", "=1+1", ""}, false},
            {5, RunKind::MissedVerbs, u"2026-12-13T15:05:00+09:00"_s, formsOf(kGo), formsOf(kGo), true},
            {2, RunKind::Review, u"2026-12-14T08:00:00+09:00"_s, formsOf(kSee), formsOf(kSee), true},
            {3, RunKind::WholeLesson, u"no time"_s, formsOf(kPut), formsOf(kPut), true},
        };
        const QByteArray csv = answersCsv(rows, u"山田, 花子"_s, QDate(2026, 12, 15));
        QVERIFY(csv.startsWith("\xEF\xBB\xBF"));
        const QStringList lines = QString::fromUtf8(csv.mid(3)).split(u"\r\n"_s);
        // Each line ends with its verb's next review and recall on the 15th:
        // go, wrong on its first day (the re-test that day moves nothing), is
        // due a day later and down to 70 %; see, right on its first day, is
        // due two days later; put's time does not read, so it has neither.
        QCOMPARE(lines, (QStringList{
            u"name,lesson,run,answered,present,past,participle,typed present,typed past,typed participle,correct,"
            "next review,recall today"_s,
            u"\"山田, 花子\",5,whole lesson,2026-12-13T15:04:05+09:00,go,went,gone,go,'=1+1,,0,2026-12-14,70"_s,
            u"\"山田, 花子\",5,missed verbs,2026-12-13T15:05:00+09:00,go,went,gone,go,went,gone,1,2026-12-14,70"_s,
            u"\"山田, 花子\",2,review,2026-12-14T08:00:00+09:00,see,saw,seen,see,saw,seen,1,2026-12-16,95"_s,
            u"\"山田, 花子\",3,whole lesson,no time,put,put,put,put,put,put,1,,"_s,
            QString()}));
        QCOMPARE(defaultCsvName(u"山田 花子"_s), u"fukisoku-records-山田 花子.csv"_s);
        QCOMPARE(defaultCsvName(u"a/b"_s), u"fukisoku-records-a_b.csv"_s);
        QCOMPARE(defaultCsvName(QString()), u"fukisoku-records.csv"_s);
    }

    // fukisoku-lesson review: the verbs due, with meaning, lesson, recall and
    // due day; or when the next is; the CSV's last two columns agree with it.
    void reviewCommand()
    {
        // As the tool prints it outside a Japanese locale ("1 verb").
        QVERIFY(installMessageTranslation(*QCoreApplication::instance(), QLocale(QLocale::English)));
        const QString program = dir.filePath(u"program"_s);
        setProgramFolder(program);
        testsupport::writeFile(program + u"/Data/fv2.dat"_s,
                               testsupport::lessonFileBytes(plainLessonText({kGo, kSee, kPut})));
        QString outText, errText;
        QTextStream out(&outText), err(&errText);
        const auto run = [&](const QStringList &args) {
            outText.clear();
            errText.clear();
            const int status = runReviewCommand(args, {path, false, {}, &out, &err});
            out.flush();
            err.flush();
            return status;
        };
        QCOMPARE(run({}), 0);
        QVERIFY(outText.startsWith(u"no records yet"_s));
        QVERIFY(!QFile::exists(path));
        QCOMPARE(run({u"extra"_s}), kShowToolUsage);
        {
            RecordBook book(path);
            QCOMPARE(run({}), 0);
            QCOMPARE(outText, u"nothing is due: no verb has been tested yet\n"_s);
            setDay(QDate(2026, 12, 13));
            // go wrong (due the 14th); see right (due the 15th); put with no
            // meaning kept: its lesson file's.
            const QString content = lessonDigest({kGo, kSee, kPut});
            const qint64 runId = book.startRun(2, content, RunKind::WholeLesson);
            QVERIFY(book.recordAnswer(runId, formsOf(kGo), kWrongGo, false, u"行く"_s));
            QVERIFY(book.recordAnswer(runId, formsOf(kSee), formsOf(kSee), true, u"目にする"_s));
            QVERIFY(book.recordAnswer(runId, formsOf(kPut), formsOf(kPut), true));
        }
        setDay(QDate(2026, 12, 14));
        QCOMPARE(run({}), 0);
        QCOMPARE(outText, u"1 verb due today (2026-12-14); the menu's review asks the first 20:\n"
                          "go/went/gone  行く  lesson 2  recall 77%  due 2026-12-14\n"_s);
        setDay(QDate(2026, 12, 15));
        QCOMPARE(run({}), 0);
        QCOMPARE(outText, u"3 verbs due today (2026-12-15); the menu's review asks the first 20:\n"
                          "go/went/gone  行く  lesson 2  recall 70%  due 2026-12-14\n"
                          "put/put/put  置く  lesson 2  recall 91%  due 2026-12-15\n"
                          "see/saw/seen  目にする  lesson 2  recall 91%  due 2026-12-15\n"_s);
        // The export's last columns: the next review and today's recall.
        const QString csvPath = dir.filePath(u"review.csv"_s);
        QCOMPARE(runRecordsCommand({u"--csv"_s, csvPath}, {path, false, {}, &out, &err}), 0);
        const QStringList lines = QString::fromUtf8(fileBytes(csvPath)).split(u"\r\n"_s);
        QVERIFY(lines[0].endsWith(u",correct,next review,recall today"_s));
        QVERIFY2(lines[1].endsWith(u",go,goed,gone,0,2026-12-14,70"_s), qPrintable(lines[1]));
        QVERIFY2(lines[2].endsWith(u",1,2026-12-15,91"_s), qPrintable(lines[2]));
        setDay(QDate(2026, 12, 13));
        QCOMPARE(run({}), 0);
        QCOMPARE(outText, u"nothing is due today (2026-12-13); the next verb is due on 2026-12-14\n"_s);
        qunsetenv(kTestNowVariable);
        setProgramFolder(QString());
    }

    void recordsCommand()
    {
        // As the tool prints it outside a Japanese locale ("1 test").
        QVERIFY(installMessageTranslation(*QCoreApplication::instance(), QLocale(QLocale::English)));
        // A program folder whose lesson 2 is go, see, put.
        const QString program = dir.filePath(u"program"_s);
        setProgramFolder(program);
        testsupport::writeFile(program + u"/Data/fv2.dat"_s,
                               testsupport::lessonFileBytes(plainLessonText({kGo, kSee, kPut})));
        QString outText, errText;
        QTextStream out(&outText), err(&errText);
        QStringList answers;  // what the learner types at the prompt
        const auto run = [&](const QStringList &args, bool interactive = false) {
            outText.clear();
            errText.clear();
            const int status = runRecordsCommand(args, {path, interactive, [&] { return answers.takeFirst(); },
                                                        &out, &err});
            out.flush();
            err.flush();
            return status;
        };

        QCOMPARE(run({}), 0);
        QVERIFY(outText.startsWith(u"no records yet"_s));
        QVERIFY(!QFile::exists(path));
        QCOMPARE(run({u"--bogus"_s}), 2);
        QCOMPARE(run({u"--name"_s, u"x"_s}), 2);

        {
            RecordBook book(path);
            runTest(book, 2, lessonDigest({kGo, kSee, kPut}), RunKind::WholeLesson,
                    {{kGo, false}, {kSee, true}, {kPut, false}});
        }
        QCOMPARE(run({}), 0);
        QVERIFY2(outText.contains(u"lesson 2: 1 test, best 33, last 33, 2 to re-drill: go/went/gone, put/put/put\n"_s),
                 qPrintable(outText));
        QVERIFY(outText.contains(u"lesson 1: cannot be read"_s));

        const QString csvPath = dir.filePath(u"out.csv"_s);
        QCOMPARE(run({u"--csv"_s, csvPath, u"--name"_s, u"花子"_s}), 0);
        QCOMPARE(fileBytes(csvPath).count('\n'), 4);
        QVERIFY(QString::fromUtf8(fileBytes(csvPath)).contains(u"\n花子,2,whole lesson,"_s));
        // A folder gets the default name inside it.
        QCOMPARE(run({u"--csv"_s, dir.path(), u"--name"_s, u"花子"_s}), 0);
        QVERIFY(QFile::exists(dir.filePath(u"fukisoku-records-花子.csv"_s)));

        // No terminal, no --yes: nothing is emptied. At a terminal the answer decides.
        QCOMPARE(run({u"--reset"_s}), 1);
        answers = {u"n"_s};
        QCOMPARE(run({u"--reset"_s}, true), 1);
        QCOMPARE(RecordBook(path).allAnswers().size(), 3);
        answers = {u"y"_s};
        QCOMPARE(run({u"--reset"_s}, true), 0);
        QCOMPARE(RecordBook(path).allAnswers().size(), 0);
        QCOMPARE(run({u"--reset"_s, u"--yes"_s}), 0);
        QVERIFY(QFile::exists(path));
        setProgramFolder(QString());

        // Records that cannot be opened are named, and left alone.
        QFile::remove(path + u"-wal"_s);
        QFile::remove(path + u"-shm"_s);
        testsupport::writeFile(path, "not a database");
        QCOMPARE(run({u"--reset"_s, u"--yes"_s}), 1);
        QVERIFY(errText.contains(u"the records are off"_s));
        QCOMPARE(fileBytes(path), QByteArray("not a database"));
    }

    // A file with nothing of anyone's in it (made by a copy that was stopped
    // at once, or that could not write its schema) becomes the records.
    void unfinishedFirstStartsAreFinished_data()
    {
        QTest::addColumn<QByteArray>("sql");  // what made the file; empty: nothing
        QTest::newRow("an empty file") << QByteArray();
        QTest::newRow("a header alone, WAL journal") << QByteArray("PRAGMA journal_mode=WAL");
        QTest::newRow("a header alone, rollback journal") << QByteArray("CREATE TABLE t(x); DROP TABLE t");
    }
    void unfinishedFirstStartsAreFinished()
    {
        QFETCH(QByteArray, sql);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        if (!sql.isEmpty()) {
            sqlite::Connection other;
            QVERIFY(other.open(path, 100));
            QVERIFY(other.exec(sql.constData()));
        }
        auto book = openBook();
        QVERIFY2(book->isOn(), qPrintable(book->offReason()));
        runTest(*book, 1, u"x"_s, RunKind::WholeLesson, {{kGo, false}});
        book.reset();
        QCOMPARE(openBook()->allAnswers().size(), 1);
    }

    // The first start finds the disk full (files cannot grow past a few
    // bytes); the book is off for that run, and on at the next start once
    // there is room again.
    void firstStartOnAFullDisk_data()
    {
        QTest::addColumn<int>("bytes");  // how far files may grow
        QTest::newRow("nothing fits") << 0;
        QTest::newRow("a page fits") << 4096;
        QTest::newRow("a few pages fit") << 3 * 4096;
    }
    void firstStartOnAFullDisk()
    {
        QFETCH(int, bytes);
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(),
                    {u"--open-records-within"_s, QString::number(bytes), path});
        QVERIFY(child.waitForFinished(30000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QVERIFY2(child.exitCode() == 1, child.readAllStandardError().constData());  // off, the disk being full
        QVERIFY(QFile::exists(path));

        auto book = openBook();
        QVERIFY2(book->isOn(), qPrintable(book->offReason()));
        runTest(*book, 1, u"x"_s, RunKind::WholeLesson, {{kGo, false}, {kSee, true}});
        book.reset();
        book = openBook();
        QVERIFY(book->isOn());
        QCOMPARE(book->missedVerbs(1, u"x"_s), QList<VerbForms>{formsOf(kGo)});
    }

    // Views and triggers run inside the program: records holding anything
    // more than, or other than, this program's tables, index and trigger
    // are left as they are and the book is off.
    void foreignSchemaIsLeftAlone_data()
    {
        QTest::addColumn<QByteArray>("sql");  // run on records this program made
        QTest::newRow("a trigger of its own")
            << QByteArray("CREATE TRIGGER forget AFTER INSERT ON answers BEGIN "
                          "DELETE FROM answers WHERE id < NEW.id; END");
        QTest::newRow("the trigger changed")
            << QByteArray("DROP TRIGGER keep_latest;"
                          "CREATE TRIGGER keep_latest AFTER INSERT ON answers BEGIN DELETE FROM runs; END");
        QTest::newRow("a view") << QByteArray("CREATE VIEW everything AS SELECT * FROM answers");
        QTest::newRow("an endless view in a table's place") << QByteArray(kEndlessRuns);
        QTest::newRow("a table more") << QByteArray("CREATE TABLE notes(text TEXT)");
        QTest::newRow("a table changed")
            << QByteArray("ALTER TABLE runs ADD COLUMN note TEXT");
        QTest::newRow("an index more") << QByteArray("CREATE INDEX answers_by_verb ON answers(present)");
        QTest::newRow("the index changed")
            << QByteArray("DROP INDEX runs_by_lesson; CREATE INDEX runs_by_lesson ON runs(lesson)");
        QTest::newRow("the index missing") << QByteArray("DROP INDEX runs_by_lesson");
    }
    void foreignSchemaIsLeftAlone()
    {
        QFETCH(QByteArray, sql);
        runTest(*openBook(), 1, u"x"_s, RunKind::WholeLesson, {{kGo, false}});
        {
            sqlite::Connection other;
            QVERIFY(other.open(path, 100));
            QVERIFY2(other.exec(sql.constData()), qPrintable(other.lastError()));
        }
        const QByteArray before = fileBytes(path);
        {
            testsupport::HangGuard guard("opening records with a foreign schema", 60);
            RecordBook book(path);
            QVERIFY(!book.isOn());
            QVERIFY(!book.offReason().isEmpty());
            QCOMPARE(book.summary(1, u"x"_s), LessonSummary{});
            QCOMPARE(book.startRun(1, u"x"_s, RunKind::WholeLesson), 0);
        }
        QCOMPARE(fileBytes(path), before);
    }

    // Should the schema change under a running book (another program
    // writing the file) into something endless, the query that meets it is
    // stopped: the book goes off with one line, and the program goes on.
    void aQueryThatRunsAwayTurnsTheBookOff_data()
    {
        QTest::addColumn<QByteArray>("sql");
        QTest::addColumn<int>("query");
        QTest::newRow("the lessons with runs") << QByteArray(kEndlessRuns) << 0;
        QTest::newRow("a lesson's summary") << QByteArray(kEndlessRuns) << 1;
        QTest::newRow("the verbs to re-drill") << QByteArray(kEndlessLatest) << 2;
        QTest::newRow("an answer") << QByteArray(kEndlessRuns) << 3;
    }
    void aQueryThatRunsAwayTurnsTheBookOff()
    {
        QFETCH(QByteArray, sql);
        QFETCH(int, query);
        auto book = openBook();
        const qint64 run = book->startRun(1, u"x"_s, RunKind::WholeLesson);
        QVERIFY(book->recordAnswer(run, formsOf(kGo), kWrongGo, false));
        {
            sqlite::Connection other;
            QVERIFY(other.open(path, 100));
            QVERIFY2(other.exec(sql.constData()), qPrintable(other.lastError()));
        }
        StandardErrorCapture err;
        {
            testsupport::HangGuard guard("a query that runs away", 60);
            switch (query) {
            case 0: book->lessonsWithRuns(); break;
            case 1: book->summary(1, u"x"_s); break;
            case 2: book->missedVerbs(1, u"x"_s); break;
            case 3: QVERIFY(!book->recordAnswer(run, formsOf(kSee), formsOf(kSee), true)); break;
            }
        }
        QVERIFY(!book->isOn());
        QVERIFY(book->offReason().contains(u"ran away"_s));
        // Nothing more is asked of the file, and nothing more is said.
        QCOMPARE(book->lessonsWithRuns(), QSet<int>{});
        QVERIFY(!book->recordAnswer(run, formsOf(kSee), formsOf(kSee), true));
        const QStringList lines = err.lines();
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines[0].startsWith(u"fukisoku: the records are off"_s), qPrintable(lines[0]));
    }

    // The records file deleted, or another put in its place, while the
    // program runs: the next write notices, says so in one line and the book
    // goes off. The answers before stay in the file they went to; nothing is
    // written to what is now at the path; the next start makes a new file.
    void fileReplacedWhileOpen_data()
    {
        QTest::addColumn<int>("replacement");  // 0 none, 1 another file, 2 other records
        QTest::addColumn<int>("answersAtNextStart");  // -1: the book is off
        QTest::newRow("deleted") << 0 << 0;
        QTest::newRow("another file in its place") << 1 << -1;
        QTest::newRow("other records in its place") << 2 << 1;
    }
    void fileReplacedWhileOpen()
    {
        QFETCH(int, replacement);
        QFETCH(int, answersAtNextStart);
        QByteArray replacementBytes;
        if (replacement == 1) {
            replacementBytes = "my notes\n";
        } else if (replacement == 2) {
            const QString other = dir.filePath(u"other-%1/records.sqlite3"_s.arg(QTest::currentDataTag()));
            runTest(*std::make_unique<RecordBook>(other), 2, u"y"_s, RunKind::WholeLesson, {{kPut, true}});
            replacementBytes = fileBytes(other);
            QVERIFY(!replacementBytes.isEmpty());
        }

        auto book = openBook();
        const qint64 run = book->startRun(1, u"x"_s, RunKind::WholeLesson);
        QVERIFY(book->recordAnswer(run, formsOf(kGo), kWrongGo, false));
        QVERIFY(book->recordAnswer(run, formsOf(kSee), formsOf(kSee), true));
        // A second name keeps the file the book has open.
        const QString kept = path + u".kept"_s;
        QCOMPARE(::link(QFile::encodeName(path).constData(), QFile::encodeName(kept).constData()), 0);
        QVERIFY(QFile::remove(path));
        if (replacement != 0)
            testsupport::writeFile(path, replacementBytes);

        {
            StandardErrorCapture err;
            QVERIFY(!book->recordAnswer(run, formsOf(kPut), formsOf(kPut), true));
            QVERIFY(!book->isOn());
            QVERIFY(!book->finishRun(run, 3, 2, 66));
            QCOMPARE(book->startRun(1, u"x"_s, RunKind::WholeLesson), 0);
            const QStringList lines = err.lines();
            QCOMPARE(lines.size(), 1);
            QVERIFY2(lines[0].contains(u"deleted or replaced"_s), qPrintable(lines[0]));
            book.reset();
        }
        if (replacement == 0)
            QVERIFY(!QFile::exists(path));
        else
            QCOMPARE(fileBytes(path), replacementBytes);

        const QList<AnswerRow> before = RecordBook(kept).allAnswers();
        QCOMPARE(before.size(), 2);
        QCOMPARE(before[1].stored, formsOf(kSee));

        RecordBook next(path);
        QCOMPARE(next.isOn(), answersAtNextStart >= 0);
        if (next.isOn())
            QCOMPARE(next.allAnswers().size(), answersAtNextStart);
    }

    // Emptied, the records file is small again.
    void resetLeavesASmallFile()
    {
        auto book = openBook();
        const QString padding(300, QLatin1Char('x'));
        const qint64 run = book->startRun(1, u"x"_s, RunKind::WholeLesson);
        for (int i = 0; i < 3000; ++i)
            QVERIFY(book->recordAnswer(run, formsOf(kGo), {padding, QString::number(i), padding}, false));
        book.reset();  // closed: everything is in the file itself
        QVERIFY2(QFileInfo(path).size() > 2'000'000, qPrintable(QString::number(QFileInfo(path).size())));

        book = openBook();
        QVERIFY(book->reset());
        const auto smallEnough = [this] {
            return QFileInfo(path).size() <= 16 * 4096 && QFileInfo(path + u"-wal"_s).size() <= 16 * 4096;
        };
        QVERIFY2(smallEnough(), qPrintable(QString::number(QFileInfo(path).size())));
        book.reset();
        QVERIFY(smallEnough());
        book = openBook();
        QVERIFY(book->isOn());
        QCOMPARE(book->allAnswers().size(), 0);
    }

    // The records file must not be a link (to a file the learner did not
    // mean to give); the folders above it may be.
    void linksOnTheWay_data()
    {
        QTest::addColumn<bool>("fileIsLink");
        QTest::newRow("the file is a link") << true;
        QTest::newRow("a folder on the way is a link") << false;
    }
    void linksOnTheWay()
    {
        QFETCH(bool, fileIsLink);
        const QString real = dir.filePath(u"real-%1"_s.arg(QTest::currentDataTag()));
        QVERIFY(QDir().mkpath(real));
        // An empty file, which the book would make its records if it could.
        testsupport::writeFile(real + u"/other.sqlite3"_s, QByteArray());
        QString opened;
        if (fileIsLink) {
            QDir().mkpath(QFileInfo(path).absolutePath());
            QVERIFY(QFile::link(real + u"/other.sqlite3"_s, path));
            opened = path;
        } else {
            const QString link = dir.filePath(u"link-%1"_s.arg(QTest::currentDataTag()));
            QVERIFY(QFile::link(real, link));
            opened = link + u"/records.sqlite3"_s;
        }
        RecordBook book(opened);
        QCOMPARE(book.isOn(), !fileIsLink);
        if (fileIsLink)
            QVERIFY2(book.offReason().contains(u"link"_s), qPrintable(book.offReason()));
        else
            QVERIFY(QFile::exists(real + u"/records.sqlite3"_s));
        QCOMPARE(QFileInfo(real + u"/other.sqlite3"_s).size(), 0);
    }
};

int main(int argc, char *argv[])
{
    if (argc == 4 && std::strcmp(argv[1], "--open-records-within") == 0)
        return openRecordsWithin(std::atoll(argv[2]), argv[3]);
    QCoreApplication app(argc, argv);
    RecordsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_records.moc"
