/*
 * Implements four commands of the lesson tool, each taking the words after its name with a
 * CommandContext and returning an exit status. encode checks that a plain lesson is UTF-8,
 * scrambles it with writeLesson and stores it through writeFileSafely. decode loads a lesson file
 * and prints its cells. check gathers the problems of the program's lessons, sounds and the
 * teacher's folders into one list before printing it. sound-name prints the file name of a word's
 * pronunciation. Cells, paths and messages go through printableText before reaching the terminal.
 */
#include "lessontool/lesson_files.h"

#include "audio/sound.h"
#include "audio/sound_check.h"
#include "core/printable.h"
#include "core/safe_write.h"
#include "lesson/lesson_file.h"
#include "lesson/lesson_writer.h"
#include "lesson/lessons.h"
#include "lessontool/own_lessons.h"

#include <QFile>

int runEncodeCommand(const QStringList &args, const CommandContext &context)
{
    if (args.size() != 2)
        return kShowToolUsage;
    const QString &plainPath = args[0];
    const QString &outPath = args[1];
    QTextStream &err = *context.err;
    QFile in(plainPath);
    if (!in.open(QIODevice::ReadOnly)) {
        err << printableText(plainPath) << ": " << in.errorString() << '\n';
        return 1;
    }
    const QByteArray utf8 = in.readAll();
    const QString text = QString::fromUtf8(utf8);
    // Decoding and encoding again must give back the same bytes. An invalid UTF-8 sequence decodes
    // to a replacement character and does not survive the round trip, so such a file is refused.
    if (text.toUtf8() != utf8) {
        err << printableText(plainPath) << ": " << LessonTool::tr("not UTF-8 text") << '\n';
        return 1;
    }
    const WrittenLesson lesson = writeLesson(text, plainPath);
    if (!lesson.error.isEmpty()) {
        err << printableText(lesson.error) << '\n';
        return 1;
    }
    const QString problem = writeFileSafely(outPath, lesson.bytes);
    if (!problem.isEmpty()) {
        err << printableText(problem) << '\n';
        return 1;
    }
    return 0;
}

int runDecodeCommand(const QStringList &args, const CommandContext &context)
{
    if (args.size() != 1)
        return kShowToolUsage;
    const ParsedLesson lesson = readLessonFile(args[0]);
    // One cell a line, each as a terminal may show it.
    for (const Verb &verb : lesson.verbs)
        for (const QString &cell : verb)
            *context.out << printableText(cell) << '\n';
    // Flushed before anything goes to the error stream, so that on a shared terminal the cells
    // printed so far appear before the message.
    context.out->flush();
    // The verbs that were read are printed even when the load was not Complete; only then does the
    // message follow, with status 1.
    if (lesson.outcome == ParsedLesson::Complete)
        return 0;
    *context.err << printableText(lesson.message) << '\n';
    return 1;
}

// The lessons must load whole, and every form they speak and both cues
// must have a sound file that plays whole; so must a teacher's in the
// user's and system's data folders.
int runCheckCommand(const QStringList &args, const CommandContext &context)
{
    if (args.size() != 1)
        return kShowToolUsage;
    const QString &programFolder = args[0];
    QStringList problems = checkLessons(programFolder);
    QList<Verb> verbs;
    // Program lessons are read by number, 1 to lessonCount. Whatever verbs a load yields are
    // added, so sound checks still cover a lesson that loaded only in part.
    for (int n = 1; n <= lessonCount; ++n)
        verbs << readLessonFile(lessonFilePath(programFolder, n)).verbs;
    problems << missingSoundFiles(programFolder, verbs);
    problems << ownFolderProblems(programFolder);
    problems << unplayableSoundFiles(programFolder + QStringLiteral("/MDA"), requiredSoundWords(verbs));
    for (const QString &problem : shownProblems(problems))
        *context.err << printableText(problem) << '\n';
    // The status depends on the whole list, not on what shownProblems hands out for printing.
    return problems.isEmpty() ? 0 : 1;
}

int runSoundNameCommand(const QStringList &args, const CommandContext &context)
{
    if (args.size() != 1)
        return kShowToolUsage;
    *context.out << soundFileName(args[0] + QStringLiteral(".mp3")) << '\n';
    return 0;
}
