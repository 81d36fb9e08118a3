// How soon the test window answers a marked answer, with the records on and
// off: from the click on OK to the first frame of the cue handed to the
// sound device, over 200 answers each (the two interleaved). With the records
// on, every answer is also written to them, after its cue has started.
//   build/bench/bench_test_latency [CUE.mp3]
//   SDL_AUDIODRIVER=pulseaudio PULSE_SERVER=unix:/path/native build/bench/bench_test_latency

#include "audio/testing.h"
#include "audio/vbmp3.h"
#include "bench/support.h"
#include "core/shared_state.h"
#include "lesson/lesson_file.h"
#include "records/records.h"
#include "windows/application.h"
#include "windows/message_box.h"
#include "windows/ttest_window.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <thread>
#include <vector>

namespace {

using bench::fail;
using bench::nowNs;
using bench::report;

struct Figures {
    std::vector<double> handledMs;
    std::vector<double> firstFrameMs;
};

// One answer, right or wrong, marked by a click on OK; the one-verb run then
// ends, and the restart begins the next.
bool markOnce(TTest &window, bool right, Figures &figures)
{
    window.findChild<QLineEdit *>(QStringLiteral("Text1"))->setText(QStringLiteral("go"));
    window.findChild<QLineEdit *>(QStringLiteral("Text2"))->setText(right ? QStringLiteral("went") : QStringLiteral("goed"));
    window.findChild<QLineEdit *>(QStringLiteral("Text3"))->setText(QStringLiteral("gone"));
    auto *ok = window.findChild<QPushButton *>(QStringLiteral("Command1"));
    const std::int64_t start = nowNs();
    ok->click();
    figures.handledMs.push_back(double(nowNs() - start) / 1e6);
    if (window.state() != TTest::State::Finished)
        return fail("the answer was not marked (no cue file?)");
    if (audio::testing::hasDevice()) {
        const std::int64_t deadline = start + 2'000'000'000;
        while (audio::testing::firstFrameTime() < start && nowNs() < deadline)
            std::this_thread::yield();
        const std::int64_t first = audio::testing::firstFrameTime();
        if (first < start)
            return fail("the cue never reached the device");
        figures.firstFrameMs.push_back(double(first - start) / 1e6);
    }
    window.findChild<QPushButton *>(QStringLiteral("Command5"))->click();
    QApplication::processEvents();
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never a learner's real records: a data folder of its own.
    QTemporaryDir dataHome;
    qputenv("XDG_DATA_HOME", dataHome.path().toLocal8Bit());
    QApplication app(argc, argv);
    setUpApplication(app);
    setMessageHandler([](QWidget *, const QString &) {});
    const QString cueFile = argc > 1 ? QString::fromLocal8Bit(argv[1])
                                     : QStringLiteral(FUKISOKU_SOURCE_DIR "/tests/fixtures/tone-44k-mono.mp3");
    QTemporaryDir folder;
    if (!folder.isValid() || !bench::prepareOneVerbProgramFolder(folder.path(), cueFile, {QStringLiteral("OK.mp3"), QStringLiteral("no.mp3")}))
        return 1;
    RecordBook book(RecordBook::defaultPath());
    if (!book.isOn())
        return fail("the records are off"), 1;

    const std::int64_t initStart = nowNs();
    vbmp3_init();
    std::printf("driver: %s, device: %s, cue: %s\n",
                SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "none",
                audio::testing::hasDevice() ? "open" : "none", qPrintable(cueFile));
    while (audio::testing::hasDevice() && audio::testing::deviceRequests() < 3
           && nowNs() < initStart + 5'000'000'000)
        std::this_thread::yield();

    // Recorded as the menu would hand lesson 1 to the test.
    TTest recorded(&book, wholeLesson(LessonFile, readLessonFile(lessonPath(LessonFile)).verbs));
    TTest unrecorded;
    recorded.show();
    unrecorded.show();
    QApplication::processEvents();

    std::mt19937 random(7);
    std::uniform_int_distribution<int> pauseUs(0, 20000);
    Figures on, off;
    for (int i = 0; i < 200; ++i) {
        for (auto [window, figures] : {std::pair{&recorded, &on}, std::pair{&unrecorded, &off}}) {
            std::this_thread::sleep_for(std::chrono::microseconds(pauseUs(random)));
            if (!markOnce(*window, i % 3 != 0, *figures))
                return 1;
        }
    }
    report("records on: click handled (cue, record, score)", on.handledMs);
    report("records off: click handled (cue, score)", off.handledMs);
    if (on.firstFrameMs.empty()) {
        std::printf("no sound device: nothing is handed to a device\n");
    } else {
        report("records on: click to first cue frame handed", on.firstFrameMs);
        report("records off: click to first cue frame handed", off.firstFrameMs);
    }
    std::printf("answers recorded: %lld\n", static_cast<long long>(book.allAnswers().size()));
    vbmp3_free();
    return 0;
}
