#include "records/records.h"

#include "core/application_identity.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>

namespace {

// The file's schema is compared with the one these make, object by object
// and by the text of each CREATE: any change here, even of spacing, is a new
// schema version. A new file is made as the first version, then brought up
// by the same steps that bring up an old file, so that both end with the
// same text.
//
// runs.missed_only holds the run's RunKind (0 whole lesson, 1 missed verbs,
// 2 the review); only 0 counts for the best and last score.
const char *const kSchemaVersion1 = R"(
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
)";

// Version 2: each answer keeps the meaning the test showed, so that the
// review, which gathers verbs of every lesson, shows them as asked (answers
// kept before have none, ''); and each verb's memory is kept as answers are
// written. Bringing a file up to it also fills the memories from the answers
// there are (fillMemories), in the same transaction.
const char *const kToVersion2 = R"(
ALTER TABLE answers ADD COLUMN gloss TEXT NOT NULL DEFAULT '';
-- Each verb's memory as the schedule leaves it after the verb's answers,
-- kept in the same transaction as each answer, so that the menu's review
-- reads a row a verb and not every answer. Days are ISO dates.
CREATE TABLE memories(
    present TEXT NOT NULL,
    past TEXT NOT NULL,
    participle TEXT NOT NULL,
    stability REAL NOT NULL,
    difficulty REAL NOT NULL,
    last_review TEXT NOT NULL,
    due TEXT NOT NULL,
    reviews INTEGER NOT NULL,
    lapses INTEGER NOT NULL,
    PRIMARY KEY(present, past, participle)) WITHOUT ROWID;
)";

// The statements that make schema `version` from nothing.
QByteArray schemaSteps(int version)
{
    QByteArray steps = kSchemaVersion1;
    if (version >= 2)
        steps += kToVersion2;
    return steps;
}

// A verb's memory after one more answer, written at `answeredAt`: `before`
// when that time does not read. Both the answer as it is recorded and the
// upgrade that reads every earlier answer take this step.
std::optional<VerbMemory> afterAnswer(const std::optional<VerbMemory> &before, QStringView answeredAt, bool correct)
{
    const QDate day = answerDay(answeredAt);
    if (!day.isValid())
        return before;
    return reviewed(before, day, correct);
}

// `verb`'s row of the table memories, when it has one; false when the read failed.
bool readMemory(sqlite::Connection &db, const VerbForms &verb, std::optional<VerbMemory> *memory)
{
    sqlite::Statement row(db, "SELECT stability, difficulty, last_review, due, reviews, lapses FROM memories "
                              "WHERE present = ?1 AND past = ?2 AND participle = ?3");
    if (row.bind({verb.present, verb.past, verb.participle}).next())
        *memory = VerbMemory{row.real(0), row.real(1), QDate::fromString(row.text(2), Qt::ISODate),
                             QDate::fromString(row.text(3), Qt::ISODate), int(row.integer(4)), int(row.integer(5))};
    else
        *memory = std::nullopt;
    return row.ok();
}

bool writeMemory(sqlite::Connection &db, const VerbForms &verb, const VerbMemory &memory)
{
    sqlite::Statement upsert(db, "INSERT INTO memories VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9) "
                                 "ON CONFLICT DO UPDATE SET stability = excluded.stability, "
                                 "difficulty = excluded.difficulty, last_review = excluded.last_review, "
                                 "due = excluded.due, reviews = excluded.reviews, lapses = excluded.lapses");
    return upsert.bind({verb.present, verb.past, verb.participle, memory.stability, memory.difficulty,
                        memory.lastReview.toString(Qt::ISODate), memory.due.toString(Qt::ISODate),
                        memory.reviews, memory.lapses})
        .run();
}

// The memories of the answers kept so far, oldest first, into the table
// memories (empty before): what recording them one by one would have left.
bool fillMemories(sqlite::Connection &db)
{
    QHash<VerbForms, VerbMemory> memories;
    sqlite::Statement all(db, "SELECT present, past, participle, correct, answered FROM answers ORDER BY id");
    while (all.next()) {
        const VerbForms verb{all.text(0), all.text(1), all.text(2)};
        const auto known = memories.constFind(verb);
        const std::optional<VerbMemory> before =
            known == memories.constEnd() ? std::nullopt : std::optional<VerbMemory>(*known);
        if (const std::optional<VerbMemory> after = afterAnswer(before, all.text(4), all.integer(3) != 0))
            memories.insert(verb, *after);
    }
    if (!all.ok())
        return false;
    for (auto it = memories.cbegin(); it != memories.cend(); ++it)
        if (!writeMemory(db, it.key(), *it))
            return false;
    return true;
}

