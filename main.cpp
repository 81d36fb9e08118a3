#include "audio/vbmp3.h"
#include "records/records.h"
#include "windows/application.h"
#include "windows/font_configuration.h"
#include "windows/japanese_font.h"
#include "windows/window_switcher.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    FontConfigurationLoader fonts;  // while the display is connected
    QApplication app(argc, argv);
    setUpApplication(app);
    // The learner's records outlive every window; when they cannot be kept
    // the program runs without them and the menu says so.
    RecordBook records(RecordBook::defaultPath());
    WindowSwitcher switcher(&records, &fonts);  // waits for the fonts before the menu
    QObject::connect(&switcher, &WindowSwitcher::ended, &app, &QCoreApplication::quit);
    switcher.showMenu();
    // Once the menu is up (the fonts read by then): a machine without a
    // Japanese font is told what to install, and the program goes on.
    QMetaObject::invokeMethod(
        &switcher, [&switcher] { warnWithoutJapaneseFont(switcher.currentWindow()); }, Qt::QueuedConnection);
    const int status = app.exec();
    // However the program ends (終了, a window's frame), the event loop ends
    // first; the sound device, kept open across every return to the menu,
    // closes here.
    audio::closeSoundDevice();
    return status;
}
