#include <QApplication>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("不規則動詞"));
    window.resize(545, 450);
    window.show();
    return app.exec();
}