// While it lives, the book's queries run without the step bound.
class WithoutStepBound
{
public:
    explicit WithoutStepBound(sqlite::Connection &db) : db(db) { db.setStepBound(0); }
    ~WithoutStepBound() { db.setStepBound(RecordBook::kQueryStepBound); }
    WithoutStepBound(const WithoutStepBound &) = delete;
    WithoutStepBound &operator=(const WithoutStepBound &) = delete;

private:
    sqlite::Connection &db;
};

// A run's kind as stored; anything unknown reads as a whole lesson.
RunKind runKindOf(qint64 stored)
{
    switch (stored) {
    case 1: return RunKind::MissedVerbs;
    case 2: return RunKind::Review;
    default: return RunKind::WholeLesson;
    }
}

} // namespace

VerbForms formsOf(const Verb &verb)
{
    return {verb[Present], verb[Past], verb[Participle]};
}

QString lessonDigest(const QList<Verb> &verbs)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const Verb &verb : verbs)
        for (const QString &cell : verb) {
            // Each cell ends in a character no lesson line holds, so that
            // moving text from one cell to the next changes the digest.
            hash.addData(cell.toUtf8());
            hash.addData(QByteArrayView("\n", 1));
        }
    return QString::fromLatin1(hash.result().toHex());
}

QString summaryText(const LessonSummary &summary)
{
    if (summary.verbsTested == 0 && !summary.best)
        return {};
    const QString redrill = QStringLiteral("苦手 %1").arg(summary.toRedrill);
    if (!summary.best)
        return redrill;
    return QStringLiteral("最高 %1点・").arg(*summary.best) + redrill;
}

QString missedOnlyCaption(int count)
{
    return QStringLiteral("間違えた動詞だけ（%1語）").arg(count);
}

QList<Verb> onlyMissed(const QList<Verb> &lesson, const QList<VerbForms> &missed)
{
    QList<Verb> kept;
    for (const Verb &verb : lesson)
        if (missed.contains(formsOf(verb)))
            kept.append(verb);
    return kept;
}

QString typedAnswerText(const VerbForms &typed)
{
    const auto shown = [](const QString &form) { return form.isEmpty() ? QStringLiteral("（空欄）") : form; };
    return QStringLiteral("あなたの答え： ") + shown(typed.present) + QStringLiteral("  ")
        + shown(typed.past) + QStringLiteral("  ") + shown(typed.participle);
}

QString isoLocalTime(const QDateTime &time)
{
    const QDateTime local = time.toLocalTime();
    const int offset = local.offsetFromUtc();
    const int minutes = std::abs(offset) / 60;
    return local.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"))
        + QStringLiteral("%1%2:%3")
              .arg(offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
              .arg(minutes / 60, 2, 10, QLatin1Char('0'))
              .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

QDate answerDay(QStringView answeredAt)
{
    // Only the date is read: the upgrade to the memories reads every answer,
    // and a whole QDateTime with its offset takes ten times as long.
    if (answeredAt.size() < 19 || answeredAt[10] != u'T')
        return {};
    return QDate::fromString(answeredAt.left(10), Qt::ISODate);
}

QDateTime recordsNow()
{
    // Read here only: every time the records write, and the review's today.
    const QString fixed = qEnvironmentVariable(kTestNowVariable);
    if (!fixed.isEmpty()) {
        const QDateTime time = QDateTime::fromString(fixed, Qt::ISODate);
        if (time.isValid())
            return time;
    }
    return QDateTime::currentDateTime();
}

QString csvField(const QString &text)
{
    QString field = text;
    static const QString formulaStarts = QStringLiteral("=+-@\t\r");
    if (!field.isEmpty() && formulaStarts.contains(field.front()))
        field.prepend(QLatin1Char('\''));
    if (field.contains(QLatin1Char(',')) || field.contains(QLatin1Char('"'))
        || field.contains(QLatin1Char('\n')) || field.contains(QLatin1Char('\r'))) {
        field.replace(QStringLiteral("\""), QStringLiteral("\"\""));
        field = QLatin1Char('"') + field + QLatin1Char('"');
    }
    return field;
}

QString RecordBook::defaultPath()
{
    return userDataFolder() + QStringLiteral("/records.sqlite3");
}

RecordBook::RecordBook(const QString &path)
    : file(path)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder)) {
        turnOff(QStringLiteral("cannot make the folder %1").arg(folder));
        return;
    }
    if (QFileInfo(path).isDir()) {
        turnOff(QStringLiteral("%1 is a folder").arg(path));
        return;
    }
    // The records file itself must not be a link, but the folders above it
    // may be (a home folder reached through one): open it by its folder's
    // real path.
    const QString opened = QFileInfo(folder).canonicalFilePath() + QLatin1Char('/') + QFileInfo(path).fileName();
    if (!db.open(opened, kBusyTimeoutMs)) {
        turnOff(db.lastError());
        return;
    }
    db.setStepBound(kQueryStepBound);
    prepareSchema();
}

