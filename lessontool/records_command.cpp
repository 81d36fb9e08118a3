/*
 * Implements the lesson tool's `records` and `review` commands on the RecordBook at the context's
 * `recordsPath`. `records` parses its options, opens the book, then does one of three things:
 * prints each lesson's summary, streams every answer as CSV through SafeFileWriter, or empties the
 * records after a confirmation. `review` reads the stored verb memories, asks reviewOutlook which
 * verbs are due, and prints each one with its meaning, lesson, recall and due day. csvHead and
 * csvLine produce the text both for the streamed export and for answersCsv, which builds the whole
 * CSV in memory, so the two give the same lines.
 */
#include "lessontool/records_command.h"

#include "core/printable.h"
#include "core/safe_write.h"
#include "lesson/lessons.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// Filled by parseOptions, which rejects flag combinations that make no sense, so the command runs
// at most one of csv or reset.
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
        // The next argument counts as a value only when it does not start with "--". So ["--csv",
        // "--force"] leaves csvFile empty and reads --force as a flag, while ["--csv", "out.csv"]
        // takes out.csv as the file.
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
            // An unknown argument ends parsing as wrong; so does --name with no value after it.
            return std::nullopt;
        }
    }
    // The combinations refused are: --csv with --reset, --name or --force without --csv, and --yes
    // without --reset. For example, ["--reset", "--yes"] passes but ["--yes"] alone gives the
    // usage line.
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
    // WholeLesson leaves the switch and falls to the return below, which gives "whole lesson".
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
        out << LessonTool::tr("lesson %1: ").arg(lesson);
        if (parsed.outcome == ParsedLesson::Failed) {
            out << LessonTool::tr("cannot be read (%1)").arg(printableText(parsed.message)) << '\n';
            continue;
        }
        const QString content = lessonDigest(parsed.verbs);
        const LessonSummary summary = book.summary(lesson, content);
        // verbsTested counts the lesson's rows in the latest table for this digest; zero means no
        // answer was recorded against this content.
        if (summary.verbsTested == 0) {
            out << LessonTool::tr("not tested") << '\n';
            continue;
        }
        out << LessonTool::tr("%n tests", nullptr, summary.wholeRuns);
        // RecordBook::summary fills best and last from the same finished whole-lesson runs, so
        // last is read here on the strength of best.
        if (summary.best)
            out << LessonTool::tr(", best %1, last %2").arg(*summary.best).arg(*summary.last);
        // onlyMissed walks the lesson file, so verbs print in lesson order, and missed verbs no
        // longer in the file are dropped.
        const QList<Verb> missed = onlyMissed(parsed.verbs, book.missedVerbs(lesson, content));
        out << LessonTool::tr(", %1 to re-drill").arg(missed.size());
        QStringList names;
        for (const Verb &verb : missed)
            names << printableText(formsText(formsOf(verb)));
        if (!names.isEmpty())
            out << ": " << names.join(QStringLiteral(", "));
        out << '\n';
    }
    return 0;
}

int writeCsv(RecordBook &book, const Options &options, const CommandContext &context)
{
    QString path = options.csvFile.isEmpty() ? defaultCsvName(options.name) : options.csvFile;
    // A folder (not a link to one) gets the default name inside it.
    const QFileInfo given(path);
    // A link to a folder is left as it is and passed to the writer, which does not write through
    // links.
    if (given.isDir() && !given.isSymLink())
        path += QLatin1Char('/') + defaultCsvName(options.name);

    // --force becomes mayReplace; without it, an existing file at the path is left untouched.
    const CsvExport written = writeAnswersCsv(book, path, options.name, options.force);
    switch (written.outcome) {
    case CsvExport::Written:
        *context.out << LessonTool::tr("%n answers written to %1", nullptr, int(written.answers))
                            .arg(printableText(path))
                     << '\n';
        return 0;
    case CsvExport::NotRead:
        *context.err << LessonTool::tr("the records could not be read to the end; nothing written to %1")
                            .arg(printableText(path))
                     << '\n';
        return 1;
    // Both outcomes print the writer's problem below.
    case CsvExport::RefusedRecordsFile:
    case CsvExport::NotWritten:
        break;
    }
    *context.err << printableText(written.problem) << '\n';
    const QFileInfo destination(path);
    // The --force hint appears only when the writer failed and a regular file, not a link, sits at
    // the path. The records file itself and links get no hint, because --force would not help
    // there.
    if (!options.force && written.outcome == CsvExport::NotWritten && destination.isFile()
        && !destination.isSymLink())
        *context.err << LessonTool::tr("--force replaces it") << '\n';
    return 1;
}

