// Runs the flash cards in real time and reports how far each card came from
// its place in the schedule (verb k's forms at 3(k-1)T, (3k-2)T, (3k-1)T after
// Start; the end at 3·N·T). With "--busy MS", other work holds up the event
// loop for MS every 700 ms, so that ticks come late: the lateness must not add
// up from card to card.
//
//   bench_flash_schedule [VERBS] [--busy MS]     # fast speed, T = 1200 ms
#include "core/shared_state.h"
#include "windows/application.h"
#include "windows/flash_window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QRadioButton>
#include <QThread>
#include <QTimer>

#include <cstdio>

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    setUpApplication(app);
    const QStringList args = app.arguments();
    const int verbs = args.size() > 1 && !args[1].startsWith(QLatin1String("--")) ? args[1].toInt() : 4;
    const int busyIndex = int(args.indexOf(QStringLiteral("--busy")));
    const int busyMs = busyIndex > 0 && busyIndex + 1 < args.size() ? args[busyIndex + 1].toInt() : 0;

    for (int row = 1; row <= verbs; ++row)
        for (int column = 0; column < kWordColumns; ++column)
            WordTable(column, row) = QStringLiteral("w%1c%2").arg(row).arg(column);
    WordCount = verbs;

    Flash flash;
    flash.show();
    flash.findChild<QRadioButton *>(QStringLiteral("Option1(0)"))->click();
    const int interval = flash.cardInterval();
    auto *timer = flash.findChild<QTimer *>(QStringLiteral("Timer1"));

    QElapsedTimer clock;
    QList<qint64> ticks;
    QObject::connect(timer, &QTimer::timeout, &flash, [&] { ticks.append(clock.elapsed()); });
    QTimer otherWork;
    QObject::connect(&otherWork, &QTimer::timeout, &app, [&] { QThread::msleep(busyMs); });
    if (busyMs > 0)
        otherWork.start(700);
    qint64 endedAt = -1;
    QObject::connect(&flash, &Flash::menuRequested, &app, [&] {
        endedAt = clock.elapsed();
        app.quit();
    });
    clock.start();
    flash.findChild<QPushButton *>(QStringLiteral("Command1"))->click();
    app.exec();

    qint64 worst = 0;
    for (int i = 0; i < ticks.size(); ++i)
        worst = std::max(worst, ticks[i] - qint64(i + 1) * interval);
    std::printf("%d verbs, T = %d ms, event loop held up %d ms every 700 ms\n", verbs, interval, busyMs);
    std::printf("ticks: %lld; latest tick %lld ms after its place\n", qlonglong(ticks.size()), qlonglong(worst));
    std::printf("end at %lld ms (schedule: %d ms)\n", qlonglong(endedAt), 3 * verbs * interval);
    return 0;
}
