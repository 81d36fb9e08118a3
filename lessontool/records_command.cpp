#include "lessontool/records_command.h"

#include "core/printable.h"
#include "core/safe_write.h"
#include "lesson/lessons.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

struct Options {
    bool csv = false;
    QString csvFile;
    QString name;
    bool force = false;  // an existing FILE may be replaced
    bool reset = false;
    bool yes = false;
};

// Null when the arguments are wrong.
std::optional<Options> parseOptions(const QStringList &args)
{
    Options options;
    for (int i = 0; i < args.size(); ++i) {
        const QString &arg = args[i];
        const bool hasValue = i + 1 < args.size() && !args[i + 1].startsWith(QLatin1String("--"));
        if (arg == QLatin1String("--csv")) {
            options.csv = true;
            if (hasValue)
                options.csvFile = args[++i];
        } else if (arg == QLatin1String("--name") && hasValue) {
            options.name = args[++i];
        } else if (arg == QLatin1String("--force")) {
            options.force = true;
        } else if (arg == QLatin1String("--reset")) {
            options.reset = true;
        } else if (arg == QLatin1String("--yes")) {
            options.yes = true;
        } else {
            return std::nullopt;
        }
    }
    if ((options.csv && options.reset) || (!options.csv && !options.name.isEmpty())
        || (!options.reset && options.yes) || (!options.csv && options.force))
        return std::nullopt;
    return options;
}

QString runKindName(RunKind kind)
{
    switch (kind) {
    case RunKind::MissedVerbs: return QStringLiteral("missed verbs");
    case RunKind::Review: return QStringLiteral("review");
    case RunKind::WholeLesson: break;
    }
    return QStringLiteral("whole lesson");
}

QString formsText(const VerbForms &forms)
{
    return forms.present + QLatin1Char('/') + forms.past + QLatin1Char('/') + forms.participle;
}

int printRecords(RecordBook &book, const CommandContext &context)
{
    QTextStream &out = *context.out;
    for (int lesson = 1; lesson <= lessonCount; ++lesson) {
        // The lesson as the program would load it now.
        const ParsedLesson parsed = readLessonFile(lessonPath(lessonFileName(lesson)));
        out << "lesson " << lesson << ": ";
        if (parsed.outcome == ParsedLesson::Failed) {
            out << "cannot be read (" << printableText(parsed.message) << ")\n";
            continue;
        }
        const QString content = lessonDigest(parsed.verbs);
        const LessonSummary summary = book.summary(lesson, content);
        if (summary.verbsTested == 0) {
            out << "not tested\n";
            continue;
        }
        out << summary.wholeRuns << (summary.wholeRuns == 1 ? " test" : " tests");
        if (summary.best)
            out << ", best " << *summary.best << ", last " << *summary.last;
        const QList<Verb> missed = onlyMissed(parsed.verbs, book.missedVerbs(lesson, content));
        out << ", " << missed.size() << " to re-drill";
        QStringList names;
        for (const Verb &verb : missed)
            names << printableText(formsText(formsOf(verb)));
        if (!names.isEmpty())
            out << ": " << names.join(QStringLiteral(", "));
        out << '\n';
    }
    return 0;
}

// Rows go to the file a block at a time as they are read: the export of a
// million answers needs no more memory than that of ten.
constexpr qsizetype kCsvBlockBytes = 256 * 1024;

