#include "windows/message_box.h"

#include "windows/application.h"

#include <QMessageBox>

namespace {
MessageHandler messageHandler;
}

void showMessage(QWidget *parent, const QString &text)
{
    if (messageHandler) {
        messageHandler(parent, text);
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, kProgramTitle, text, QMessageBox::Ok, parent);
    // A label that draws plain text itself ignores a carriage return, and
    // whether the box's label does depends on the style; one that lays its
    // text out as a document breaks the line there under every style. The
    // text itself, and so what assistive tools read, keeps its carriage return.
    box.setTextInteractionFlags(Qt::TextSelectableByMouse);
    box.exec();
}

void setMessageHandler(MessageHandler handler)
{
    messageHandler = std::move(handler);
}
