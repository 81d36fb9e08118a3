#pragma once

#include <Qt>

class QKeyEvent;
class QLineEdit;
class QWidget;

// True for the keys that press a focused button: Space, Enter or Return
// (the keypad's too), without Shift, Ctrl, Alt or Meta.
bool pressesButton(int key, Qt::KeyboardModifiers modifiers);

// Makes Space and Enter press every push button of `window` that has the
// keyboard focus, as on the desktops learners know. A button acts on the key
// press it receives itself, once: auto-repeats and the release do nothing,
// so an Enter pressed elsewhere whose release lands on the button after the
// focus moved does not press it.
void pressButtonsWithKeys(QWidget *window);

// An answer box for English forms: keys go straight into it, never through
// an input method, so a learner who left the method in hiragana mode still
// types "go", not "ご".
void refuseInputMethod(QLineEdit *box);
