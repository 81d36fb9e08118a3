// fukisoku-lesson: writes, reads and checks the program's lesson files,
// and names their sound files.

#include "audio/sound.h"
#include "audio/sound_check.h"
#include "core/application_identity.h"
#include "lesson/lesson_file.h"
#include "lesson/lesson_writer.h"
#include "records/records_command.h"
#include "tools/console.h"
#include "tools/own_lessons.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include <unistd.h>

namespace {

int usage()
{
    err() << "usage: fukisoku-lesson encode PLAIN.txt OUT.dat\n"
             "       fukisoku-lesson decode FILE.dat\n"
             "       fukisoku-lesson check PROGRAM_FOLDER\n"
             "       fukisoku-lesson sound-name WORD\n"
             "       fukisoku-lesson records [--csv [FILE] [--name NAME]] [--reset [--yes]]\n"
          << ownLessonUsage();
    return 2;
}

int encode(const QString &plainPath, const QString &outPath)
{
    QFile in(plainPath);
    if (!in.open(QIODevice::ReadOnly)) {
        err() << plainPath << ": " << in.errorString() << '\n';
        return 1;
    }
    const QByteArray utf8 = in.readAll();
    const QString text = QString::fromUtf8(utf8);
    if (text.toUtf8() != utf8) {
        err() << plainPath << ": not UTF-8 text\n";
        return 1;
    }
    const WrittenLesson lesson = writeLesson(text, plainPath);
    if (!lesson.error.isEmpty()) {
        err() << lesson.error << '\n';
        return 1;
    }
    QFile file(outPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(lesson.bytes) != lesson.bytes.size()) {
        err() << outPath << ": " << file.errorString() << '\n';
        return 1;
    }
    return 0;
}

int decode(const QString &path)
{
    const ParsedLesson lesson = readLessonFile(path);
    out() << plainLessonText(lesson.verbs);
    out().flush();
    if (lesson.outcome == ParsedLesson::Complete)
        return 0;
    err() << lesson.message << '\n';
    return 1;
}

// The lessons must load whole, and every form they speak and both cues
// must have a sound file that plays whole; so must a teacher's in the
// user's and system's data folders.
int check(const QString &programFolder)
{
    QStringList problems = checkLessons(programFolder);
    QList<Verb> verbs;
    for (int n = 1; n <= 6; ++n)
        verbs << readLessonFile(QStringLiteral("%1/Data/fv%2.dat").arg(programFolder).arg(n)).verbs;
    problems << missingSoundFiles(programFolder, verbs);
    problems << ownFolderProblems(programFolder);
    problems << unplayableSoundFiles(programFolder + QStringLiteral("/MDA"), requiredSoundWords(verbs));
    for (const QString &problem : problems)
        err() << problem << '\n';
    return problems.isEmpty() ? 0 : 1;
}

int soundName(const QString &word)
{
    out() << soundFileName(word + QStringLiteral(".mp3")) << '\n';
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    setApplicationIdentity();
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 3 && args[0] == QLatin1String("encode"))
        return encode(args[1], args[2]);
    if (args.size() == 2 && args[0] == QLatin1String("decode"))
        return decode(args[1]);
    if (args.size() == 2 && args[0] == QLatin1String("check"))
        return check(args[1]);
    if (args.size() == 2 && args[0] == QLatin1String("sound-name"))
        return soundName(args[1]);
    if (const std::optional<int> status = runOwnLessonCommand(args))
        return *status;
    if (!args.isEmpty() && args[0] == QLatin1String("records")) {
        QTextStream in(stdin);
        const int status = runRecordsCommand(
            args.mid(1), {RecordBook::defaultPath(), isatty(STDIN_FILENO) == 1,
                          [&in] { return in.readLine(); }, &out(), &err()});
        out().flush();
        return status;
    }
    return usage();
}