int reset(RecordBook &book, const Options &options, const CommandContext &context)
{
    // With --yes there is no question. Without it, a non-interactive context is refused with
    // status 1, and otherwise the learner is asked.
    if (!options.yes) {
        if (!context.interactive) {
            *context.err << LessonTool::tr("the records are emptied only with --yes when not asked at a terminal")
                         << '\n';
            return 1;
        }
        *context.out << LessonTool::tr("Empty every record in %1? [y/N] ").arg(printableText(book.path()));
        // Flushed so the prompt shows before the answer is read.
        context.out->flush();
        // A context with no readAnswer gives an empty answer. That counts as no, so nothing is
        // emptied; only a trimmed "y" or "yes" in any case goes on.
        const QString answer = context.readAnswer ? context.readAnswer().trimmed().toLower() : QString();
        if (answer != QLatin1String("y") && answer != QLatin1String("yes")) {
            *context.out << LessonTool::tr("nothing changed") << '\n';
            return 1;
        }
    }
    if (!book.reset()) {
        *context.err << LessonTool::tr("the records could not be emptied") << '\n';
        return 1;
    }
    *context.out << LessonTool::tr("the records are empty") << '\n';
    return 0;
}

} // namespace

// Rows go to the file a block at a time as they are read: the export of a
// million answers needs no more memory than that of ten.
constexpr qsizetype kCsvBlockBytes = 256 * 1024;

CsvExport writeAnswersCsv(RecordBook &book, const QString &path, const QString &name, bool mayReplace)
{
    SafeWriteOptions writeOptions;
    writeOptions.mayReplace = mayReplace;
    // The records themselves, whatever name they are given under.
    for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
        if (const std::optional<FileIdentity> identity = fileIdentity(book.path() + suffix))
            writeOptions.neverReplace << *identity;

    CsvExport result;
    // The schedule first, as the records keep it, so that each line can end
    // with its verb's next review; it holds a few numbers a verb.
    const std::optional<QHash<VerbKey, VerbMemory>> schedule = book.verbMemories();
    const QDate today = recordsNow().date();
    // The schedule is read before the writer exists, so a failed read leaves the destination
    // untouched.
    if (!schedule) {
        result.outcome = CsvExport::NotRead;
        return result;
    }

    SafeFileWriter writer(path, writeOptions);
    // The shared failure path. If the destination now is one of the records files, the outcome is
    // RefusedRecordsFile; any other failure is NotWritten with the writer's reason.
    const auto failed = [&] {
        const std::optional<FileIdentity> destination = fileIdentity(path);
        result.outcome = destination && writeOptions.neverReplace.contains(*destination)
            ? CsvExport::RefusedRecordsFile
            : CsvExport::NotWritten;
        result.problem = writer.problem();
        return result;
    };
    if (!writer.open())
        return failed();
    QByteArray block = csvHead();
    bool written = true;
    // The callback returns false after a failed write, which stops the iteration. forEachAnswer
    // then returns true, so `written` is checked before `read`.
    const bool read = book.forEachAnswer([&](const AnswerRow &row) {
        block += csvLine(row, name, *schedule, today);
        ++result.answers;
        if (block.size() >= kCsvBlockBytes) {
            written = writer.write(block);
            block.clear();
        }
        return written;
    });
    // The last, partly filled block goes out here. With no answers, the file holds only the
    // byte-order mark and the headings.
    if (!written || !writer.write(block))
        return failed();
    if (!read) {
        // The writer, never committed, leaves the destination as it was.
        result.outcome = CsvExport::NotRead;
        return result;
    }
    if (!writer.commit())
        return failed();
    result.outcome = CsvExport::Written;
    return result;
}

QByteArray csvHead()
{
    // The UTF-8 byte-order mark comes first; the thirteen headings match csvLine's thirteen fields
    // in order.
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
    // Each field passes through csvField, which puts a quote before text starting with =, +, -, @,
    // tab or CR, and wraps fields holding commas, quotes or line breaks. The comma after the last
    // field is then dropped.
    for (const QString &field : fields)
        line += csvField(field) + QLatin1Char(',');
    line.chop(1);
    return (line + QStringLiteral("\r\n")).toUtf8();
}

QByteArray answersCsv(const QList<AnswerRow> &rows, const QString &name, QDate today)
{
    // Here the schedule is built from `rows` themselves, whereas writeAnswersCsv uses the memories
    // stored in the book.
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
    // Slashes, backslashes, : * ? " < > | and control characters become underscores. For example,
    // "A/B:C" gives fukisoku-records-A_B_C.csv.
    safe.replace(QRegularExpression(QStringLiteral("[/\\\\:*?\"<>|\\x00-\\x1f]")), QStringLiteral("_"));
    return QStringLiteral("fukisoku-records-") + safe + QStringLiteral(".csv");
}

