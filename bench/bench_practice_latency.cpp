// How soon the practice window answers a correct form: from the key event
// that completes the past form in Text2 to the first frame of the OK cue
// handed to the sound device, over 200 keystrokes. Runs on whatever driver
// SDL picks; for example
//   build/bench/bench_practice_latency
//   SDL_AUDIODRIVER=pulseaudio PULSE_SERVER=unix:/path/native build/bench/bench_practice_latency
// Argument: [cue file], the test tone of a cue's usual format by default.

#include "audio/testing.h"
#include "audio/vbmp3.h"
#include "bench/support.h"
#include "core/shared_state.h"
#include "windows/application.h"
#include "windows/study_window.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <thread>
#include <vector>

namespace {

using bench::nowNs;
using bench::report;

// One key as the keyboard delivers it: press, then release.
void typeKey(QWidget *box, QChar c)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(box, &press);
    QApplication::sendEvent(box, &release);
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
    if (!folder.isValid() || !bench::prepareOneVerbProgramFolder(folder.path(), cueFile, {QStringLiteral("OK.mp3")}))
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
