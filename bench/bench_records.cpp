// The learner's records: how long recording one test answer takes (each in
// a transaction of its own), in a database that already holds 10,000 (or
// FILLED), and the most virtual-machine steps one query of the menu or the
// test window takes, against the bound that turns the records off; and the
// menu's start with today's review (each verb's memory, kept by the records)
// against an empty book, and against scheduling every answer again.
//   build/bench/bench_records [ANSWERS [FILLED]]
// With --fill it writes a records file for the start-up benchmark instead:
//   build/bench/bench_records --fill FILE ANSWERS PROGRAM_FOLDER
// (answers spread over the six lessons of PROGRAM_FOLDER as they are now, so
// that the menu finds a record for each).

#include "bench/support.h"
#include "core/application_identity.h"
#include "core/shared_state.h"
#include "lesson/lesson_file.h"
#include "lesson/lessons.h"
#include "records/records.h"
#include "schedule/schedule.h"

#include "windows/application.h"
#include "windows/menu_window.h"

#include <QApplication>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <vector>

namespace {

using bench::nowMs;
using bench::report;

// `answers` answers in runs of 20 over the lessons of the program folder,
// every fifth one wrong. Returns false when the records cannot be written.
bool fill(RecordBook &book, int answers)
{
    QList<QList<Verb>> lessons;
    for (int n = 1; n <= lessonCount; ++n)
        lessons.append(readLessonFile(lessonPath(lessonFileName(n))).verbs);
    for (int written = 0; written < answers;) {
        const int lesson = written / 20 % 6;
        const QList<Verb> &verbs = lessons[lesson];
        if (verbs.isEmpty())
            return false;
        const qint64 run = book.startRun(lesson + 1, lessonDigest(verbs), RunKind::WholeLesson);
        int correct = 0;
        for (int i = 0; i < 20 && written < answers; ++i, ++written) {
            const VerbForms stored = formsOf(verbs[i % verbs.size()]);
            const bool right = written % 5 != 0;
            correct += right;
            if (!book.recordAnswer(run, stored, right ? stored : VerbForms{stored.present, QString(), QString()}, right))
                return false;
        }
        book.finishRun(run, 20, correct, correct * 100 / 20);
    }
    return true;
}

// The menu built and painted once, with `records` (null: a program without them).
double menuMs(RecordBook *records)
{
    const double start = nowMs();
    FileDlg1 menu(records);
    menu.grab();
    return nowMs() - start;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    setUpApplication(app);
    if (argc == 5 && QByteArray(argv[1]) == "--fill") {
        setProgramFolder(QString::fromLocal8Bit(argv[4]));
        RecordBook book(QString::fromLocal8Bit(argv[2]));
        return book.isOn() && fill(book, QByteArray(argv[3]).toInt()) ? 0 : 1;
    }

    // Never a learner's real records: a data folder of its own.
    QTemporaryDir dataHome;
    qputenv("XDG_DATA_HOME", dataHome.path().toLocal8Bit());
    const int answers = argc > 1 ? QByteArray(argv[1]).toInt() : 2000;
    const int filled = argc > 2 ? QByteArray(argv[2]).toInt() : 10000;
    // The built lessons: this program sits in bench/ of the build folder.
    setProgramFolder(QCoreApplication::applicationDirPath() + QStringLiteral("/.."));
    RecordBook book(RecordBook::defaultPath());
    if (!book.isOn())
        return 1;
    const double fillStart = nowMs();
    if (!fill(book, filled)) {
        std::fprintf(stderr, "cannot fill the records (are the lessons built in Data/ of the build folder?)\n");
        return 1;
    }
    std::printf("%d answers written in %.0f ms\n", filled, nowMs() - fillStart);

    const VerbForms go{QStringLiteral("go"), QStringLiteral("went"), QStringLiteral("gone")};
    const qint64 run = book.startRun(1, QStringLiteral("bench"), RunKind::WholeLesson);
    std::vector<double> recordMs;
    for (int i = 0; i < answers; ++i) {
        const double start = nowMs();
        book.recordAnswer(run, go, {QStringLiteral("goed"), QStringLiteral("went"), QString::number(i)}, false);
        recordMs.push_back(nowMs() - start);
    }
    report("record one answer (the records filled)", recordMs);

    std::vector<double> summaryMs;
    for (int i = 0; i < 200; ++i) {
        const double start = nowMs();
        for (int lesson = 1; lesson <= lessonCount; ++lesson)
            book.summary(lesson, lessonDigest(readLessonFile(lessonPath(lessonFileName(lesson))).verbs));
        summaryMs.push_back(nowMs() - start);
    }
    report("the menu's six records (files read, digests)", summaryMs);
    book.lessonsWithRuns();
    std::printf("most steps of one query: %lld (the bound: %d)\n",
                static_cast<long long>(book.mostQuerySteps()), RecordBook::kQueryStepBound);

    // The whole menu, built and painted, with these records, with an empty
    // record book, and without records at all; interleaved.
    QTemporaryDir emptyHome;
    RecordBook empty(emptyHome.filePath(QStringLiteral("records.sqlite3")));
    std::vector<double> fullMs, emptyMs, noneMs;
    for (int i = 0; i < 100; ++i) {
        fullMs.push_back(menuMs(&book));
        emptyMs.push_back(menuMs(&empty));
        noneMs.push_back(menuMs(nullptr));
    }
    // The menu's review at its start: each verb's memory read from the
    // records, and the label's count (goal: within 2 ms of an empty record
    // book).
    std::vector<double> reviewMs, emptyReviewMs;
    for (int i = 0; i < 100; ++i) {
        for (auto [records, times] : {std::pair{&book, &reviewMs}, std::pair{&empty, &emptyReviewMs}}) {
            const double start = nowMs();
            const ReviewOutlook outlook = reviewOutlook(records->verbMemories().value_or(QHash<VerbKey, VerbMemory>()),
                                                        recordsNow().date());
            times->push_back(nowMs() - start);
            if (outlook.dueCount < 0)
                return 1;
        }
    }
    const qint64 reviewSteps = book.mostQuerySteps();
    // What it replaces: every answer read and scheduled again.
    std::vector<double> everyAnswerMs;
    for (int i = 0; i < 50; ++i) {
        const double start = nowMs();
        scheduleVerbs(reviewAnswersOf(book.allAnswers()));
        everyAnswerMs.push_back(nowMs() - start);
    }
    const std::optional<QHash<VerbKey, VerbMemory>> memories = book.verbMemories();
    if (!memories || *memories != scheduleVerbs(reviewAnswersOf(book.allAnswers()))) {
        std::fprintf(stderr, "the memories kept differ from the schedule of every answer\n");
        return 1;
    }
    std::printf("(%lld verbs scheduled)\n", static_cast<long long>(memories->size()));
    report("today's review at the menu's start, the records filled", reviewMs);
    report("today's review at the menu's start, no answers", emptyReviewMs);
    report("  every answer read and scheduled instead (before the memories were kept)", everyAnswerMs);
    std::printf("most steps of one query with the review: %lld\n", static_cast<long long>(reviewSteps));
    report("menu built and painted, the records filled", fullMs);
    report("menu built and painted, no answers", emptyMs);
    report("menu built and painted, no records", noneMs);
    return 0;
}
