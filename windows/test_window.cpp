/*
 * Sets up a test window that only has its title and starting size.
 */
#include "windows/test_window.h"

TTest::TTest(QWidget *parent)
    : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("不規則動詞"));
    resize(545, 450);
}
