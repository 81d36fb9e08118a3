/*
 * Turns record data into what the progress window shows: calendar cells with their shading and
 * future flag, the answer streak, chart points for test scores, the verb table's rows, and the
 * lines that read them aloud. Each function works from plain values, today included, and keeps no
 * state; calendarDays builds on calendarFirstDay and shadeLevel, and verbProgressRows joins a
 * lesson's answers to the schedule memories.
 */
#include "windows/progress_data.h"

#include <QDateTime>

#include <algorithm>

namespace {

const QString kNever = QStringLiteral("—");

QString shownDate(QDate day)
{
    return day.toString(QStringLiteral("yyyy/MM/dd"));
}

QString weekdayName(QDate day)
{
    static const QString names = QStringLiteral("月火水木金土日");
    // dayOfWeek runs from Monday 1 to Sunday 7, so index 0 of the string is Monday's character.
    return names.at(day.dayOfWeek() - 1);
}

} // namespace

int shadeLevel(int answers)
{
    if (answers <= 0)
        return 0;
    if (answers < 10)
        return 1;
    if (answers < 20)
        return 2;
    if (answers < 40)
        return 3;
    return 4;
}

QDate calendarFirstDay(QDate today, int weeks)
{
    // dayOfWeek: Monday 1 … Sunday 7; the week begins on Sunday.
    const QDate sunday = today.addDays(-(today.dayOfWeek() % 7));
    // Example: on a Thursday (dayOfWeek 4) the Sunday is four days back; with 16 weeks the first
    // day is 105 days before that Sunday.
    return sunday.addDays(-7 * qint64(weeks - 1));
}

QList<CalendarDay> calendarDays(const QMap<QDate, int> &answersPerDay, QDate today, int weeks)
{
    QList<CalendarDay> days;
    const QDate first = calendarFirstDay(today, weeks);
    for (int i = 0; i < weeks * 7; ++i) {
        const QDate day = first.addDays(i);
        // A day missing from the map reads as 0 answers.
        const int answers = answersPerDay.value(day);
        days.append({day, answers, shadeLevel(answers), day > today});
    }
    return days;
}

int currentStreak(const QMap<QDate, int> &answersPerDay, QDate today)
{
    // Example: no answers today, 3 yesterday, 5 the day before and none before that gives a streak
    // of 2.
    QDate day = answersPerDay.value(today) > 0 ? today : today.addDays(-1);
    int streak = 0;
    while (answersPerDay.value(day) > 0) {
        ++streak;
        day = day.addDays(-1);
    }
    return streak;
}

QString streakText(int days)
{
    return QStringLiteral("連続 %1日").arg(days);
}

QString calendarDayText(const CalendarDay &day)
{
    return QStringLiteral("%1（%2）：%3問").arg(shownDate(day.day), weekdayName(day.day)).arg(day.answers);
}

QList<QPointF> scorePoints(const QList<int> &scores, const QRectF &plot)
{
    QList<QPointF> points;
    const qsizetype count = scores.size();
    for (qsizetype i = 0; i < count; ++i) {
        // Example: three scores in a plot at x 30, width 200, land at x 30, 130 and 230; a single
        // score takes the centre, which avoids dividing by zero.
        const qreal x = count == 1 ? plot.center().x() : plot.left() + plot.width() * qreal(i) / qreal(count - 1);
        const qreal score = std::clamp(scores[i], 0, 100);
        points.append({x, plot.bottom() - plot.height() * score / 100.0});
    }
    return points;
}

QString runText(int index, const LessonRun &run)
{
    // An endedAt that does not parse as an ISO date gives an invalid day, and the date is then
    // left out of the line.
    const QDate day = QDateTime::fromString(run.endedAt, Qt::ISODate).date();
    const QString when = day.isValid() ? shownDate(day) + QLatin1Char(' ') : QString();
    return QStringLiteral("%1回目 %2%3点").arg(index + 1).arg(when).arg(run.score);
}

QList<VerbProgress> verbProgressRows(const QList<Verb> &verbs, const QList<LessonAnswer> &answers,
                                     const QHash<VerbKey, VerbMemory> &memories, QDate today)
{
    QList<VerbProgress> rows;
    for (const Verb &verb : verbs) {
        VerbProgress row{formsOf(verb), verb[Gloss], {}, kNever, kNever};
        for (const LessonAnswer &answer : answers)
            if (answer.stored == row.forms)
                row.marks += answer.correct ? QStringLiteral("〇") : QStringLiteral("×");
        if (row.marks.isEmpty())
            row.marks = kNever;
        const auto memory = memories.constFind(row.forms);
        if (memory != memories.cend()) {
            row.nextReview = shownDate(memory->due);
            // Rounded to a whole percent, so 0.836 reads as 84%.
            row.recall = QStringLiteral("%1%").arg(qRound(100.0 * recallOn(*memory, today)));
        }
        rows.append(row);
    }
    return rows;
}
