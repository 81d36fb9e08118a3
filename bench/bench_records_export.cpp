// The teacher's export of every answer (`fukisoku-lesson records --csv`):
// how long it takes and how much memory the tool needs at its peak, on a
// records file of many answers.
//   build/bench/bench_records_export [ANSWERS] [TOOL]
// ANSWERS defaults to 1,000,000 and TOOL to the fukisoku-lesson beside the
// benchmark's folder; another TOOL (an older build) compares the two.

#include "bench/support.h"
#include "records/records.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdio>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

extern char **environ;

namespace {

using bench::nowMs;

// `answers` answers in runs of 20, written in one transaction through one
// prepared statement: far faster than the program's one transaction an answer.
bool fill(const QString &path, int answers)
{
    {
        // The schema exactly as the program makes it.
        RecordBook book(path);
        if (!book.isOn())
            return false;
    }
    sqlite3 *db = nullptr;
    if (sqlite3_open(QFile::encodeName(path).constData(), &db) != SQLITE_OK) {
        sqlite3_close(db);
        return false;
    }
    bool ok = sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_stmt *run = nullptr;
    sqlite3_stmt *answer = nullptr;
    ok = ok
         && sqlite3_prepare_v2(db, "INSERT INTO runs(id, lesson, content, missed_only, started, ended, questions, "
                                   "correct, score) VALUES(?1, ?2, 'content', 0, '2026-12-13T15:04:05+09:00', "
                                   "'2026-12-13T15:10:00+09:00', 20, 16, 80)",
                               -1, &run, nullptr) == SQLITE_OK
         && sqlite3_prepare_v2(db, "INSERT INTO answers(run, lesson, content, present, past, participle, "
                                   "typed_present, typed_past, typed_participle, correct, answered) "
                                   "VALUES(?1, ?2, 'content', ?3, ?4, ?5, ?3, ?6, ?5, ?7, "
                                   "'2026-12-13T15:04:05+09:00')",
                               -1, &answer, nullptr) == SQLITE_OK;
    static const char *const verbs[][3] = {{"go", "went", "gone"},     {"see", "saw", "seen"},
                                           {"take", "took", "taken"},  {"write", "wrote", "written"},
                                           {"begin", "began", "begun"}};
    for (int written = 0; ok && written < answers; ++written) {
        const int runId = written / 20 + 1;
        const int lesson = runId % 6 + 1;
        if (written % 20 == 0) {
            sqlite3_bind_int(run, 1, runId);
            sqlite3_bind_int(run, 2, lesson);
            ok = sqlite3_step(run) == SQLITE_DONE && sqlite3_reset(run) == SQLITE_OK;
        }
        const auto &verb = verbs[written % 5];
        const bool right = written % 5 != 0;
        sqlite3_bind_int(answer, 1, runId);
        sqlite3_bind_int(answer, 2, lesson);
        for (int form = 0; form < 3; ++form)
            sqlite3_bind_text(answer, 3 + form, verb[form], -1, SQLITE_STATIC);
        sqlite3_bind_text(answer, 6, right ? verb[1] : "goed", -1, SQLITE_STATIC);
        sqlite3_bind_int(answer, 7, right ? 1 : 0);
        ok = ok && sqlite3_step(answer) == SQLITE_DONE && sqlite3_reset(answer) == SQLITE_OK;
    }
    sqlite3_finalize(run);
    sqlite3_finalize(answer);
    ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int answers = argc > 1 ? QByteArray(argv[1]).toInt() : 1000000;
    const QString tool = argc > 2 ? QString::fromLocal8Bit(argv[2])
                                  : QCoreApplication::applicationDirPath() + QStringLiteral("/../fukisoku-lesson");
    if (answers <= 0 || !QFileInfo(tool).isExecutable())
        return bench::fail("usage: bench_records_export [ANSWERS] [TOOL]");

    QTemporaryDir work;
    if (!work.isValid())
        return bench::fail("no temporary folder");
    const QString dataHome = work.filePath(QStringLiteral("data-home"));
    const QString records = dataHome + QStringLiteral("/fukisoku/records.sqlite3");
    const double fillStart = nowMs();
    if (!fill(records, answers))
        return bench::fail("cannot fill the records");
    std::printf("%d answers written in %.0f ms (%.0f MB of records)\n", answers, nowMs() - fillStart,
                double(QFileInfo(records).size()) / 1e6);

    // The tool as a teacher runs it, in a process of its own, so that its
    // peak resident size is the export's alone.
    const QString csv = work.filePath(QStringLiteral("export.csv"));
    const QByteArray program = QFile::encodeName(tool);
    const QByteArray csvName = QFile::encodeName(csv);
    ::setenv("XDG_DATA_HOME", QFile::encodeName(dataHome).constData(), 1);
    char *arguments[] = {const_cast<char *>(program.constData()), const_cast<char *>("records"),
                         const_cast<char *>("--csv"), const_cast<char *>(csvName.constData()), nullptr};
    const double start = nowMs();
    pid_t child = 0;
    if (::posix_spawn(&child, program.constData(), nullptr, nullptr, arguments, environ) != 0)
        return bench::fail("cannot start the tool");
    int status = 0;
    struct rusage usage {};
    if (::wait4(child, &status, 0, &usage) != child)
        return bench::fail("the tool was lost");
    const double ms = nowMs() - start;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return bench::fail("the export failed");
    std::printf("records --csv of %d answers: %.0f ms, peak memory %.1f MB, %.0f MB of CSV\n", answers, ms,
                double(usage.ru_maxrss) / 1024.0, double(QFileInfo(csv).size()) / 1e6);
    return 0;
}
