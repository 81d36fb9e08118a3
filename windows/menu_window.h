#pragma once

#include "lesson/lesson_file.h"
#include "schedule/schedule.h"
#include "windows/chosen_lesson.h"
#include "ui_menu.h"
#include "windows/window_look.h"

#include <QMainWindow>
#include <QString>

#include <array>

class RecordBook;

// What a lesson label stands for: the lesson file to load and the title the
// drills show.
struct LessonChoice {
    QString file;   // LessonFile, without extension
    QString title;  // LessonTitle
};

// The lesson behind lesson label i (0 to 5).
LessonChoice lessonChoice(int label);

// The message a level button gives instead of opening a drill on a lesson
// without verbs.
inline const QString kNoVerbsMessage = QStringLiteral("このレッスンには単語がありません。");

// The line the menu shows while the learner's records cannot be kept.
inline const QString kRecordsOffMessage = QStringLiteral("記録は保存されていません（記録ファイルを開けません）");

// The main menu: the learner picks a lesson, which loads at once, then one of
// the three drills. The menu is created afresh every time it appears, so its
// load steps (sound component, start-up) run each time.
//
// With a record book, each lesson label has its record beside it, the level
// choice offers to drill only the verbs missed in earlier tests, and a label
// under the lessons offers today's review (the verbs due again, of every
// lesson); a book that is off is named in one line. Without one (null) the
// menu is as it was.
class FileDlg1 : public QMainWindow
{
    Q_OBJECT

public:
    // Which group the menu shows: the lesson labels or the level buttons.
    enum class Screen { LessonList, LevelChoice };

    explicit FileDlg1(RecordBook *records = nullptr, QWidget *parent = nullptr);

    Screen screen() const { return shown; }
    // The lesson loaded last, and whether it is narrowed to the missed verbs.
    const ChosenLesson &chosenLesson() const { return chosen; }

signals:
    // A level button was pressed on a lesson with verbs: 0 flash cards,
    // 1 practice, 2 test, on `lesson`. The window switcher replaces the menu
    // by the drill.
    void drillChosen(int level, const ChosenLesson &lesson);
    // A lesson's record, or the link "学習の記録", was clicked: the window
    // switcher replaces the menu by the progress window on `lesson` (1 to 6).
    void progressChosen(int lesson);
    void endRequested();

private:
    void chooseLesson(int label);
    void backToLessonList();
    void focusFirstDrill();
    void openDrill(int level);
    void endProgram();
    void showScreen(Screen screen);
    void showLessonRecords();
    // Offers the verbs of the loaded lesson missed in earlier tests.
    void offerMissedVerbs();
    // The label of today's review: how many verbs are due, or when the next is.
    void showTodaysReview();
    // Loads the verbs due today, of every lesson, as the lesson to drill.
    void chooseReview();
    void setMissedOnly(bool missedOnly);
    // The progress window on the lesson tested last, or lesson 1.
    void openProgress();

    // Made first, so that the picture decodes while setupUi builds the controls.
    BackgroundDecode background;
    Ui::FileDlg1 ui;
    std::array<ClickableLabel *, 6> Label2;  // the six lesson labels
    std::array<QPushButton *, 3> Command2;   // the level buttons
    std::array<ClickableLabel *, 6> Record;  // each lesson's record, beside its label; opens the progress
    RecordBook *records = nullptr;           // null: the program keeps no records
    QList<Verb> loadedVerbs;                 // the lesson as loaded, in lesson order
    ChosenLesson chosen;                     // what a level button hands to its drill
    ReviewOutlook review;                    // today's review, as the menu appeared
    bool reviewShown = false;                // the label of today's review is offered
    Screen shown = Screen::LessonList;
};