int writeCsv(RecordBook &book, const Options &options, const CommandContext &context)
{
    QString path = options.csvFile.isEmpty() ? defaultCsvName(options.name) : options.csvFile;
    // A folder (not a link to one) gets the default name inside it.
    const QFileInfo given(path);
    if (given.isDir() && !given.isSymLink())
        path += QLatin1Char('/') + defaultCsvName(options.name);

    SafeWriteOptions writeOptions;
    writeOptions.mayReplace = options.force;
    // The records themselves, whatever name they are given under.
    for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
        if (const std::optional<FileIdentity> identity = fileIdentity(book.path() + suffix))
            writeOptions.neverReplace << *identity;

    // The schedule first, from every answer read once, so that each line can
    // end with its verb's next review; it holds a few numbers a verb.
    QHash<VerbKey, VerbMemory> schedule;
    const QDate today = recordsNow().date();
    if (!book.forEachAnswer([&schedule](const AnswerRow &row) {
            if (const std::optional<ReviewAnswer> answer = reviewAnswerOf(row))
                scheduleAnswer(schedule, *answer);
            return true;
        })) {
        *context.err << "the records could not be read; nothing written to " << printableText(path) << '\n';
        return 1;
    }

    SafeFileWriter writer(path, writeOptions);
    const auto failed = [&] {
        *context.err << printableText(writer.problem()) << '\n';
        const QFileInfo destination(path);
        if (!options.force && destination.isFile() && !destination.isSymLink())
            *context.err << "--force replaces it\n";
        return 1;
    };
    if (!writer.open())
        return failed();
    QByteArray block = csvHead();
    qint64 count = 0;
    bool written = true;
    const bool read = book.forEachAnswer([&](const AnswerRow &row) {
        block += csvLine(row, options.name, schedule, today);
        ++count;
        if (block.size() >= kCsvBlockBytes) {
            written = writer.write(block);
            block.clear();
        }
        return written;
    });
    if (!written || !writer.write(block))
        return failed();
    if (!read) {
        // The writer, never committed, leaves the destination as it was.
        *context.err << "the records could not be read to the end; nothing written to " << printableText(path)
                     << '\n';
        return 1;
    }
    if (!writer.commit())
        return failed();
    *context.out << count << " answers written to " << printableText(path) << '\n';
    return 0;
}

int reset(RecordBook &book, const Options &options, const CommandContext &context)
{
    if (!options.yes) {
        if (!context.interactive) {
            *context.err << "the records are emptied only with --yes when not asked at a terminal\n";
            return 1;
        }
        *context.out << "Empty every record in " << printableText(book.path()) << "? [y/N] ";
        context.out->flush();
        const QString answer = context.readAnswer ? context.readAnswer().trimmed().toLower() : QString();
        if (answer != QLatin1String("y") && answer != QLatin1String("yes")) {
            *context.out << "nothing changed\n";
            return 1;
        }
    }
    if (!book.reset()) {
        *context.err << "the records could not be emptied\n";
        return 1;
    }
    *context.out << "the records are empty\n";
    return 0;
}

} // namespace

QByteArray csvHead()
{
    return QByteArrayLiteral("\xEF\xBB\xBF"
                             "name,lesson,run,answered,present,past,participle,"
                             "typed present,typed past,typed participle,correct,"
                             "next review,recall today\r\n");
}

QByteArray csvLine(const AnswerRow &row, const QString &name, const QHash<VerbKey, VerbMemory> &schedule, QDate today)
{
    // A verb whose answers' times do not read has no schedule: both empty.
    const auto memory = schedule.constFind(row.stored);
    const bool scheduled = memory != schedule.constEnd();
    const QString fields[] = {
        name, QString::number(row.lesson), runKindName(row.kind),
        row.answeredAt, row.stored.present, row.stored.past, row.stored.participle,
        row.typed.present, row.typed.past, row.typed.participle,
        row.correct ? QStringLiteral("1") : QStringLiteral("0"),
        scheduled ? memory->due.toString(Qt::ISODate) : QString(),
        scheduled ? QString::number(recallPercent(recallOn(*memory, today))) : QString()};
    QString line;
    for (const QString &field : fields)
        line += csvField(field) + QLatin1Char(',');
    line.chop(1);
    return (line + QStringLiteral("\r\n")).toUtf8();
}

QByteArray answersCsv(const QList<AnswerRow> &rows, const QString &name, QDate today)
{
    const QHash<VerbKey, VerbMemory> schedule = scheduleVerbs(reviewAnswersOf(rows));
    QByteArray csv = csvHead();
    for (const AnswerRow &row : rows)
        csv += csvLine(row, name, schedule, today);
    return csv;
}

