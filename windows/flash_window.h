#pragma once

#include "ui_flash.h"
#include "windows/window_look.h"

#include <QElapsedTimer>
#include <QMainWindow>

#include <array>

class QTimer;

// Pure rules of the flash cards, apart from the window.

// The card interval of speed option i (0 fast, 1 middle, 2 slow), in ms.
// These are the intervals whatever the captions say.
int speedInterval(int option);

// Where the cards stand: row of WordTable and column shown (0 present form,
// 1 past form, 2 past participle).
struct CardPosition {
    int VerbIndex = 1;
    int FormIndex = 0;
    bool operator==(const CardPosition &) const = default;
};

// What one tick does after moving `position` on.
enum class CardMove {
    NextForm,  // the next form of the same verb
    NextVerb,  // the next verb's meaning and present form
    End        // every verb has been shown
};
CardMove advanceCard(CardPosition &position, int wordCount);

// How long to wait for tick `tick` (counted from 1) when ticks are due every
// `interval` ms from a start `elapsed` ms ago. Each tick is aimed at its own
// place in the schedule, so a late tick does not push the later ones back.
int msUntilTick(int tick, int interval, qint64 elapsed);

// The flash cards: the learner picks a speed and presses Start; the forms of
// every verb of the lesson then appear one at a time in large letters, each
// spoken as it appears, and after the last verb the menu returns.
class Flash : public QMainWindow
{
    Q_OBJECT

public:
    // Choosing a speed, cards running, or gone back (waiting to be destroyed).
    enum class State { Choosing, Running, Closed };

    explicit Flash(QWidget *parent = nullptr);

    State state() const { return current; }
    // The card interval of the chosen speed, in ms.
    int cardInterval() const { return interval; }

    // One tick of Timer1: the next form, the next verb, or the end.
    void CardStep();

signals:
    void menuRequested();
    void endRequested();

private:
    void chooseSpeed(int option);
    void start();
    void tick();
    void ShowVerb();
    void ShowAndSpeak();
    void backToMenu();
    void endProgram();
    void stopCards();

    // Made first, so that the picture decodes while setupUi builds the controls.
    BackgroundDecode background;
    Ui::Flash ui;
    std::array<QRadioButton *, 3> Option1;  // the three speeds
    QTimer *Timer1;                         // due at every card after the first
    QElapsedTimer runClock;                 // time since Start, for the schedule
    int ticksDone = 0;
    int interval = 0;
    int VerbIndex = 1;
    int FormIndex = 0;
    State current = State::Choosing;
};
