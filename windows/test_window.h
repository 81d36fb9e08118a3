#pragma once

#include <QMainWindow>

// Placeholder until the window is built.
class TTest : public QMainWindow
{
    Q_OBJECT

public:
    explicit TTest(QWidget *parent = nullptr);

signals:
    void menuRequested();
    void endRequested();
};
