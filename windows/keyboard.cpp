#include "windows/keyboard.h"

#include <QEvent>
#include <QInputMethodQueryEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

namespace {

// Watches the push buttons of one window; a child of that window.
class ButtonKeys : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::KeyPress && type != QEvent::KeyRelease)
            return false;
        const auto *key = static_cast<const QKeyEvent *>(event);
        if (!pressesButton(key->key(), key->modifiers()))
            return false;
        if (type == QEvent::KeyPress && !key->isAutoRepeat())
            static_cast<QAbstractButton *>(watched)->click();
        return true;
    }
};

// Tells Qt that the box it watches takes no input method. Qt asks the focused
// widget this before it hands a key to the method, and a line edit answers
// yes whatever its attribute says; every other question it answers as usual.
class NoInputMethod : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::InputMethodQuery)
            return false;
        auto *query = static_cast<QInputMethodQueryEvent *>(event);
        if (!(query->queries() & Qt::ImEnabled))
            return false;
        const auto *widget = static_cast<const QWidget *>(watched);
        for (int bit = 0; bit < 32; ++bit) {
            const auto asked = Qt::InputMethodQuery(query->queries().toInt() & (1 << bit));
            if (asked)
                query->setValue(asked, asked == Qt::ImEnabled ? QVariant(false) : widget->inputMethodQuery(asked));
        }
        query->accept();
        return true;
    }
};

} // namespace

bool pressesButton(int key, Qt::KeyboardModifiers modifiers)
{
    const bool pressKey = key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter;
    return pressKey && (modifiers & ~Qt::KeypadModifier) == Qt::NoModifier;
}

void pressButtonsWithKeys(QWidget *window)
{
    auto *keys = new ButtonKeys(window);
    for (QPushButton *button : window->findChildren<QPushButton *>())
        button->installEventFilter(keys);
}

void refuseInputMethod(QLineEdit *box)
{
    // Hints alone are only hints, and the attribute alone does not stop a
    // line edit from saying it takes an input method.
    box->setAttribute(Qt::WA_InputMethodEnabled, false);
    box->setInputMethodHints(Qt::ImhLatinOnly | Qt::ImhNoPredictiveText);
    box->installEventFilter(new NoInputMethod(box));
}
