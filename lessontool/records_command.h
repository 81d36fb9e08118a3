#pragma once

#include "lessontool/command_context.h"
#include "records/records.h"

// fukisoku-lesson records [--csv [FILE] [--name NAME] [--force]] [--reset [--yes]]
//   no option: each lesson's record (tests, best and last score, the verbs to re-drill);
//   --csv: every answer as CSV for a teacher (UTF-8 with a byte-order mark),
//     streamed through the safe writer; an existing FILE is replaced only
//     with --force, and the records database (or its -wal, -shm) never;
//   --reset: empties the records after a confirmation.
// The records file is the context's `recordsPath`; --reset asks at a terminal
// (`interactive`) and otherwise wants --yes.
int runRecordsCommand(const QStringList &args, const CommandContext &context);

// The CSV text of `rows`, each row led by the learner's `name`; lines end in
// CR LF, and the text starts with a byte-order mark.
QByteArray answersCsv(const QList<AnswerRow> &rows, const QString &name);
// Its pieces: the byte-order mark and the line of headings; one answer's line.
QByteArray csvHead();
QByteArray csvLine(const AnswerRow &row, const QString &name);

// The file name the CSV gets when none is given: fukisoku-records-NAME.csv.
QString defaultCsvName(const QString &name);
