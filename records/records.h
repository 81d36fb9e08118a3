#pragma once

#include "lesson/lesson_file.h"
#include "records/sqlite.h"
#include "schedule/verb_memory.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QHashFunctions>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>

#include <compare>
#include <functional>
#include <optional>

// The learner's records: every marked test answer and every test run, kept
// in one SQLite database in the user's data folder. The records never make a
// drill fail: when the database cannot be opened the book is off, the menu
// says so in one line, and every call below does nothing.

// The three forms of a verb, as stored in a lesson or as typed.
struct VerbForms {
    QString present;
    QString past;
    QString participle;
    auto operator<=>(const VerbForms &) const = default;
};

inline size_t qHash(const VerbForms &verb, size_t seed = 0) noexcept
{
    return qHashMulti(seed, verb.present, verb.past, verb.participle);
}

VerbForms formsOf(const Verb &verb);

// Whether a test asks the whole lesson, only the verbs missed last time, or
// today's review (verbs of any lesson, due again).
enum class RunKind { WholeLesson = 0, MissedVerbs = 1, Review = 2 };

// The lesson a verb was asked from, as its records know it: a review's answer
// is also the verb's latest answer in that lesson.
struct VerbOrigin {
    int lesson = 0;
    QString content;  // lessonDigest() of that lesson's verbs then
    bool operator==(const VerbOrigin &) const = default;
};

// What the menu shows of one lesson's current content.
struct LessonSummary {
    int verbsTested = 0;         // verbs answered at least once
    int wholeRuns = 0;           // whole-lesson runs finished with a score
    std::optional<int> best;     // best score of those runs
    std::optional<int> last;     // score of the latest of them
    int toRedrill = 0;           // verbs whose latest answer was wrong
    bool operator==(const LessonSummary &) const = default;
};

// One recorded answer, as the lesson tool exports it.
struct AnswerRow {
    int lesson = 0;      // the verb's lesson (for a review's answer, the lesson it came from)
    RunKind kind = RunKind::WholeLesson;
    QString answeredAt;  // local time, ISO 8601 with its offset
    VerbForms stored;
    VerbForms typed;
    bool correct = false;
    QString content;     // lessonDigest() of that lesson then
    QString gloss;       // the meaning shown; empty for answers kept before it was recorded
};

// One finished whole-lesson run, as the progress window draws it.
struct LessonRun {
    QString endedAt;  // local time, ISO 8601 with its offset
    int score = 0;
    bool operator==(const LessonRun &) const = default;
};

// One recorded answer of a lesson: the verb asked and whether it was right.
struct LessonAnswer {
    VerbForms stored;
    bool correct = false;
    QString answeredAt;  // local time, ISO 8601 with its offset
    bool operator==(const LessonAnswer &) const = default;
};

// ---- pure rules -----------------------------------------------------------

// A digest of a lesson's verbs (every column, in lesson order): a lesson whose
// verbs change starts a record of its own.
QString lessonDigest(const QList<Verb> &verbs);

// "最高 82点・苦手 3", "苦手 3" before any whole-lesson run has a score, or
// nothing for a lesson never tested.
QString summaryText(const LessonSummary &summary);

// The caption of the menu's check box: "間違えた動詞だけ（3語）".
QString missedOnlyCaption(int count);

// The verbs of `lesson` that are in `missed`, in lesson order.
QList<Verb> onlyMissed(const QList<Verb> &lesson, const QList<VerbForms> &missed);

// "あなたの答え： goed  went  gone"; an empty box shows as "（空欄）".
QString typedAnswerText(const VerbForms &typed);

// Local time as ISO 8601 with its offset from UTC: 2026-12-13T15:04:05+09:00.
QString isoLocalTime(const QDateTime &time);

// The learner's local day an answer was written on: the date part of its
// stored time (isoLocalTime's, with the offset it was written with), so an
// answer at 00:10 in Japan belongs to that day wherever the computer is now.
// Invalid when the time does not read. The schedule and the memories the
// records keep both take an answer's day from here.
QDate answerDay(QStringView answeredAt);

// The time now, for the records' times and the review's "today": the
// system clock, or FUKISOKU_TEST_NOW ("2026-12-20T10:00:00", local time)
// when a test sets it, so that tests can live through days in seconds.
QDateTime recordsNow();

// The name of the environment variable recordsNow() reads.
inline constexpr char kTestNowVariable[] = "FUKISOKU_TEST_NOW";

// One CSV field: quoted when it holds a comma, quote or line break; a cell
// that a spreadsheet would run as a formula (= + - @, tab, CR) gets a leading
// apostrophe first.
QString csvField(const QString &text);

// ---- the database -----------------------------------------------------------

