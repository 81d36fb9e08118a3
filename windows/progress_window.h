#pragma once

#include "lessontool/records_command.h"
#include "records/records.h"
#include "windows/progress_data.h"

#include <QDate>
#include <QMainWindow>
#include <QString>
#include <QWidget>

#include <functional>

class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

// The calendar of the last weeks, drawn with QPainter: one column a week,
// Sunday at the top, each day shaded by its answers. With the focus, the
// arrow keys move from day to day, and the day's line is its accessible
// description (and tooltip), so that it reads without sight.
class AnswerCalendar : public QWidget
{
    Q_OBJECT

public:
    explicit AnswerCalendar(QWidget *parent = nullptr);

    void setDays(const QList<CalendarDay> &days, QDate today);
    // The day the keyboard is on (today at first).
    QDate chosenDay() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void choose(int index);
    QRectF cellRect(int index) const;

    QList<CalendarDay> days;
    int chosen = -1;
};

// The whole-lesson test scores over time, in run order, 0 to 100 点, drawn
// with QPainter. The arrow keys step from run to run; the run's line is
// the accessible description.
class ScoreChart : public QWidget
{
    Q_OBJECT

public:
    explicit ScoreChart(QWidget *parent = nullptr);

    void setRuns(const QList<LessonRun> &runs);
    int chosenRun() const { return chosen; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void choose(int index);
    QRectF plotArea() const;

    QList<LessonRun> runs;
    int chosen = -1;
};

// "学習の記録": the learner's progress, opened from the menu in its place
// like a drill. The calendar of answers and the streak over every lesson;
// for the lesson chosen in the combo box, its test scores and a table of its
// verbs (answers as 〇×, next review, recall today); and a button that saves
// every answer as CSV, as the lesson tool's `records --csv` does.
class ProgressWindow : public QMainWindow
{
    Q_OBJECT

public:
    using Today = std::function<QDate()>;
    // Asks where to save the CSV, offering `suggested`; empty: cancelled.
    using SavePathChooser = std::function<QString(QWidget *parent, const QString &suggested)>;

    // Shows `lesson` (1 to 6) of `records`, which outlives the window.
    // `today` gives the learner's day (the clock's, unless a test sets one).
    ProgressWindow(RecordBook *records, int lesson, Today today = {}, QWidget *parent = nullptr);

    int lesson() const { return shownLesson; }
    // Replaces the save dialog (tests give the path themselves).
    void setSavePathChooser(SavePathChooser chooser) { chooseSavePath = std::move(chooser); }

    // The file the save dialog offers: records.csv in the user's documents.
    static QString suggestedCsvPath();

signals:
    void menuRequested();
    void endRequested();

private:
    void showLesson(int lesson);
    void saveCsv();
    void backToMenu();
    void endProgram();

    RecordBook *records = nullptr;
    Today today;
    SavePathChooser chooseSavePath;
    int shownLesson = 1;
    // Every verb's schedule, from all answers of every lesson: read once.
    QHash<VerbKey, VerbMemory> memories;

    QComboBox *lessonChooser = nullptr;
    QLabel *streak = nullptr;
    AnswerCalendar *calendar = nullptr;
    ScoreChart *scoreChart = nullptr;
    QTableWidget *verbTable = nullptr;
    QPushButton *saveCsvButton = nullptr;
    QPushButton *backButton = nullptr;
};

// What the progress window shows when the CSV could not be saved.
QString csvProblemMessage(const CsvExport &written);