namespace {

// One object of a database's schema, as sqlite_schema lists it.
struct SchemaObject {
    QString type;
    QString name;
    QString table;
    QString sql;
    bool operator==(const SchemaObject &) const = default;
};

QList<SchemaObject> schemaOf(sqlite::Connection &db, bool *ok)
{
    QList<SchemaObject> objects;
    sqlite::Statement rows(db, "SELECT type, name, tbl_name, sql FROM sqlite_schema ORDER BY type, name");
    while (rows.next())
        objects.append({rows.text(0), rows.text(1), rows.text(2), rows.isNull(3) ? QString() : rows.text(3)});
    *ok = rows.ok();
    return objects;
}

// Schema `version` as this program makes it, as SQLite lists it once made.
QList<SchemaObject> ownSchema(int version = RecordBook::kSchemaVersion)
{
    sqlite::Connection memory;
    bool ok = false;
    if (memory.openInMemory() && memory.exec(schemaSteps(version).constData()))
        return schemaOf(memory, &ok);
    return {};
}

} // namespace

bool RecordBook::prepareSchema()
{
    // Read before anything is written: a file that is not a database, or one
    // of a newer program, must stay exactly as it is.
    const QVariant version = db.value("PRAGMA user_version");
    if (!version.isValid()) {
        turnOff(db.lastError());
        return false;
    }
    if (version.toInt() > kSchemaVersion) {
        turnOff(QStringLiteral("the records were written by a newer version (schema %1)").arg(version.toInt()));
        return false;
    }
    bool ok = false;
    QList<SchemaObject> objects = schemaOf(db, &ok);
    if (!ok) {
        turnOff(db.lastError());
        return false;
    }
    if (version.toInt() == 0) {
        // Nothing of anyone's yet (an empty file, or a first start that could
        // not write its schema, the disk being full): the schema is made now,
        // in one transaction and before the journal becomes a WAL, so that a
        // failure leaves a file that the next start finishes in turn.
        if (!objects.isEmpty()) {
            turnOff(QStringLiteral("the file does not hold this program's records"));
            return false;
        }
        if (!bringUp(schemaSteps(kSchemaVersion)))
            return false;
        objects = schemaOf(db, &ok);
    } else if (version.toInt() == 1) {
        // An older program's records: only its own schema, exactly, is
        // brought up, in one transaction, keeping every answer.
        if (!ok || objects != ownSchema(1)) {
            turnOff(QStringLiteral("the file holds more than, or other than, this program's records"));
            return false;
        }
        if (!bringUp(kToVersion2))
            return false;
        objects = schemaOf(db, &ok);
    }
    // Views and triggers run inside the program: a file holding anything
    // but this program's own tables, index and trigger, exactly, is not used.
    if (!ok || objects != ownSchema()) {
        turnOff(QStringLiteral("the file holds more than, or other than, this program's records"));
        return false;
    }
    // WAL with NORMAL syncing keeps every committed answer through a killed
    // process, and lets two copies of the program record at once.
    if (!db.exec("PRAGMA journal_mode=WAL") || !db.exec("PRAGMA synchronous=NORMAL")) {
        turnOff(db.lastError());
        return false;
    }
    return true;
}

