/*
 * Names lessons by number: the fvN file name, its path under Data/, the menu title, and back from
 * a path to its number.
 */
#include "lesson/lessons.h"

#include <QRegularExpression>

static_assert(lessonCount <= 9, "a lesson's number is one digit in its file name and title");

QString lessonFileName(int lesson)
{
    return QStringLiteral("fv%1").arg(lesson);
}

QString lessonFilePath(const QString &folder, int lesson)
{
    return folder + QStringLiteral("/Data/") + lessonFileName(lesson) + QStringLiteral(".dat");
}

int lessonNumber(const QString &path)
{
    // Built from lessonCount, so the class is [1-6]; "fv7" or "fv3.txt" gives 0.
    static const QRegularExpression name(QStringLiteral("^fv([1-%1])(?:\\.dat)?$").arg(lessonCount));
    const QRegularExpressionMatch match = name.match(path.section(u'/', -1));
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

QString lessonTitle(int lesson)
{
    // Adding to '０' is right only for one digit, hence the static_assert above.
    return QStringLiteral("Ｌｅｓｓｏｎ ") + QChar(u'０' + lesson);
}
