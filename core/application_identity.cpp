/*
 * Sets the Qt identity that QStandardPaths builds its paths from, and returns the writable
 * AppDataLocation that identity gives.
 */
#include "core/application_identity.h"

#include <QCoreApplication>
#include <QStandardPaths>

void setApplicationIdentity()
{
    QCoreApplication::setOrganizationName(QString());
    QCoreApplication::setOrganizationDomain(QString());
    QCoreApplication::setApplicationName(QStringLiteral("fukisoku"));
}

QString userDataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}
