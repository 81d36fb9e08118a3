#pragma once

#include "core/shared_state.h"
#include "windows/answer_review.h"
#include "windows/chosen_lesson.h"
#include "ui_ttest.h"
#include "windows/window_look.h"

#include <QMainWindow>
#include <QStringList>

#include <array>
#include <cstdint>

class QKeyEvent;
class RecordBook;
class QLabel;
class QLineEdit;

// The answer list shows 17 entries; a longer run scrolls it.
constexpr int kListEntries = 17;

// A list entry: the mark "〇  " or "×  ", then the three stored forms of the
// verb separated by two spaces, whatever the learner typed.
QString answerEntry(bool correct, const QString &present, const QString &past,
                    const QString &participle);

// The question (from 1) whose answer list entry `entry` shows once `answered`
// answers are marked, or 0 when the entry is unused. Up to 17 answers fill the
// list from the top; after that the list scrolls so that the newest answer is
// always the last entry.
int questionShownIn(int entry, int answered);

// How many answers a list of `answered` can be scrolled past: 0 up to 17
// answers, then one more for each answer.
int listScrollRange(int answered);

// The same with the list scrolled so that `scrolledPast` answers lie above
// its first entry; an offset out of range is taken as the nearest in range.
int questionShownIn(int entry, int answered, int scrolledPast);

// The score in whole percent, rounded down; 0 for a lesson without verbs.
int testScore(int correctCount, int wordCount);

// "あなたの点数は ", a carriage return, then " 66 点です" for a score of 66.
QString scoreMessage(int score);

// The test: the learner reads the gloss of each verb of the shuffled lesson,
// types its three forms and has them marked; after the last verb the score
// is shown and the test can be run again.
class TTest : public QMainWindow
{
    Q_OBJECT

public:
    enum class State { Testing, Finished };

    // With a record book every marked answer and every run is recorded in it,
    // under `lesson`.
    explicit TTest(RecordBook *records = nullptr, const ChosenLesson &lesson = {}, QWidget *parent = nullptr);

    State state() const { return testState; }

    // The review of the wrong answers of the finished run (what the button
    // 間違えた答えを見る opens); empty while a run goes on or when all were right.
    QList<ReviewRow> wrongAnswers() const;

signals:
    void menuRequested();
    void endRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ShowQuestion();
    void ClearPresentBox();
    void MarkAnswer();
    void FinishTest();
    void showAnswerList();
    // The list's scroll bar, shown only when the list is and it can scroll.
    void updateListScroll();
    void openReview();
    void startRecordedRun();
    // The boxes and buttons of a run, or the restart button once it is over.
    void showRunControls(bool running);
    void speakForm(WordColumn column, QLineEdit *focusAfter);
    void cancelAnswer();
    void restart();
    void returnToMenu();
    void endProgram();
    // The key rules of Text1; true when the key is swallowed.
    bool handleFirstBoxKey(const QKeyEvent *key);

    // Made first, so that the picture decodes while setupUi builds the controls.
    BackgroundDecode background;
    Ui::TTest ui;
    std::array<QLabel *, 3> Label8;             // captions over the three boxes
    std::array<QLabel *, kListEntries> Label6;  // the answer list

    State testState = State::Testing;
    int QuestionNo = 1;             // the question asked, also its row of WordTable
    std::int16_t CorrectCount = 0;  // questions of this run answered correctly
    std::int16_t Score = 0;         // percent of the finished run
    QStringList answerEntries;      // every marked answer of this run, in order
    QStringList typedAnswers;       // what was typed for each wrong one (empty when right)
    QList<RunAnswer> runAnswers;    // every marked answer of this run: the verb and what was typed
    RecordBook *records = nullptr;  // null: nothing is recorded
    ChosenLesson chosen;            // the lesson as the menu chose it, which the runs are recorded under
    qint64 recordedRun = 0;         // this run in the records, 0 when not recorded
    int wheelAngle = 0;             // wheel turned over the list short of a whole notch
};
