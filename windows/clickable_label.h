#pragma once

#include <QLabel>

// A label (or picture box) that reports a click of the left mouse button.
// One that takes the keyboard focus is clicked with Space or Enter too, and
// shows a dotted frame only while it has the focus from the keyboard, so that
// a window opens looking exactly as laid out. Assistive tools see it as
// a button with a press action, named by its text (a picture box by its
// accessible name).
class ClickableLabel : public QLabel
{
    Q_OBJECT

public:
    explicit ClickableLabel(QWidget *parent = nullptr);

    // Clicks it as the mouse does.
    void click();

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    bool focusFromKeyboard = false;
};
