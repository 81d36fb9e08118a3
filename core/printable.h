#pragma once

#include <QString>
#include <QStringList>

// Text from a file (a lesson's cell, a file name) as it may be shown on a
// terminal: control characters, which a terminal would act on (escape
// sequences, a NUL, a carriage return over the line), and the marks that
// reverse the direction of text appear as escapes ("\x1b", "\u202e").
QString printableText(const QString &text);

// The problems a command lists: at most `shown` of them, then one line
// "… and N more problems" (or "problem") for the rest.
constexpr int kProblemsShown = 20;
QStringList shownProblems(const QStringList &problems, int shown = kProblemsShown);
