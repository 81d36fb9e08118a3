#pragma once

#include "lesson/lesson_file.h"
#include "records/records.h"
#include "schedule/schedule.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QMap>
#include <QPointF>
#include <QRectF>
#include <QString>

// The rules of the progress window "学習の記録", over plain data: what the
// calendar shades, the streak, where the scores go, and the verb table's
// rows. "Today" always comes from the caller.

// The calendar shows this many weeks, one column a week, Sunday at the top.
inline constexpr int kCalendarWeeks = 16;
// Shading levels: 0 for a day without answers, up to this for a busy one.
inline constexpr int kShadeLevels = 4;

// One day of the calendar.
struct CalendarDay {
    QDate day;
    int answers = 0;
    int level = 0;        // shadeLevel(answers)
    bool future = false;  // after today: drawn empty
    bool operator==(const CalendarDay &) const = default;
};

// The shading of a day with `answers`: 0 none, 1 for up to 9, 2 up to 19,
// 3 up to 39 (two tests of a lesson), 4 beyond.
int shadeLevel(int answers);

// The Sunday of the calendar's first column: `weeks` columns ending with the
// week that holds `today`.
QDate calendarFirstDay(QDate today, int weeks = kCalendarWeeks);

// The calendar's days, column by column (week), each column Sunday to
// Saturday: weeks × 7 of them.
QList<CalendarDay> calendarDays(const QMap<QDate, int> &answersPerDay, QDate today, int weeks = kCalendarWeeks);

// The days in a row, each with at least one answer, that end today when
// today has answers, otherwise yesterday; 0 when yesterday had none either.
int currentStreak(const QMap<QDate, int> &answersPerDay, QDate today);

// "連続 5日".
QString streakText(int days);

// How a day reads aloud: "2026/03/05（木）：20問".
QString calendarDayText(const CalendarDay &day);

// Where each score goes in `plot` (logical coordinates): in run order from
// the left edge to the right one (a single run in the middle), 0 点 at the
// bottom and 100 点 at the top.
QList<QPointF> scorePoints(const QList<int> &scores, const QRectF &plot);

// "1回目 2026/03/05 33点": one whole-lesson run as it reads aloud.
QString runText(int index, const LessonRun &run);

// One row of the verb table.
struct VerbProgress {
    VerbForms forms;
    QString gloss;
    QString marks;       // "〇×〇", oldest first; "—" never tested
    QString nextReview;  // "2026/03/09"; "—" never tested
    QString recall;      // "84%" expected today; "—" never tested
    bool operator==(const VerbProgress &) const = default;
};

// The rows for the lesson's `verbs`, in lesson order: each verb's marks from
// `answers` (the lesson's own), its schedule from `memories` (all answers).
QList<VerbProgress> verbProgressRows(const QList<Verb> &verbs, const QList<LessonAnswer> &answers,
                                     const QHash<VerbKey, VerbMemory> &memories, QDate today);
