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

    // Shows the picture `path` (":/resources/name.png"), from its @2x version
    // on a scaled screen, again whenever the label moves to a screen of
    // another device pixel ratio.
    void setPicture(const QString &path);

signals:
    void clicked();
    // After clicked(), when the click came from Space or Enter: a window may
    // then move the focus on, where a mouse user would not want it moved.
    void clickedWithKey();

protected:
    bool event(QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void showPicture();

    bool focusFromKeyboard = false;
    QString picturePath;
    qreal pictureRatio = 0;
};
