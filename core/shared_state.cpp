/*
 * Defines the shared lesson and sound-path variables, and the program folder, which a test
 * override replaces while set.
 */
#include "core/shared_state.h"

#include <QCoreApplication>
#include <QDir>

WordTableType WordTable;
int WordCount = 0;
QString LessonFile;
QString LessonTitle;
QString SoundDir;
QString SoundWord;
QString SoundFile;

namespace {
QString programFolderOverride;
}

QString programFolder()
{
    // An empty override means none, so setProgramFolder(QString()) goes back to the executable's
    // folder.
    if (!programFolderOverride.isEmpty())
        return programFolderOverride;
    // applicationDirPath() follows /proc/self/exe, so a program started
    // through a link in bin/ still finds its own folder.
    return QCoreApplication::applicationDirPath();
}

void setProgramFolder(const QString &folder)
{
    programFolderOverride = folder;
}

void StartUp()
{
    const QString folder = programFolder();
    QDir::setCurrent(folder);
    // e.g. a program folder /opt/app gives /opt/app/MDA/.
    SoundDir = folder + QStringLiteral("/MDA/");
}

void resetSharedState()
{
    WordTable = WordTableType();
    WordCount = 0;
    LessonFile.clear();
    LessonTitle.clear();
    SoundDir.clear();
    SoundWord.clear();
    SoundFile.clear();
}
