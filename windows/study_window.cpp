#include "windows/study_window.h"

TStudy::TStudy(QWidget *parent)
    : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("不規則動詞"));
    resize(545, 450);
}
