#pragma once

#include "ui_menu.h"

#include <QMainWindow>
#include <QString>

#include <array>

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

// The main menu: the learner picks a lesson, which loads at once, then one of
// the three drills. The menu is created afresh every time it appears, so its
// load steps (sound component, start-up) run each time.
class FileDlg1 : public QMainWindow
{
    Q_OBJECT

public:
    // Which group the menu shows: the lesson labels or the level buttons.
    enum class Screen { LessonList, LevelChoice };

    explicit FileDlg1(QWidget *parent = nullptr);

    Screen screen() const { return shown; }

signals:
    // A level button was pressed on a lesson with verbs: 0 flash cards,
    // 1 practice, 2 test. The window switcher replaces the menu by the drill.
    void drillChosen(int level);
    void endRequested();

private:
    void chooseLesson(int label);
    void backToLessonList();
    void openDrill(int level);
    void endProgram();
    void showScreen(Screen screen);

    Ui::FileDlg1 ui;
    std::array<ClickableLabel *, 6> Label2;  // the six lesson labels
    std::array<QPushButton *, 3> Command2;   // the level buttons
    Screen shown = Screen::LessonList;
};
