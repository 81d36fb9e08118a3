#pragma once

#include "lessontool/command_context.h"
#include "records/records.h"
#include "schedule/schedule.h"

// fukisoku-lesson records [--csv [FILE] [--name NAME] [--force]] [--reset [--yes]]
//   no option: each lesson's record (tests, best and last score, the verbs to re-drill);
//   --csv: every answer as CSV for a teacher (UTF-8 with a byte-order mark),
//     streamed through the safe writer; an existing FILE is replaced only
//     with --force, and the records database (or its -wal, -shm) never;
//   --reset: empties the records after a confirmation.
// The records file is the context's `recordsPath`; --reset asks at a terminal
// (`interactive`) and otherwise wants --yes.
int runRecordsCommand(const QStringList &args, const CommandContext &context);

// What writing the CSV came to.
struct CsvExport {
    enum Outcome {
        Written,
        RefusedRecordsFile,  // the path is the records database (or its -wal, -shm)
        NotWritten,          // the destination refused or a write failed: `problem` says why
        NotRead,             // the records could not be read to the end; nothing written
    };
    Outcome outcome = NotWritten;
    qint64 answers = 0;  // rows written
    QString problem;     // the destination's path and the reason, in English
};

// Every answer of `book` to `path` as CSV (answersCsv's text, streamed a block
// at a time) through the safe writer: the whole file or nothing, never
// through a link, never over the records database whatever its name; an
// existing file is replaced only when `mayReplace`. The lesson tool's --csv
// and the progress window's button both write through it.
CsvExport writeAnswersCsv(RecordBook &book, const QString &path, const QString &name, bool mayReplace);

// fukisoku-lesson review
//   today's review: the verbs due, lowest expected recall first, each with its
//   meaning, lesson, recall today and due day; or when the next verb is due.
int runReviewCommand(const QStringList &args, const CommandContext &context);

// The CSV text of `rows`, each row led by the learner's `name` and ending in
// its verb's next review and expected recall on `today`, as scheduled from
// `rows`; lines end in CR LF, and the text starts with a byte-order mark.
QByteArray answersCsv(const QList<AnswerRow> &rows, const QString &name, QDate today);
// Its pieces: the byte-order mark and the line of headings; one answer's
// line, with its verb's memory in `schedule`.
QByteArray csvHead();
QByteArray csvLine(const AnswerRow &row, const QString &name, const QHash<VerbKey, VerbMemory> &schedule, QDate today);

// The file name the CSV gets when none is given: fukisoku-records-NAME.csv.
QString defaultCsvName(const QString &name);
