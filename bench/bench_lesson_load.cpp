// Loading speed of the six lessons: prints microseconds per lesson.
// Run from the build folder: bench/bench_lesson_load [PROGRAM_FOLDER]

#include "core/shared_state.h"
#include "lesson/lesson_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1])
                                    : QDir(app.applicationDirPath() + QStringLiteral("/..")).absolutePath();
    setProgramFolder(folder);

    auto loadAll = [] {
        for (int n = 1; n <= 6; ++n) {
            LessonFile = QStringLiteral("fv%1").arg(n);
            if (LoadLesson().outcome != ParsedLesson::Complete)
                qFatal("lesson %d does not load from %s", n, qPrintable(lessonPath()));
        }
    };

    QElapsedTimer timer;
    timer.start();
    loadAll();  // the first load also builds the code page tables
    const double firstMicros = timer.nsecsElapsed() / 1000.0 / 6;

    constexpr int rounds = 200;
    timer.restart();
    for (int i = 0; i < rounds; ++i)
        loadAll();
    const double micros = timer.nsecsElapsed() / 1000.0 / (rounds * 6);

    std::printf("first load (with code page tables): %.0f us per lesson\n", firstMicros);
    std::printf("later loads: %.1f us per lesson (%d rounds of six)\n", micros, rounds);
    return 0;
}
