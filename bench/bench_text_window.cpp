// A second yardstick of the start-up benchmark (bench/startup.sh): an empty
// window that shows one line of Japanese text, so that it pays what any
// Japanese window pays (the font database, a CJK font opened and drawn).
#include <QApplication>
#include <QLabel>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QLabel window(QStringLiteral("不規則動詞"));
    window.resize(545, 450);
    window.show();
    return app.exec();
}