bool RecordBook::bringUp(const QByteArray &steps)
{
    // The upgrade reads every answer kept so far, once: not a query of the
    // menu's, and the schema was checked to be exactly ours before.
    const WithoutStepBound unbounded(db);
    const QByteArray done = "PRAGMA user_version = " + QByteArray::number(kSchemaVersion) + ";\nCOMMIT;\n";
    if (db.exec(("BEGIN;\n" + steps).constData()) && fillMemories(db) && db.exec(done.constData()))
        return true;
    const QString why = db.lastError();
    db.exec("ROLLBACK");
    // Another copy may have brought it up at the same moment.
    if (db.value("PRAGMA user_version").toInt() != kSchemaVersion) {
        turnOff(why);
        return false;
    }
    return true;
}

void RecordBook::turnOff(const QString &why)
{
    reason = why;
    db.close();
    std::fprintf(stderr, "fukisoku: the records are off (%s): %s\n", qPrintable(file), qPrintable(why));
}

void RecordBook::warn(const QString &what)
{
    if (db.ranAway())
        return;  // the book goes off with a line of its own
    std::fprintf(stderr, "fukisoku: records: %s: %s\n", qPrintable(what), qPrintable(db.lastError()));
}

bool RecordBook::stillTheFile()
{
    if (!db.fileReplaced())
        return true;
    // SQLite does not checkpoint a moved file at close, and leaves its
    // write-ahead log at the path, where it would be read as part of whatever
    // database is there now: the log goes into the file it belongs to (the
    // one still open), and is emptied.
    db.exec("PRAGMA wal_checkpoint(TRUNCATE)");
    turnOff(QStringLiteral("the file was deleted or replaced while the program ran; "
                           "the next start makes a new one"));
    return false;
}

RecordBook::RunawayCheck::~RunawayCheck()
{
    if (book.db.ranAway())
        book.turnOff(QStringLiteral("a query ran away (past %1 steps); the file is not as this program wrote it")
                         .arg(kQueryStepBound));
}

QSet<int> RecordBook::lessonsWithRuns()
{
    QSet<int> lessons;
    if (!isOn())
        return lessons;
    const RunawayCheck check{*this};
    sqlite::Statement runs(db, "SELECT DISTINCT lesson FROM runs");
    while (runs.next())
        lessons.insert(int(runs.integer(0)));
    return lessons;
}

LessonSummary RecordBook::summary(int lesson, const QString &content)
{
    LessonSummary result;
    if (!isOn())
        return result;
    const RunawayCheck check{*this};
    result.verbsTested = db.value("SELECT count(*) FROM latest WHERE lesson = ?1 AND content = ?2",
                                  {lesson, content}).toInt();
    sqlite::Statement runs(db, "SELECT count(*), max(score) FROM runs "
                               "WHERE lesson = ?1 AND content = ?2 AND missed_only = 0 AND score IS NOT NULL");
    if (runs.bind({lesson, content}).next()) {
        result.wholeRuns = int(runs.integer(0));
        if (!runs.isNull(1))
            result.best = int(runs.integer(1));
    }
    const QVariant last = db.value("SELECT score FROM runs WHERE lesson = ?1 AND content = ?2 "
                                   "AND missed_only = 0 AND score IS NOT NULL ORDER BY id DESC LIMIT 1",
                                   {lesson, content});
    if (last.isValid() && !last.isNull())
        result.last = last.toInt();
    result.toRedrill = int(missedVerbs(lesson, content).size());
    return result;
}

QList<VerbForms> RecordBook::missedVerbs(int lesson, const QString &content)
{
    QList<VerbForms> missed;
    if (!isOn())
        return missed;
    const RunawayCheck check{*this};
    sqlite::Statement latest(db, "SELECT present, past, participle FROM latest "
                                 "WHERE lesson = ?1 AND content = ?2 AND correct = 0 ORDER BY answer");
    latest.bind({lesson, content});
    while (latest.next())
        missed.append({latest.text(0), latest.text(1), latest.text(2)});
    return missed;
}

qint64 RecordBook::startRun(int lesson, const QString &content, RunKind kind)
{
    if (!isOn() || !stillTheFile())
        return 0;
    const RunawayCheck check{*this};
    sqlite::Statement insert(db, "INSERT INTO runs(lesson, content, missed_only, started) VALUES(?1, ?2, ?3, ?4)");
    if (!insert.bind({lesson, content, int(kind), isoLocalTime(recordsNow())}).run()) {
        warn(QStringLiteral("a test run was not saved"));
        return 0;
    }
    return db.lastInsertId();
}