class RecordBook
{
public:
    // The schema this program writes. A database of a newer version is left
    // untouched and the book stays off.
    static constexpr int kSchemaVersion = 2;
    // How long a write waits for another copy of the program.
    static constexpr int kBusyTimeoutMs = 100;
    // The most steps of SQLite's virtual machine that one query of the menu
    // or the test window may take before the book goes off. Measured (see
    // bench_records): the largest, the lessons with runs, takes about 1,500
    // steps at 10,000 answers and 150,000 at 1,000,000, so this bound is
    // reached only past six million answers; a query running away stops
    // within about a tenth of a second. The export and the reset are not
    // bounded.
    static constexpr int kQueryStepBound = 1'000'000;

    // records.sqlite3 in the user's data folder.
    static QString defaultPath();

    // Opens the database at `path`, creating it (and its folder) when
    // missing. When that fails the book is off; offReason() says why.
    explicit RecordBook(const QString &path);
    RecordBook(const RecordBook &) = delete;
    RecordBook &operator=(const RecordBook &) = delete;

    bool isOn() const { return db.isOpen(); }
    QString offReason() const { return reason; }
    QString path() const { return file; }

    // The lessons with at least one run, whatever their content: any other
    // lesson's summary is empty, without its file being read.
    QSet<int> lessonsWithRuns();
    LessonSummary summary(int lesson, const QString &content);
    // The verbs of a lesson's content whose latest answer was wrong.
    QList<VerbForms> missedVerbs(int lesson, const QString &content);

    // A run begins: its id, or 0 when it could not be written (the answers
    // of such a run are not recorded).
    qint64 startRun(int lesson, const QString &content, RunKind kind);
    // One marked answer, in a transaction of its own, with the meaning the
    // test showed. It is the verb's latest answer in the run's lesson, or in
    // `origin` when given (a review's verbs come from many lessons). False
    // when it was not saved (a line on standard error says why).
    bool recordAnswer(qint64 run, const VerbForms &stored, const VerbForms &typed, bool correct,
                      const QString &gloss = {}, const std::optional<VerbOrigin> &origin = {});
    // The run has ended with a score.
    bool finishRun(qint64 run, int questions, int correct, int score);

    // Every answer, oldest first (for the lesson tool's export).
    QList<AnswerRow> allAnswers();
    // Every verb's memory after all its answers, as the records keep it
    // answer by answer: the same as scheduleVerbs() over every answer, read
    // in a row a verb. Nothing when the records are off or the read failed.
    std::optional<QHash<VerbForms, VerbMemory>> verbMemories();
    // Where a verb was last answered, and the meaning shown then (empty for
    // an answer kept before meanings were); nothing for a verb never answered.
    struct LatestAnswer {
        VerbOrigin origin;
        QString gloss;
    };
    std::optional<LatestAnswer> latestAnswerOf(const VerbForms &verb);
    // Empties the records; the file stays, made small again.
    bool reset();

    // The most virtual-machine steps any one query has taken so far (for
    // the benchmark that measures them against kQueryStepBound).
    qint64 mostQuerySteps() const { return db.mostSteps(); }

private:
    // Turns the book off, at the end of the method that holds it, when one
    // of that method's queries ran past kQueryStepBound.
    struct RunawayCheck {
        RecordBook &book;
        ~RunawayCheck();
    };

    bool prepareSchema();
    // `steps`, the memories of the answers there are, and the current
    // version, in one transaction. False, and the book off, when that failed
    // and no other copy has done it meanwhile.
    bool bringUp(const QByteArray &steps);
    // False, and the book off, when the records file was deleted or another
    // put in its place since it was opened: nothing is written to either.
    bool stillTheFile();
    void turnOff(const QString &why);
    void warn(const QString &what);

    QString file;
    QString reason;
    sqlite::Connection db;

public:
    // For the progress window, read only. How many answers were given on
    // each local day from `first` to `last` (days without any left out).
    QMap<QDate, int> answersPerDay(QDate first, QDate last);
    // The whole-lesson runs of a lesson's content that ended with a score,
    // oldest first.
    QList<LessonRun> wholeLessonRuns(int lesson, const QString &content);
    // Every answer to a lesson's content, oldest first.
    QList<LessonAnswer> lessonAnswers(int lesson, const QString &content);
    // The lesson (1 to 6) of the latest run; none before the first.
    std::optional<int> lastTestedLesson();

    // Every answer, oldest first, handed to `take` as it is read, so that an
    // export of any size holds one row at a time; `take` returns false to
    // stop. False when reading them failed (not when `take` stopped).
    bool forEachAnswer(const std::function<bool(const AnswerRow &)> &take);
};
