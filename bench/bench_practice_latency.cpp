// How soon the practice window answers a correct form: from the key event
// that completes the past form in Text2 to the first frame of the OK cue
// handed to the sound device, over 200 keystrokes. Runs on whatever driver
// SDL picks; for example
//   build/bench/bench_practice_latency
//   SDL_AUDIODRIVER=pulseaudio PULSE_SERVER=unix:/path/native build/bench/bench_practice_latency
// Argument: [cue file], the test tone of a cue's usual format by default.

#include "audio/sound.h"
#include "audio/testing.h"
#include "audio/vbmp3.h"
#include "core/shared_state.h"
#include "lesson/lesson_file.h"
#include "lesson/lesson_writer.h"
#include "windows/application.h"
#include "windows/study_window.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <thread>
#include <vector>

namespace {

std::int64_t nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void report(const char *what, std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    const auto at = [&](double q) { return ms[size_t(q * double(ms.size() - 1) + 0.5)]; };
    std::printf("%-44s n=%zu  median %.3f ms  p95 %.3f ms  min %.3f  max %.3f\n", what, ms.size(),
                at(0.5), at(0.95), ms.front(), ms.back());
}

// One key as the keyboard delivers it: press, then release.
void typeKey(QWidget *box, QChar c)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(box, &press);
    QApplication::sendEvent(box, &release);
}

bool fail(const char *message)
{
    std::fprintf(stderr, "%s\n", message);
    return false;
}

// A program folder of its own: a one-verb lesson and the OK cue.
bool prepareProgramFolder(const QString &folder, const QString &cueFile)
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
    if (!QFile::copy(cueFile, SoundDir + soundFileName(QStringLiteral("OK.mp3"))))
        return fail("cannot copy the cue file");
    LessonFile = QStringLiteral("fv1");
    LessonTitle = QStringLiteral("Ｌｅｓｓｏｎ １");
    return LoadLesson().outcome == ParsedLesson::Complete || fail("the lesson does not load");
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    setUpApplication(app);
    const QString cueFile = argc > 1 ? QString::fromLocal8Bit(argv[1])
                                     : QStringLiteral(FUKISOKU_SOURCE_DIR "/tests/fixtures/tone-44k-mono.mp3");
    QTemporaryDir folder;
    if (!folder.isValid() || !prepareProgramFolder(folder.path(), cueFile))
        return 1;

    // The program opens the device at the menu, long before the first cue,
    // and a sound server may take its time before it first asks for audio.
    const std::int64_t initStart = nowNs();
    vbmp3_init();
    std::printf("driver: %s, device: %s, cue: %s\n",
                SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "none",
                audio::testing::hasDevice() ? "open" : "none", qPrintable(cueFile));
    while (audio::testing::hasDevice() && audio::testing::deviceRequests() < 3
           && nowNs() < initStart + 5'000'000'000)
        std::this_thread::yield();

    TStudy window;
    window.show();
    QApplication::processEvents();
    auto *box = window.findChild<QLineEdit *>(QStringLiteral("Text2"));
    const QString form = WordTable(Past, 1);

    // Answers come at random moments against the device's rhythm.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> pauseUs(0, 20000);
    std::vector<double> handledMs;
    std::vector<double> firstFrameMs;
    for (int i = 0; i < 200; ++i) {
        for (qsizetype k = 0; k + 1 < form.size(); ++k)
            typeKey(box, form[k]);
        std::this_thread::sleep_for(std::chrono::microseconds(pauseUs(random)));

        const std::int64_t start = nowNs();
        typeKey(box, form.back());
        handledMs.push_back(double(nowNs() - start) / 1e6);
        if (!box->text().isEmpty()) {
            std::fprintf(stderr, "keystroke %d: the cue did not start (no match or no cue file)\n", i);
            return 1;
        }
        if (!audio::testing::hasDevice())
            continue;
        const std::int64_t deadline = start + 2'000'000'000;
        while (audio::testing::firstFrameTime() < start && nowNs() < deadline)
            std::this_thread::yield();
        const std::int64_t first = audio::testing::firstFrameTime();
        if (first < start) {
            std::fprintf(stderr, "keystroke %d: the cue never reached the device\n", i);
            return 1;
        }
        firstFrameMs.push_back(double(first - start) / 1e6);
        QApplication::processEvents();
    }
    report("key event handled (cue opened and started)", handledMs);
    if (firstFrameMs.empty())
        std::printf("no sound device: nothing is handed to a device\n");
    else
        report("key event to first cue frame handed", firstFrameMs);
    vbmp3_free();
    return 0;
}