int runRecordsCommand(const QStringList &args, const CommandContext &context)
{
    const std::optional<Options> options = parseOptions(args);
    if (!options) {
        *context.err << LessonTool::tr("usage: %1")
                            .arg(QStringLiteral("fukisoku-lesson records [--csv [FILE] [--name NAME] [--force]] "
                                                "[--reset [--yes]]"))
                     << '\n';
        return 2;
    }
    // With no records file and no --csv, the book is not opened, since opening it would make the
    // folder and the file. --csv goes on, because the export still writes a file.
    if (!QFileInfo::exists(context.recordsPath) && !options->csv) {
        // Nothing to print or empty; no file is made for it.
        *context.out << LessonTool::tr("no records yet (%1)").arg(printableText(context.recordsPath)) << '\n';
        return 0;
    }
    RecordBook book(context.recordsPath);
    if (!book.isOn()) {
        *context.err << LessonTool::tr("the records are off: %1").arg(printableText(book.offReason())) << '\n';
        return 1;
    }
    // parseOptions lets through at most one of --csv and --reset; with neither, the summary is
    // printed.
    if (options->csv)
        return writeCsv(book, *options, context);
    if (options->reset)
        return reset(book, *options, context);
    return printRecords(book, context);
}

int runReviewCommand(const QStringList &args, const CommandContext &context)
{
    // Any argument makes the tool show its usage.
    if (!args.isEmpty())
        return kShowToolUsage;
    if (!QFileInfo::exists(context.recordsPath)) {
        *context.out << LessonTool::tr("no records yet (%1)").arg(printableText(context.recordsPath)) << '\n';
        return 0;
    }
    RecordBook book(context.recordsPath);
    if (!book.isOn()) {
        *context.err << LessonTool::tr("the records are off: %1").arg(printableText(book.offReason())) << '\n';
        return 1;
    }
    const std::optional<QHash<VerbKey, VerbMemory>> memories = book.verbMemories();
    if (!memories) {
        *context.err << LessonTool::tr("the records could not be read") << '\n';
        return 1;
    }
    const QHash<VerbKey, VerbMemory> &schedule = *memories;
    const QDate today = recordsNow().date();
    // Every verb due, in the order the menu's review takes them.
    const ReviewOutlook outlook = reviewOutlook(schedule, today, int(schedule.size()));
    QTextStream &out = *context.out;
    if (outlook.dueCount == 0) {
        if (outlook.nextDue.isValid())
            out << LessonTool::tr("nothing is due today (%1); the next verb is due on %2")
                       .arg(today.toString(Qt::ISODate), outlook.nextDue.toString(Qt::ISODate))
                << '\n';
        else
            out << LessonTool::tr("nothing is due: no verb has been tested yet") << '\n';
        return 0;
    }
    out << LessonTool::tr("%n verbs due today (%1); the menu's review asks the first %2:", nullptr, outlook.dueCount)
               .arg(today.toString(Qt::ISODate), QString::number(kMostReviewVerbs))
        << '\n';
    // Each lesson file is read at most once, however many due verbs need a meaning from it.
    QHash<int, QList<Verb>> lessonFiles;
    for (const VerbKey &verb : outlook.verbs) {
        const std::optional<RecordBook::LatestAnswer> latest = book.latestAnswerOf(verb);
        // A verb with no latest answer prints as lesson 0 with no meaning, since the file lookup
        // below needs a lesson from 1 to lessonCount.
        const int lesson = latest ? latest->origin.lesson : 0;
        QString gloss = latest ? latest->gloss : QString();
        // Answers kept before meanings were recorded: the lesson's file now.
        if (gloss.isEmpty() && lesson >= 1 && lesson <= lessonCount) {
            if (!lessonFiles.contains(lesson))
                lessonFiles.insert(lesson, readLessonFile(lessonPath(lessonFileName(lesson))).verbs);
            gloss = glossIn(lessonFiles.value(lesson), verb);
        }
        const VerbMemory memory = schedule.value(verb);
        out << printableText(formsText(verb)) << "  " << printableText(gloss) << "  "
            << LessonTool::tr("lesson %1  recall %2%  due %3")
                   .arg(QString::number(lesson), QString::number(recallPercent(recallOn(memory, today))),
                        memory.due.toString(Qt::ISODate))
            << '\n';
    }
    return 0;
}
