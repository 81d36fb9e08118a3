#include "windows/flash_window.h"

#include "audio/sound.h"
#include "audio/vbmp3.h"
#include "core/shared_state.h"
#include "core/shuffle.h"
#include "windows/control_array.h"
#include "windows/keyboard.h"
#include "windows/text_fit.h"
#include "windows/window_look.h"

#include <QLayout>
#include <QTimer>

#include <algorithm>

int speedInterval(int option)
{
    static constexpr std::array<int, 3> intervals{1200, 2500, 3500};
    return intervals.at(std::size_t(option));
}

CardMove advanceCard(CardPosition &position, int wordCount)
{
    ++position.FormIndex;
    if (position.FormIndex <= Participle)
        return CardMove::NextForm;
    position.FormIndex = Present;
    ++position.VerbIndex;
    return position.VerbIndex > wordCount ? CardMove::End : CardMove::NextVerb;
}

int msUntilTick(int tick, int interval, qint64 elapsed)
{
    return int(std::max<qint64>(0, qint64(tick) * interval - elapsed));
}

namespace {
// Label3 keeps its place and height and grows to the width of its text.
constexpr int kLabel3EmptyWidth = 20;
constexpr int kMiddleSpeed = 1;
}

Flash::Flash(QWidget *parent)
    : QMainWindow(parent)
    , background(QStringLiteral(":/resources/flash_background.jpg"), devicePixelRatioF())
    , Timer1(new QTimer(this))
{
    ui.setupUi(this);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    pressButtonsWithKeys(this);
    setBackground(ui.centralwidget, QColor(0xC0, 0xFF, 0xC0), background);
    Option1 = controlArray(QStringLiteral("Option1"), std::array{ui.Option1_0, ui.Option1_1, ui.Option1_2});

    // One shot at a time, each aimed at its place in the schedule (see tick()).
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setTimerType(Qt::PreciseTimer);
    Timer1->setSingleShot(true);

    for (int i = 0; i < int(Option1.size()); ++i)
        connect(Option1[i], &QRadioButton::clicked, this, [this, i] { chooseSpeed(i); });
    connect(ui.Command1, &QPushButton::clicked, this, &Flash::start);
    connect(ui.Command2, &QPushButton::clicked, this, &Flash::backToMenu);
    connect(ui.end, &QAction::triggered, this, &Flash::endProgram);
    connect(Timer1, &QTimer::timeout, this, &Flash::tick);

    // The middle speed is shown selected, so it counts as chosen: 2500 ms,
    // not the timer's bare 1000 ms, until another speed is clicked.
    chooseSpeed(kMiddleSpeed);

    ShuffleWords();
    FormIndex = 0;
    VerbIndex = 1;
}

void Flash::chooseSpeed(int option)
{
    interval = speedInterval(option);
    Timer1->setInterval(interval);
}

void Flash::start()
{
    current = State::Running;
    ui.Frame1->hide();
    ui.Label1->show();
    ui.Label3->show();
    ticksDone = 0;
    runClock.start();
    Timer1->start(interval);
    // The first card shows at once, not at the first tick.
    ShowVerb();
}

void Flash::tick()
{
    ++ticksDone;
    CardStep();
    // A tick handled late would delay every later card if the next one were
    // simply one interval away; aiming at start + n·interval keeps the cards
    // on time over a whole lesson.
    if (current == State::Running)
        Timer1->start(msUntilTick(ticksDone + 1, interval, runClock.elapsed()));
}

void Flash::CardStep()
{
    CardPosition position{VerbIndex, FormIndex};
    const CardMove move = advanceCard(position, WordCount);
    VerbIndex = position.VerbIndex;
    FormIndex = position.FormIndex;
    switch (move) {
    case CardMove::NextForm:
        ShowAndSpeak();
        break;
    case CardMove::NextVerb:
        ShowVerb();
        break;
    case CardMove::End:
        backToMenu();
        break;
    }
}

void Flash::ShowVerb()
{
    ui.Label3->setText(WordTable(Gloss, VerbIndex));
    ui.Label3->resize(std::max(kLabel3EmptyWidth, ui.Label3->sizeHint().width()), ui.Label3->height());
    vbmp3_close();
    ShowAndSpeak();
}

void Flash::ShowAndSpeak()
{
    const QString form = WordTable(FormIndex, VerbIndex);
    setFittingText(ui.Label1, form);
    SpeakWord(spokenWord(form, FormIndex));
}

void Flash::stopCards()
{
    Timer1->stop();
    current = State::Closed;
}

void Flash::backToMenu()
{
    stopCards();
    vbmp3_free();
    emit menuRequested();
}

void Flash::endProgram()
{
    stopCards();
    vbmp3_free();
    emit endRequested();
}
