#include "lesson/lesson_file.h"

#include "core/cp932.h"
#include "core/data_folders.h"
#include "lesson/unscramble.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

constexpr int kLinesPerVerb = kWordColumns;

// Splits file bytes into lines ending in CR LF or a bare LF; the last line
// may have no terminator. Keeps the first `maxLines` lines but counts them all.
QList<QByteArray> splitLines(const QByteArray &bytes, qsizetype maxLines, qsizetype *totalLines,
                             bool *lastLineEmpty)
{
    *lastLineEmpty = false;
    QList<QByteArray> lines;
    qsizetype count = 0;
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        const bool terminated = end >= 0;
        if (!terminated)
            end = bytes.size();
        qsizetype length = end - start;
        if (terminated && length > 0 && bytes[end - 1] == '\r')
            --length;
        if (count < maxLines)
            lines.append(bytes.mid(start, length));
        *lastLineEmpty = length == 0;
        ++count;
        start = end + 1;
    }
    *totalLines = count;
    return lines;
}

ParsedLesson failure(const QString &message)
{
    ParsedLesson result;
    result.outcome = ParsedLesson::Failed;
    result.message = message;
    return result;
}

} // namespace

ParsedLesson parseLesson(const QByteArray &bytes, const QString &fileName)
{
    constexpr qsizetype maxLines = qsizetype(kMaxWords) * kLinesPerVerb;
    qsizetype totalLines = 0;
    bool lastLineEmpty = false;
    const QList<QByteArray> lines = splitLines(bytes, maxLines, &totalLines, &lastLineEmpty);

    // One empty line after the last whole record is just the end of the file.
    if (totalLines % kLinesPerVerb == 1 && lastLineEmpty)
        totalLines -= 1;

    // Every line that may load must be CP932 text that unscrambles cleanly.
    QStringList plainLines;
    for (qsizetype index = 0; index < lines.size(); ++index) {
        const auto stored = cp932::decode(lines[index]);
        const QString plain = stored ? UnscrambleLine(*stored) : QString();
        if (!stored || plain.contains(QChar::ReplacementCharacter))
            return failure(QStringLiteral("レッスンファイル「%1」の %2 行目に読めない文字があります。")
                               .arg(fileName)
                               .arg(index + 1));
        plainLines << plain;
    }

    ParsedLesson result;
    const qsizetype wholeRecords = std::min(totalLines / kLinesPerVerb, qsizetype(kMaxWords));
    for (qsizetype record = 0; record < wholeRecords; ++record) {
        Verb verb;
        for (int column = 0; column < kLinesPerVerb; ++column)
            verb[column] = plainLines[record * kLinesPerVerb + column];
        result.verbs.append(verb);
    }

    const qsizetype recordsInFile = totalLines / kLinesPerVerb;
    const qsizetype leftOverLines = totalLines % kLinesPerVerb;
    if (recordsInFile > kMaxWords) {
        result.outcome = ParsedLesson::Partial;
        result.message = QStringLiteral("レッスンファイル「%1」には %2 語ありますが、"
                                        "1 つのレッスンには 20 語までしか入らないので、"
                                        "最初の 20 語だけを読み込みました（%3 語を省きました）。")
                             .arg(fileName)
                             .arg(recordsInFile)
                             .arg(recordsInFile - kMaxWords);
    } else if (leftOverLines > 0) {
        result.outcome = ParsedLesson::Partial;
        result.message = QStringLiteral("レッスンファイル「%1」は %2 行目で単語の途中で終わっています。"
                                        "%3 語を読み込み、残りの %4 行は読み込みませんでした。")
                             .arg(fileName)
                             .arg(totalLines)
                             .arg(recordsInFile)
                             .arg(leftOverLines);
    }
    return result;
}

ParsedLesson readLessonFile(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return failure(QStringLiteral("レッスンファイル「%1」が見つかりません。").arg(path));
    if (info.isDir())
        return failure(QStringLiteral("「%1」はフォルダーで、レッスンファイルではありません。").arg(path));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failure(QStringLiteral("レッスンファイル「%1」を開けません（%2）。")
                           .arg(path, file.errorString()));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return failure(QStringLiteral("レッスンファイル「%1」を読めません（%2）。")
                           .arg(path, file.errorString()));
    return parseLesson(bytes, path);
}

QString lessonPath()
{
    return lessonLocation(ownDataFolders(), programFolder(), LessonFile);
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
