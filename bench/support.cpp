/*
 * Clock, reporting and set-up helpers shared by the benchmarks. nowNs and nowMs read the steady
 * clock, and report sorts the samples to print their median, 95th percentile and extremes.
 * prepareOneVerbProgramFolder points the shared program state at a folder, writes the one-verb
 * lesson fv1 there, gives each cue name a copy of the same sound file, and then loads the lesson.
 */
#include "bench/support.h"

#include "audio/sound.h"
#include "core/shared_state.h"
#include "lesson/lesson_file.h"
#include "lesson/lesson_writer.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace bench {

std::int64_t nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

double nowMs()
{
    return double(nowNs()) / 1e6;
}

void report(const char *what, std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    // Rounded nearest rank: with 200 samples, p95 takes index 0.95 * 199 + 0.5 = 189.55, which
    // truncates to 189.
    const auto at = [&](double q) { return ms[size_t(q * double(ms.size() - 1) + 0.5)]; };
    std::printf("%-48s n=%zu  median %.3f ms  p95 %.3f ms  min %.3f  max %.3f\n", what, ms.size(),
                at(0.5), at(0.95), ms.front(), ms.back());
}

// Returning false lets a bool function end with `return fail(...)`.
bool fail(const char *message)
{
    std::fprintf(stderr, "%s\n", message);
    return false;
}

bool prepareOneVerbProgramFolder(const QString &folder, const QString &cueFile, const QStringList &cues)
{
    setProgramFolder(folder);
    StartUp();
    const WrittenLesson lesson = writeLesson(QStringLiteral("go\nwent\ngone\n行く\n"), QStringLiteral("bench"));
    QDir().mkpath(folder + QStringLiteral("/Data"));
    QFile lessonFile(folder + QStringLiteral("/Data/fv1.dat"));
    if (!lesson.error.isEmpty() || !lessonFile.open(QIODevice::WriteOnly))
        return fail("cannot write the lesson");
    lessonFile.write(lesson.bytes);
    lessonFile.close();
    QDir().mkpath(SoundDir);
    // QFile::copy does not overwrite an existing file, so a cue already in the folder counts as a
    // failure.
    for (const QString &cue : cues)
        if (!QFile::copy(cueFile, SoundDir + soundFileName(cue)))
            return fail("cannot copy the cue file");
    LessonFile = QStringLiteral("fv1");
    LessonTitle = QStringLiteral("Ｌｅｓｓｏｎ １");
    const ParsedLesson loaded = LoadLesson();
    // Only a Complete load succeeds; any other outcome prints its message and gives false.
    return loaded.outcome == ParsedLesson::Complete || fail("the lesson does not load");
}

} // namespace bench