QString defaultCsvName(const QString &name)
{
    if (name.isEmpty())
        return QStringLiteral("fukisoku-records.csv");
    // The name is the learner's; only characters that cannot be in a file
    // name are replaced.
    QString safe = name;
    safe.replace(QRegularExpression(QStringLiteral("[/\\\\:*?\"<>|\\x00-\\x1f]")), QStringLiteral("_"));
    return QStringLiteral("fukisoku-records-") + safe + QStringLiteral(".csv");
}

int runRecordsCommand(const QStringList &args, const CommandContext &context)
{
    const std::optional<Options> options = parseOptions(args);
    if (!options) {
        *context.err << "usage: fukisoku-lesson records [--csv [FILE] [--name NAME] [--force]] [--reset [--yes]]\n";
        return 2;
    }
    if (!QFileInfo::exists(context.recordsPath) && !options->csv) {
        // Nothing to print or empty; no file is made for it.
        *context.out << "no records yet (" << printableText(context.recordsPath) << ")\n";
        return 0;
    }
    RecordBook book(context.recordsPath);
    if (!book.isOn()) {
        *context.err << "the records are off: " << printableText(book.offReason()) << '\n';
        return 1;
    }
    if (options->csv)
        return writeCsv(book, *options, context);
    if (options->reset)
        return reset(book, *options, context);
    return printRecords(book, context);
}

int runReviewCommand(const QStringList &args, const CommandContext &context)
{
    if (!args.isEmpty())
        return kShowToolUsage;
    if (!QFileInfo::exists(context.recordsPath)) {
        *context.out << "no records yet (" << printableText(context.recordsPath) << ")\n";
        return 0;
    }
    RecordBook book(context.recordsPath);
    if (!book.isOn()) {
        *context.err << "the records are off: " << printableText(book.offReason()) << '\n';
        return 1;
    }
    QHash<VerbKey, VerbMemory> schedule;
    if (!book.forEachAnswer([&schedule](const AnswerRow &row) {
            if (const std::optional<ReviewAnswer> answer = reviewAnswerOf(row))
                scheduleAnswer(schedule, *answer);
            return true;
        })) {
        *context.err << "the records could not be read\n";
        return 1;
    }
    const QDate today = recordsNow().date();
    // Every verb due, in the order the menu's review takes them.
    const ReviewOutlook outlook = reviewOutlook(schedule, today, int(schedule.size()));
    QTextStream &out = *context.out;
    if (outlook.dueCount == 0) {
        if (outlook.nextDue.isValid())
            out << "nothing is due today (" << today.toString(Qt::ISODate) << "); the next verb is due on "
                << outlook.nextDue.toString(Qt::ISODate) << '\n';
        else
            out << "nothing is due: no verb has been tested yet\n";
        return 0;
    }
    out << outlook.dueCount << (outlook.dueCount == 1 ? " verb" : " verbs") << " due today ("
        << today.toString(Qt::ISODate) << "); the menu's review asks the first " << kMostReviewVerbs << ":\n";
    QHash<int, QList<Verb>> lessonFiles;
    for (const VerbKey &verb : outlook.verbs) {
        const std::optional<RecordBook::LatestAnswer> latest = book.latestAnswerOf(verb);
        const int lesson = latest ? latest->origin.lesson : 0;
        QString gloss = latest ? latest->gloss : QString();
        // Answers kept before meanings were recorded: the lesson's file now.
        if (gloss.isEmpty() && lesson >= 1 && lesson <= lessonCount) {
            if (!lessonFiles.contains(lesson))
                lessonFiles.insert(lesson, readLessonFile(lessonPath(lessonFileName(lesson))).verbs);
            gloss = glossIn(lessonFiles.value(lesson), verb);
        }
        const VerbMemory &memory = schedule[verb];
        out << printableText(formsText(verb)) << "  " << printableText(gloss) << "  lesson " << lesson
            << "  recall " << recallPercent(recallOn(memory, today)) << "%  due "
            << memory.due.toString(Qt::ISODate) << '\n';
    }
    return 0;
}
