#pragma once

#include <QMainWindow>

// Placeholder until the window is built.
class TStudy : public QMainWindow
{
    Q_OBJECT

public:
    explicit TStudy(QWidget *parent = nullptr);

signals:
    void menuRequested();
    void endRequested();
};
