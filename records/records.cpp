#include "records/records.h"

#include "core/application_identity.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

#include <cstdio>
#include <cstdlib>

namespace {

const char *const kSchema = R"(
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
    const QString redrill = QStringLiteral("復習 %1").arg(summary.toRedrill);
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
    // Only a file that holds nothing yet may be given a schema: anything
    // else that does not read as our records is left as it is.
    const bool empty = QFileInfo(path).size() == 0;
    if (!db.open(path, kBusyTimeoutMs)) {
        turnOff(db.lastError());
        return;
    }
    prepareSchema(empty);
}

bool RecordBook::prepareSchema(bool empty)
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
    if (version.toInt() == 0 && !empty) {
        turnOff(QStringLiteral("the file does not hold this program's records"));
        return false;
    }
    // WAL with NORMAL syncing keeps every committed answer through a killed
    // process, and lets two copies of the program record at once.
    if (!db.exec("PRAGMA journal_mode=WAL") || !db.exec("PRAGMA synchronous=NORMAL")) {
        turnOff(db.lastError());
        return false;
    }
    if (version.toInt() == 0 && !db.exec(kSchema)) {
        const QString why = db.lastError();
        db.exec("ROLLBACK");
        // Another copy may have made the schema at the same moment.
        if (db.value("PRAGMA user_version").toInt() != kSchemaVersion) {
            turnOff(why);
            return false;
        }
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
    std::fprintf(stderr, "fukisoku: records: %s: %s\n", qPrintable(what), qPrintable(db.lastError()));
}

QSet<int> RecordBook::lessonsWithRuns()
{
    QSet<int> lessons;
    if (!isOn())
        return lessons;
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
    sqlite::Statement latest(db, "SELECT present, past, participle FROM latest "
                                 "WHERE lesson = ?1 AND content = ?2 AND correct = 0 ORDER BY answer");
    latest.bind({lesson, content});
    while (latest.next())
        missed.append({latest.text(0), latest.text(1), latest.text(2)});
    return missed;
}

qint64 RecordBook::startRun(int lesson, const QString &content, RunKind kind)
{
    if (!isOn())
        return 0;
    sqlite::Statement insert(db, "INSERT INTO runs(lesson, content, missed_only, started) VALUES(?1, ?2, ?3, ?4)");
    if (!insert.bind({lesson, content, int(kind), isoLocalTime(QDateTime::currentDateTime())}).run()) {
        warn(QStringLiteral("a test run was not saved"));
        return 0;
    }
    return db.lastInsertId();
}

bool RecordBook::recordAnswer(qint64 run, const VerbForms &stored, const VerbForms &typed, bool correct)
{
    if (!isOn() || run == 0)
        return false;
    // One statement in autocommit: one transaction per answer.
    sqlite::Statement insert(db, "INSERT INTO answers(run, lesson, content, present, past, participle, "
                                 "typed_present, typed_past, typed_participle, correct, answered) "
                                 "SELECT id, lesson, content, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9 FROM runs WHERE id = ?1");
    insert.bind({run, stored.present, stored.past, stored.participle, typed.present, typed.past,
                 typed.participle, int(correct), isoLocalTime(QDateTime::currentDateTime())});
    if (!insert.run()) {
        warn(db.lastWasBusy() ? QStringLiteral("an answer was dropped: the records are busy")
                              : QStringLiteral("an answer was not saved"));
        return false;
    }
    return db.changes() == 1;
}

bool RecordBook::finishRun(qint64 run, int questions, int correct, int score)
{
    if (!isOn() || run == 0)
        return false;
    sqlite::Statement update(db, "UPDATE runs SET ended = ?2, questions = ?3, correct = ?4, score = ?5 WHERE id = ?1");
    if (!update.bind({run, isoLocalTime(QDateTime::currentDateTime()), questions, correct, score}).run()) {
        warn(QStringLiteral("a score was not saved"));
        return false;
    }
    return true;
}

QList<AnswerRow> RecordBook::allAnswers()
{
    QList<AnswerRow> rows;
    if (!isOn())
        return rows;
    sqlite::Statement all(db, "SELECT a.lesson, r.missed_only, a.answered, a.present, a.past, a.participle, "
                              "a.typed_present, a.typed_past, a.typed_participle, a.correct "
                              "FROM answers a JOIN runs r ON r.id = a.run ORDER BY a.id");
    while (all.next())
        rows.append({int(all.integer(0)), all.integer(1) ? RunKind::MissedVerbs : RunKind::WholeLesson,
                     all.text(2), {all.text(3), all.text(4), all.text(5)},
                     {all.text(6), all.text(7), all.text(8)}, all.integer(9) != 0});
    return rows;
}

bool RecordBook::reset()
{
    if (isOn() && db.exec("BEGIN; DELETE FROM latest; DELETE FROM answers; DELETE FROM runs; COMMIT;"))
        return true;
    db.exec("ROLLBACK");
    return false;
}

bool RecordBook::forEachAnswer(const std::function<bool(const AnswerRow &)> &take)
{
    if (!isOn())
        return false;
    sqlite::Statement all(db, "SELECT a.lesson, r.missed_only, a.answered, a.present, a.past, a.participle, "
                              "a.typed_present, a.typed_past, a.typed_participle, a.correct "
                              "FROM answers a JOIN runs r ON r.id = a.run ORDER BY a.id");
    if (!all.isValid())
        return false;
    while (all.next()) {
        const AnswerRow row{int(all.integer(0)), all.integer(1) ? RunKind::MissedVerbs : RunKind::WholeLesson,
                            all.text(2), {all.text(3), all.text(4), all.text(5)},
                            {all.text(6), all.text(7), all.text(8)}, all.integer(9) != 0};
        if (!take(row))
            return true;
    }
    return all.ok();
}