bool RecordBook::recordAnswer(qint64 run, const VerbForms &stored, const VerbForms &typed, bool correct,
                              const QString &gloss, const std::optional<VerbOrigin> &origin)
{
    if (!isOn() || run == 0 || !stillTheFile())
        return false;
    const RunawayCheck check{*this};
    const QString answered = isoLocalTime(recordsNow());
    // One transaction per answer, with its verb's memory. IMMEDIATE: the
    // write lock is taken (or waited for) first, so that no other copy
    // writes between the read of the memory and its write.
    bool saved = db.exec("BEGIN IMMEDIATE");
    bool kept = false;
    if (saved) {
        // The answer's lesson and content feed the trigger that keeps each
        // verb's latest answer: the run's, or the verb's own lesson in a review.
        sqlite::Statement insert(db, "INSERT INTO answers(run, lesson, content, present, past, participle, "
                                     "typed_present, typed_past, typed_participle, correct, answered, gloss) "
                                     "SELECT id, coalesce(?10, lesson), coalesce(?11, content), "
                                     "?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?12 FROM runs WHERE id = ?1");
        insert.bind({run, stored.present, stored.past, stored.participle, typed.present, typed.past,
                     typed.participle, int(correct), answered,
                     origin ? QVariant(origin->lesson) : QVariant(), origin ? QVariant(origin->content) : QVariant(),
                     gloss});
        saved = insert.run();
        kept = saved && db.changes() == 1;
    }
    if (kept) {
        std::optional<VerbMemory> before;
        saved = readMemory(db, stored, &before);
        const std::optional<VerbMemory> after = afterAnswer(before, answered, correct);
        if (saved && after && after != before)
            saved = writeMemory(db, stored, *after);
    }
    if (saved)
        saved = db.exec("COMMIT");
    if (!saved) {
        warn(db.lastWasBusy() ? QStringLiteral("an answer was dropped: the records are busy")
                              : QStringLiteral("an answer was not saved"));
        db.exec("ROLLBACK");
        return false;
    }
    return kept;
}

bool RecordBook::finishRun(qint64 run, int questions, int correct, int score)
{
    if (!isOn() || run == 0 || !stillTheFile())
        return false;
    const RunawayCheck check{*this};
    sqlite::Statement update(db, "UPDATE runs SET ended = ?2, questions = ?3, correct = ?4, score = ?5 WHERE id = ?1");
    if (!update.bind({run, isoLocalTime(recordsNow()), questions, correct, score}).run()) {
        warn(QStringLiteral("a score was not saved"));
        return false;
    }
    return true;
}

QList<AnswerRow> RecordBook::allAnswers()
{
    QList<AnswerRow> rows;
    forEachAnswer([&rows](const AnswerRow &row) {
        rows.append(row);
        return true;
    });
    return rows;
}

std::optional<QHash<VerbForms, VerbMemory>> RecordBook::verbMemories()
{
    if (!isOn())
        return std::nullopt;
    const RunawayCheck check{*this};
    QHash<VerbForms, VerbMemory> memories;
    sqlite::Statement all(db, "SELECT present, past, participle, stability, difficulty, last_review, due, "
                              "reviews, lapses FROM memories");
    while (all.next())
        memories.insert({all.text(0), all.text(1), all.text(2)},
                        {all.real(3), all.real(4), QDate::fromString(all.text(5), Qt::ISODate),
                         QDate::fromString(all.text(6), Qt::ISODate), int(all.integer(7)), int(all.integer(8))});
    if (!all.ok())
        return std::nullopt;
    return memories;
}

std::optional<RecordBook::LatestAnswer> RecordBook::latestAnswerOf(const VerbForms &verb)
{
    if (!isOn())
        return std::nullopt;
    const RunawayCheck check{*this};
    sqlite::Statement latest(db, "SELECT l.lesson, l.content, a.gloss FROM latest l JOIN answers a ON a.id = l.answer "
                                 "WHERE l.present = ?1 AND l.past = ?2 AND l.participle = ?3 "
                                 "ORDER BY l.answer DESC LIMIT 1");
    if (!latest.bind({verb.present, verb.past, verb.participle}).next())
        return std::nullopt;
    return LatestAnswer{{int(latest.integer(0)), latest.text(1)}, latest.text(2)};
}

