// The yardstick of the start-up benchmark (bench/startup.sh) closest to the
// menu: a main window with a menu bar of one entry and one label of
// Japanese text, so that it pays what any such window pays (the font
// database, a CJK font opened and drawn, the menu bar).
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.menuBar()->addAction(QStringLiteral("終了(&E)"));
    window.setCentralWidget(new QLabel(QStringLiteral("不規則動詞")));
    window.resize(545, 450);
    window.show();
    return app.exec();
}
