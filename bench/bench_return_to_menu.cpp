// Return-to-menu benchmark, run by hand under an X server with a sound server
// (bench/return_to_menu.sh starts both): the time from a click on a drill's
// return button until the menu window is mapped and exposed, over 50 returns
// from each drill. Prints the median and the 95th percentile.
//
//   bench_return_to_menu [RETURNS]
#include "core/shared_state.h"
#include "lesson/lesson_file.h"
#include "windows/application.h"
#include "windows/menu_window.h"
#include "windows/window_switcher.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Runs the event loop until `done` holds; false after 5 s.
template <typename Condition>
bool waitUntil(Condition done)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > 5000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    }
    return true;
}

bool exposed(const QWidget *window)
{
    return window && window->windowHandle() && window->windowHandle()->isExposed();
}

double percentile(std::vector<double> values, double fraction)
{
    std::sort(values.begin(), values.end());
    const auto index = std::size_t(fraction * double(values.size() - 1) + 0.5);
    return values[index];
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    setUpApplication(app);
    const int returns = argc > 1 ? std::max(1, std::atoi(argv[1])) : 50;
    // The program folder of the build, with its lessons and sounds.
    setProgramFolder(QCoreApplication::applicationDirPath() + QStringLiteral("/.."));

    WindowSwitcher switcher;
    switcher.showMenu();
    LessonFile = QStringLiteral("fv1");
    LessonTitle = QStringLiteral("Ｌｅｓｓｏｎ １");
    if (LoadLesson().outcome == ParsedLesson::Failed) {
        std::fprintf(stderr, "cannot load lesson 1 from the build's Data folder\n");
        return 1;
    }

    struct Drill {
        const char *name;
        WindowSwitcher::Drill drill;
        const char *returnButton;
    };
    const Drill drills[] = {
        {"flash cards", WindowSwitcher::Drill::FlashCards, "Command2"},
        {"practice", WindowSwitcher::Drill::Practice, "Command3"},
        {"test", WindowSwitcher::Drill::Test, "Command3"},
    };

    std::printf("%-12s %8s %10s %10s\n", "drill", "returns", "median ms", "p95 ms");
    std::vector<double> all;
    for (const Drill &drill : drills) {
        std::vector<double> times;
        for (int round = 0; round < returns; ++round) {
            switcher.showDrill(drill.drill);
            QWidget *window = switcher.currentWindow();
            if (!waitUntil([&] { return exposed(window); })) {
                std::fprintf(stderr, "the %s window does not show\n", drill.name);
                return 1;
            }
            auto *back = window->findChild<QAbstractButton *>(QString::fromLatin1(drill.returnButton));
            QElapsedTimer clock;
            clock.start();
            back->click();
            if (!waitUntil([&] {
                    QWidget *now = switcher.currentWindow();
                    return now != window && qobject_cast<FileDlg1 *>(now) && exposed(now);
                })) {
                std::fprintf(stderr, "the menu does not come back from the %s\n", drill.name);
                return 1;
            }
            times.push_back(double(clock.nsecsElapsed()) / 1e6);
        }
        all.insert(all.end(), times.begin(), times.end());
        std::printf("%-12s %8d %10.2f %10.2f\n", drill.name, returns, percentile(times, 0.5),
                    percentile(times, 0.95));
    }
    std::printf("%-12s %8d %10.2f %10.2f\n", "all", int(all.size()), percentile(all, 0.5),
                percentile(all, 0.95));
    return 0;
}
