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
