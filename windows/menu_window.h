#pragma once

#include <QMainWindow>

// Placeholder until the window is built.
class FileDlg1 : public QMainWindow
{
    Q_OBJECT

public:
    explicit FileDlg1(QWidget *parent = nullptr);

signals:
    void drillChosen(int level);
    void endRequested();
};
