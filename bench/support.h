#pragma once

// What the benchmarks share: a clock, the line that reports a set of
// timings, and a program folder of their own.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace bench {

// The steady clock, in nanoseconds and in milliseconds.
std::int64_t nowNs();
double nowMs();

// One line: how many timings, their median, 95th percentile, least and most.
void report(const char *what, std::vector<double> ms);

// Prints `message` on standard error; false, for `return fail(...)`.
bool fail(const char *message);

// Makes `folder` the program folder, with a one-verb lesson 1 (go, went,
// gone) loaded and `cueFile` copied in as each of `cues` ("OK.mp3", ...).
bool prepareOneVerbProgramFolder(const QString &folder, const QString &cueFile, const QStringList &cues);

} // namespace bench
