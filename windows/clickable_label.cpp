/*
 * Gives a QLabel button behaviour: a left-button release inside it, or an unrepeated Space or
 * Enter, calls click(), which emits clicked(), and the key path then emits clickedWithKey() if the
 * label still exists. Focus events record whether the focus came from the keyboard, and paintEvent
 * draws the dotted frame only then. A picture is kept by its path and reloaded at the new device
 * pixel ratio when the label is shown or changes screen. An accessibility factory, installed on
 * the first construction, presents every label as a pressable button.
 */
#include "windows/clickable_label.h"

#include "windows/keyboard.h"
#include "windows/window_look.h"

#include <QAccessibleWidget>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

namespace {

// What assistive tools see of a clickable label: a button that can be pressed.
class AccessibleClickableLabel : public QAccessibleWidget
{
public:
    explicit AccessibleClickableLabel(ClickableLabel *label)
        : QAccessibleWidget(label, QAccessible::Button)
    {
    }

    QString text(QAccessible::Text kind) const override
    {
        // The name falls back to the label's text only when no accessible name was set, so a
        // picture box keeps the name it was given.
        if (kind == QAccessible::Name && widget()->accessibleName().isEmpty())
            return label()->text();
        return QAccessibleWidget::text(kind);
    }

    QStringList actionNames() const override
    {
        // The press action is listed first, ahead of whatever actions the base widget offers.
        return QStringList(pressAction()) + QAccessibleWidget::actionNames();
    }

    void doAction(const QString &action) override
    {
        if (action == pressAction())
            label()->click();
        else
            QAccessibleWidget::doAction(action);
    }

private:
    ClickableLabel *label() const { return static_cast<ClickableLabel *>(widget()); }
};

QAccessibleInterface *accessibleClickableLabel(const QString &className, QObject *object)
{
    // Qt asks each installed factory about every object; any other class gets nullptr, so its
    // default interface applies.
    if (className == QLatin1String("ClickableLabel") && object && object->isWidgetType())
        return new AccessibleClickableLabel(static_cast<ClickableLabel *>(object));
    return nullptr;
}

} // namespace

ClickableLabel::ClickableLabel(QWidget *parent)
    : QLabel(parent)
{
    // A function-local static runs the install once, on the first label built, however many labels
    // follow.
    static const bool accessibleInstalled = [] {
        QAccessible::installFactory(accessibleClickableLabel);
        return true;
    }();
    Q_UNUSED(accessibleInstalled);
}

void ClickableLabel::click()
{
    emit clicked();
}

void ClickableLabel::setPicture(const QString &path)
{
    picturePath = path;
    showPicture();
}

void ClickableLabel::showPicture()
{
    pictureRatio = devicePixelRatioF();
    setPixmap(loadPicture(picturePath, pictureRatio));
}

bool ClickableLabel::event(QEvent *event)
{
    const bool mayHaveMoved = event->type() == QEvent::Show || event->type() == QEvent::ScreenChangeInternal;
    // Comparing ratios avoids decoding the picture again on every show; an empty path means no
    // picture was set.
    if (mayHaveMoved && !picturePath.isEmpty() && devicePixelRatioF() != pictureRatio)
        showPicture();
    return QLabel::event(event);
}

void ClickableLabel::mouseReleaseEvent(QMouseEvent *event)
{
    // A release outside the label is no click, so a press can be called off by dragging away
    // before letting go.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        click();
    QLabel::mouseReleaseEvent(event);
}

void ClickableLabel::keyPressEvent(QKeyEvent *event)
{
    if (pressesButton(event->key(), event->modifiers()) && !event->isAutoRepeat()) {
        // A slot of clicked() may close and delete the window holding this label; the guard keeps
        // clickedWithKey() from being emitted by a freed object.
        const QPointer<ClickableLabel> alive(this);
        click();
        if (alive)
            emit clickedWithKey();
        return;
    }
    QLabel::keyPressEvent(event);
}

void ClickableLabel::paintEvent(QPaintEvent *event)
{
    QLabel::paintEvent(event);
    if (!hasFocus() || !focusFromKeyboard)
        return;
    // Inside the label's own area, so that nothing around it moves or changes.
    QPainter painter(this);
    painter.setPen(QPen(palette().color(foregroundRole()), 1, Qt::DotLine));
    painter.drawRect(rect().adjusted(1, 1, -2, -2));
}

void ClickableLabel::focusInEvent(QFocusEvent *event)
{
    const Qt::FocusReason reason = event->reason();
    // Mouse clicks and window activation leave the frame off; only Tab, Backtab and shortcuts
    // count as focus from the keyboard.
    focusFromKeyboard = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason
        || reason == Qt::ShortcutFocusReason;
    QLabel::focusInEvent(event);
}

void ClickableLabel::focusOutEvent(QFocusEvent *event)
{
    // Cleared on focus loss, so focus later given by the mouse does not inherit the frame.
    focusFromKeyboard = false;
    QLabel::focusOutEvent(event);
}
