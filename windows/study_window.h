#pragma once

#include "core/shared_state.h"

#include "ui_study.h"
#include "windows/window_look.h"

#include <QMainWindow>
#include <QString>

#include <array>

class QLabel;
class QLineEdit;

// The practice list has 18 entries, one per verb reached.
constexpr int kPracticeListEntries = 18;

// A verb's model line: present form, past form and past participle of `row`,
// joined by single spaces.
QString modelLine(const WordTableType &table, int row);

// A verb number as the window shows it: a space, the number, ")".
QString verbNumberText(int number);

// Whether a box holds its form. An empty box is never right, even against an
// empty cell, so that the window's own emptying of the boxes cannot match.
bool isCorrectForm(const QString &typed, const QString &form);

// Whether the first box has grown too long: at least two characters longer
// than the past form (the past form, not the present form the box takes).
bool isOverLength(const QString &firstBox, const QString &pastForm);

// The verb (1 to 20) that each list entry shows once the verbs up to
// `highestReached` have been shown, 0 for a hidden entry. Up to 18 verbs the
// entry k shows verb k + 1; beyond that the list scrolls so that the newest
// verb reached is the last entry.
std::array<int, kPracticeListEntries> listEntryVerbs(int highestReached);

// The practice window: the learner copies the three forms of one verb at a
// time; a form typed exactly right sounds the OK cue and empties the boxes.
class TStudy : public QMainWindow
{
    Q_OBJECT

public:
    explicit TStudy(QWidget *parent = nullptr);

signals:
    void menuRequested();
    void endRequested();

    // At the start of each box's typing check and of each length check, so
    // that tests can follow how the checks nest.
    void typingChecked(int column);
    void inputLengthChecked();

private:
    // Leaving stops every handler, so that nothing reads past the last verb
    // or asks twice to leave before the window is gone.
    enum class State { Practising, Leaving };

    void ShowCurrentVerb();
    void ClearInputs();
    void CheckInputLength();
    void showList();
    void checkTyping(const QLineEdit *box, WordColumn column);
    void previousVerb();
    void nextVerb();
    void speak(WordColumn column, QLineEdit *box);
    void hideModelLine();
    void backToMenu();
    void endProgram();

    // Made first, so that the picture decodes while setupUi builds the controls.
    BackgroundDecode background;
    Ui::TStudy ui;
    std::array<QLabel *, kPracticeListEntries> Label7{};  // the verb list, entry 0 at the top
    State state = State::Practising;
    int VerbIndex = 1;           // the row of WordTable shown
    int highestVerbReached = 0;  // the list ends with this verb
};
