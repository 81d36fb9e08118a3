/*
 * Builds scrambled lesson files from plain text and checks the program's own lessons. writeLesson
 * splits the text into lines and checks the line and verb counts first. It then scrambles and
 * encodes line after line, stopping at the first that fails. plainLessonText writes the plain
 * four-lines-a-verb form, and checkLessons reads each Data/fvN.dat through readLessonFile.
 */
#include "lesson/lesson_writer.h"

#include "core/cp932.h"
#include "lesson/lessons.h"
#include "lesson/unscramble.h"

namespace {

// Only one final line end is dropped: "a\nb\n\n" gives "a", "b" and "". A lone CR stays inside its
// line, and empty text gives no lines, which pass both count checks below and yield empty bytes.
QStringList plainLines(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (text.endsWith(u'\n'))
        text.chop(1);
    if (text.isEmpty())
        return {};
    return text.split(u'\n');
}

} // namespace

WrittenLesson writeLesson(const QString &plainText, const QString &sourceName)
{
    WrittenLesson result;
    const QStringList lines = plainLines(plainText);
    if (lines.size() % kWordColumns != 0) {
        result.error = QStringLiteral("%1: %2 lines; a lesson has four lines a verb")
                           .arg(sourceName, QString::number(lines.size()));
        return result;
    }
    if (lines.size() / kWordColumns > kMaxWords) {
        result.error = QStringLiteral("%1: %2 verbs; a lesson holds at most %3")
                           .arg(sourceName, QString::number(lines.size() / kWordColumns),
                                QString::number(kMaxWords));
        return result;
    }
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // The error message reads `bad` as an index into the line and shows it counted from 1.
        qsizetype bad = -1;
        const auto stored = ScrambleLine(lines[i], &bad);
        const auto bytes = stored ? cp932::encode(*stored) : std::nullopt;
        if (!bytes) {
            result.error = QStringLiteral("%1:%2:%3: \"%4\" (U+%5) cannot be stored in a lesson file")
                               .arg(sourceName, QString::number(i + 1), QString::number(bad + 1),
                                    lines[i].mid(bad, 1),
                                    QString::number(lines[i][bad].unicode(), 16).rightJustified(4, u'0'));
            // Clears the bytes so that no partial file comes back with an error.
            result.bytes.clear();
            return result;
        }
        // Every line gets CR LF, the last one included.
        result.bytes += *bytes + "\r\n";
    }
    return result;
}

QString plainLessonText(const QList<Verb> &verbs)
{
    QString text;
    for (const Verb &verb : verbs)
        for (const QString &cell : verb)
            text += cell + u'\n';
    return text;
}

QStringList checkLessons(const QString &programFolder)
{
    QStringList problems;
    for (int n = 1; n <= lessonCount; ++n) {
        const QString path = lessonFilePath(programFolder, n);
        const ParsedLesson lesson = readLessonFile(path);
        // A Partial or Failed lesson adds only its message; its verbs are not inspected.
        if (lesson.outcome != ParsedLesson::Complete) {
            problems << lesson.message;
            continue;
        }
        if (lesson.verbs.isEmpty())
            problems << QStringLiteral("%1: no verbs").arg(path);
        for (qsizetype v = 0; v < lesson.verbs.size(); ++v)
            for (int column = 0; column < kWordColumns; ++column)
                if (lesson.verbs[v][column].isEmpty())
                    problems << QStringLiteral("%1: verb %2 has an empty cell (line %3)")
                                    .arg(path, QString::number(v + 1),
                                         QString::number(v * kWordColumns + column + 1));
    }
    return problems;
}
