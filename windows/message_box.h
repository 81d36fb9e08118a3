#pragma once

#include <QString>

#include <functional>

class QWidget;

// A modal message with an OK button only and no icon, under the program's title.
void showMessage(QWidget *parent, const QString &text);

// While a handler is set, showMessage hands it the text (with the box's
// parent) instead of opening a box, so that tests can see what would be shown
// and when. Pass an empty function to go back to real boxes.
using MessageHandler = std::function<void(QWidget *parent, const QString &text)>;
void setMessageHandler(MessageHandler handler);
