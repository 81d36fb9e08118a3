#include "lesson/lesson_file.h"

#include "core/cp932.h"
#include "core/data_folders.h"
#include "core/regular_file.h"
#include "lesson/unscramble.h"

#include <QDir>
#include <QFile>

#include <cerrno>

namespace {

constexpr int kLinesPerVerb = kWordColumns;

// The lines of a lesson file: CR LF or a bare LF ends a line; the last line
// may have no terminator.
struct SplitLines {
    QList<QByteArray> first;     // the first lines, as many as asked for
    qsizetype total = 0;         // every line, counted
    bool lastEmpty = false;      // the last line is empty
    bool lastTerminated = true;  // the last line has its terminator (true for no lines)
};

SplitLines splitLines(const QByteArray &bytes, qsizetype maxLines)
{
    SplitLines split;
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        split.lastTerminated = end >= 0;
        if (!split.lastTerminated)
            end = bytes.size();
        qsizetype length = end - start;
        if (split.lastTerminated && length > 0 && bytes[end - 1] == '\r')
            --length;
        if (split.total < maxLines)
            split.first.append(bytes.mid(start, length));
        split.lastEmpty = length == 0;
        ++split.total;
        start = end + 1;
    }
    return split;
}

ParsedLesson failure(const QString &message)
{
    ParsedLesson result;
    result.outcome = ParsedLesson::Failed;
    result.message = message;
    return result;
}

} // namespace

ParsedLesson parseLesson(const QByteArray &bytes, const QString &fileName, bool cutShort)
{
    constexpr qsizetype maxLines = qsizetype(kMaxWords) * kLinesPerVerb;
    SplitLines split = splitLines(bytes, maxLines);
    qsizetype totalLines = split.total;
    // Lines that end before the bytes do: all of them, unless the file goes on
    // beyond the bytes in the middle of a line.
    qsizetype wholeLines = totalLines;
    if (cutShort && !split.lastTerminated) {
        --wholeLines;
        if (split.first.size() > wholeLines)
            split.first.removeLast();
    }

    // One empty line after the last whole record is just the end of the file.
    if (!cutShort && totalLines % kLinesPerVerb == 1 && split.lastEmpty) {
        totalLines -= 1;
        wholeLines -= 1;
    }

    // Every line that may load must be CP932 text that unscrambles cleanly.
    QStringList plainLines;
    for (qsizetype index = 0; index < split.first.size(); ++index) {
        const auto stored = cp932::decode(split.first[index]);
        const QString plain = stored ? UnscrambleLine(*stored) : QString();
        if (!stored || plain.contains(QChar::ReplacementCharacter))
            return failure(QStringLiteral("レッスンファイル「%1」の %2 行目に読めない文字があります。")
                               .arg(fileName, QString::number(index + 1)));
        plainLines << plain;
    }

    ParsedLesson result;
    const qsizetype recordsInFile = wholeLines / kLinesPerVerb;
    const qsizetype wholeRecords = std::min(recordsInFile, qsizetype(kMaxWords));
    for (qsizetype record = 0; record < wholeRecords; ++record) {
        Verb verb;
        for (int column = 0; column < kLinesPerVerb; ++column)
            verb[column] = plainLines[record * kLinesPerVerb + column];
        result.verbs.append(verb);
    }

    const qsizetype leftOverLines = totalLines - recordsInFile * kLinesPerVerb;
    if (cutShort) {
        // Only the first kMaxLessonBytes were read, so the file's own length
        // in verbs or lines is unknown.
        result.outcome = ParsedLesson::Partial;
        result.message = QStringLiteral("レッスンファイル「%1」は 1 MiB を超えているため、最初の 1 MiB だけを読みました。")
                             .arg(fileName);
        if (recordsInFile > kMaxWords)
            result.message += QStringLiteral("そこには %1 語ありますが、1 つのレッスンには 20 語までしか入らないので、"
                                             "最初の 20 語だけを読み込みました。")
                                  .arg(recordsInFile);
        else if (leftOverLines > 0)
            result.message += QStringLiteral("その 1 MiB は %1 行目で単語の途中で終わっています。"
                                             "%2 語を読み込み、残りは読み込みませんでした。")
                                  .arg(totalLines)
                                  .arg(recordsInFile);
        else
            result.message += QStringLiteral("%1 語を読み込み、残りは読み込みませんでした。").arg(recordsInFile);
    } else if (recordsInFile > kMaxWords) {
        result.outcome = ParsedLesson::Partial;
        result.message = QStringLiteral("レッスンファイル「%1」には %2 語ありますが、"
                                        "1 つのレッスンには 20 語までしか入らないので、"
                                        "最初の 20 語だけを読み込みました（%3 語を省きました）。")
                             .arg(fileName, QString::number(recordsInFile),
                                  QString::number(recordsInFile - kMaxWords));
    } else if (leftOverLines > 0) {
        result.outcome = ParsedLesson::Partial;
        result.message = QStringLiteral("レッスンファイル「%1」は %2 行目で単語の途中で終わっています。"
                                        "%3 語を読み込み、残りの %4 行は読み込みませんでした。")
                             .arg(fileName, QString::number(totalLines), QString::number(recordsInFile),
                                  QString::number(leftOverLines));
    }
    return result;
}

ParsedLesson readLessonFile(const QString &path)
{
    const OpenedFile file = openRegularFile(QFile::encodeName(path).constData());
    switch (file.problem) {
    case OpenedFile::None:
        break;
    case OpenedFile::Missing:
        return failure(QStringLiteral("レッスンファイル「%1」が見つかりません。").arg(path));
    case OpenedFile::Folder:
        return failure(QStringLiteral("「%1」はフォルダーで、レッスンファイルではありません。").arg(path));
    case OpenedFile::NotRegular:
        return failure(QStringLiteral("「%1」は通常のファイルではないため読み込めません。").arg(path));
    case OpenedFile::CannotOpen:
        return failure(QStringLiteral("レッスンファイル「%1」を開けません（%2）。").arg(path, qt_error_string(file.error)));
    }
    // One byte beyond the bound tells whether the file goes on past it.
    std::optional<QByteArray> bytes = readAtMost(file.descriptor.get(), kMaxLessonBytes + 1);
    if (!bytes) {
        const int error = errno;
        return failure(QStringLiteral("レッスンファイル「%1」を読めません（%2）。").arg(path, qt_error_string(error)));
    }
    const bool cutShort = bytes->size() > kMaxLessonBytes;
    if (cutShort)
        bytes->truncate(kMaxLessonBytes);
    return parseLesson(*bytes, path, cutShort);
}

QString lessonPath()
{
    return lessonPath(LessonFile);
}

QString lessonPath(const QString &lessonFile)
{
    return lessonLocation(ownDataFolders(), programFolder(), lessonFile);
}

ParsedLesson LoadLesson()
{
    QDir::setCurrent(programFolder());
    ParsedLesson parsed = readLessonFile(lessonPath());
    if (parsed.outcome == ParsedLesson::Failed)
        return parsed;
    // Rows above the new count keep what they held.
    for (qsizetype row = 0; row < parsed.verbs.size(); ++row)
        for (int column = 0; column < kWordColumns; ++column)
            WordTable(column, int(row) + 1) = parsed.verbs[row][column];
    WordCount = int(parsed.verbs.size());
    return parsed;
}
