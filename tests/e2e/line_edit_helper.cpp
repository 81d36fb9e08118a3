// An ordinary Qt line edit, for the input-method scenario: it shows that the
// input method is live before the program's answer boxes are tried. Prints
// the box's text on a line of its own whenever it changes.
#include <QApplication>
#include <QLineEdit>

#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QLineEdit box;
    box.setWindowTitle(QStringLiteral("line edit"));
    box.resize(300, 40);
    QObject::connect(&box, &QLineEdit::textChanged, [](const QString &text) {
        std::printf("%s\n", text.toUtf8().constData());
        std::fflush(stdout);
    });
    box.show();
    return app.exec();
}
