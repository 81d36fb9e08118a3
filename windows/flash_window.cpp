#include "windows/flash_window.h"

Flash::Flash(QWidget *parent)
    : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("不規則動詞"));
    resize(545, 450);
}
