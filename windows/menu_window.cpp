#include "windows/menu_window.h"

FileDlg1::FileDlg1(QWidget *parent)
    : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("不規則動詞"));
    resize(545, 450);
}
