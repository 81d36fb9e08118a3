#include "windows/application.h"
#include "windows/window_switcher.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    setUpApplication(app);
    WindowSwitcher switcher;
    QObject::connect(&switcher, &WindowSwitcher::ended, &app, &QCoreApplication::quit);
    switcher.showMenu();
    return app.exec();
}
