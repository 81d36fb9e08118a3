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
    box.exec();
}

void setMessageHandler(MessageHandler handler)
{
    messageHandler = std::move(handler);
}
