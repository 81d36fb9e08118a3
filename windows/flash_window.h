#pragma once

#include <QMainWindow>

// Placeholder until the window is built.
class Flash : public QMainWindow
{
    Q_OBJECT

public:
    explicit Flash(QWidget *parent = nullptr);

signals:
    void menuRequested();
    void endRequested();
};