bool RecordBook::reset()
{
    if (!isOn() || !stillTheFile())
        return false;
    const WithoutStepBound unbounded(db);
    if (!db.exec("BEGIN; DELETE FROM memories; DELETE FROM latest; DELETE FROM answers; DELETE FROM runs; COMMIT;")) {
        db.exec("ROLLBACK");
        return false;
    }
    // Deleted rows leave free pages behind (165 MB after a million answers):
    // VACUUM gives them back, and the checkpoint shrinks the file itself now
    // rather than at the next checkpoint. The records are empty either way.
    if (!db.exec("VACUUM") || !db.exec("PRAGMA wal_checkpoint(TRUNCATE)"))
        warn(QStringLiteral("the emptied records file could not be made smaller"));
    return true;
}

bool RecordBook::forEachAnswer(const std::function<bool(const AnswerRow &)> &take)
{
    if (!isOn())
        return false;
    // The export reads every answer: a long query, and not the UI's.
    const WithoutStepBound unbounded(db);
    sqlite::Statement all(db, "SELECT a.lesson, r.missed_only, a.answered, a.present, a.past, a.participle, "
                              "a.typed_present, a.typed_past, a.typed_participle, a.correct, a.content, a.gloss "
                              "FROM answers a JOIN runs r ON r.id = a.run ORDER BY a.id");
    if (!all.isValid())
        return false;
    while (all.next()) {
        const AnswerRow row{int(all.integer(0)), runKindOf(all.integer(1)),
                            all.text(2), {all.text(3), all.text(4), all.text(5)},
                            {all.text(6), all.text(7), all.text(8)}, all.integer(9) != 0,
                            all.text(10), all.text(11)};
        if (!take(row))
            return true;
    }
    return all.ok();
}

// The answers table has no index by day or lesson (and adding one would be a
// new schema): these two read every answer, as the export does, so they run
// without the step bound that keeps the menu's queries short.
QMap<QDate, int> RecordBook::answersPerDay(QDate first, QDate last)
{
    QMap<QDate, int> days;
    if (!isOn() || !first.isValid() || !last.isValid())
        return days;
    const WithoutStepBound unbounded(db);
    // The answer's time carries the offset it was written with, so its first
    // ten characters are the learner's day then.
    sqlite::Statement perDay(db, "SELECT substr(answered, 1, 10) AS day, count(*) FROM answers "
                                 "WHERE day BETWEEN ?1 AND ?2 GROUP BY day");
    perDay.bind({first.toString(Qt::ISODate), last.toString(Qt::ISODate)});
    while (perDay.next()) {
        const QDate day = QDate::fromString(perDay.text(0), Qt::ISODate);
        if (day.isValid())
            days.insert(day, int(perDay.integer(1)));
    }
    return days;
}

QList<LessonRun> RecordBook::wholeLessonRuns(int lesson, const QString &content)
{
    QList<LessonRun> runs;
    if (!isOn())
        return runs;
    const RunawayCheck check{*this};
    sqlite::Statement finished(db, "SELECT ended, score FROM runs WHERE lesson = ?1 AND content = ?2 "
                                   "AND missed_only = 0 AND score IS NOT NULL ORDER BY id");
    finished.bind({lesson, content});
    while (finished.next())
        runs.append({finished.isNull(0) ? QString() : finished.text(0), int(finished.integer(1))});
    return runs;
}

QList<LessonAnswer> RecordBook::lessonAnswers(int lesson, const QString &content)
{
    QList<LessonAnswer> answers;
    if (!isOn())
        return answers;
    const WithoutStepBound unbounded(db);
    sqlite::Statement all(db, "SELECT present, past, participle, correct, answered FROM answers "
                              "WHERE lesson = ?1 AND content = ?2 ORDER BY id");
    all.bind({lesson, content});
    while (all.next())
        answers.append({{all.text(0), all.text(1), all.text(2)}, all.integer(3) != 0, all.text(4)});
    return answers;
}

std::optional<int> RecordBook::lastTestedLesson()
{
    if (!isOn())
        return std::nullopt;
    const RunawayCheck check{*this};
    const QVariant lesson = db.value("SELECT lesson FROM runs WHERE lesson BETWEEN 1 AND 6 ORDER BY id DESC LIMIT 1");
    if (!lesson.isValid() || lesson.isNull())
        return std::nullopt;
    return lesson.toInt();
}
