#pragma once

#include "records/records.h"

#include <QStringList>
#include <QTextStream>

#include <functional>

// What the lesson tool's "records" command needs from its surroundings, so
// that a test can run it on a fixture.
struct RecordsCommandContext {
    QString recordsPath;         // the records file
    bool interactive = false;    // standard input is a terminal
    std::function<QString()> readAnswer;  // one line from the learner
    QTextStream *out = nullptr;
    QTextStream *err = nullptr;
};

// fukisoku-lesson records [--csv [FILE] [--name NAME]] [--reset [--yes]]
//   no option: each lesson's record (tests, best and last score, the verbs to re-drill);
//   --csv: every answer as CSV for a teacher (UTF-8 with a byte-order mark);
//   --reset: empties the records after a confirmation.
// `args` are those after "records". Returns the exit status: 0 done, 1 failed,
// 2 wrong arguments.
int runRecordsCommand(const QStringList &args, const RecordsCommandContext &context);

// The CSV text of `rows`, each row led by the learner's `name`; lines end in
// CR LF, and the text starts with a byte-order mark.
QByteArray answersCsv(const QList<AnswerRow> &rows, const QString &name);

// The file name the CSV gets when none is given: fukisoku-records-NAME.csv.
QString defaultCsvName(const QString &name);
