#include "windows/ttest_window.h"

#include "audio/sound.h"
#include "audio/vbmp3.h"
#include "core/shuffle.h"
#include "lesson/lessons.h"
#include "records/records.h"
#include "windows/control_array.h"
#include "windows/keyboard.h"
#include "windows/message_box.h"
#include "windows/text_fit.h"
#include "windows/window_look.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

const QString kCorrectMark = QStringLiteral("\u3007  ");
const QString kWrongMark = QStringLiteral("\u00D7  ");
const QString kFormSeparator = QStringLiteral("  ");
const QString kCorrectCue = QStringLiteral("OK.mp3");
const QString kWrongCue = QStringLiteral("no.mp3");
// The apostrophe of "'" is Shift+7 on a Japanese keyboard; a bare 7 is a slip.
const QString kApostropheHint = QStringLiteral(" ' はShiftキーと７を同時に押してください！");

// The verbs a run asks: never more than the table holds.
int questionCount()
{
    return std::clamp(WordCount, 0, kMaxWords);
}

} // namespace

QString answerEntry(bool correct, const QString &present, const QString &past,
                    const QString &participle)
{
    return (correct ? kCorrectMark : kWrongMark) + present + kFormSeparator + past
        + kFormSeparator + participle;
}

int questionShownIn(int entry, int answered)
{
    return questionShownIn(entry, answered, listScrollRange(answered));
}

int listScrollRange(int answered)
{
    return std::max(0, answered - kListEntries);
}

int questionShownIn(int entry, int answered, int scrolledPast)
{
    if (entry < 0 || entry >= kListEntries)
        return 0;
    const int firstShown = std::clamp(scrolledPast, 0, listScrollRange(answered)) + 1;
    const int question = firstShown + entry;
    return question <= answered ? question : 0;
}

int testScore(int correctCount, int wordCount)
{
    if (wordCount <= 0)
        return 0;
    // A double quotient times 100, rounded down; for up to 20 verbs this is
    // always the whole-number quotient of 100 × correctCount by wordCount.
    return int(std::floor(double(correctCount) / double(wordCount) * 100.0));
}

QString scoreMessage(int score)
{
    return QStringLiteral("あなたの点数は ") + QChar(u'\r')
        + QStringLiteral(" %1 点です").arg(score);
}

TTest::TTest(RecordBook *records, const ChosenLesson &lesson, QWidget *parent)
    : QMainWindow(parent)
    , background(QStringLiteral(":/resources/ttest_background.jpg"), devicePixelRatioF())
    , records(records)
    , chosen(lesson)
{
    // The layout creates the controls in focus order, so the focus chain is
    // right even where Qt 6.4's setTabOrder leaves a control out of place.
    ui.setupUi(this);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    pressButtonsWithKeys(this);
    for (QLineEdit *box : {ui.Text1, ui.Text2, ui.Text3})
        refuseInputMethod(box);
    setBackground(ui.centralwidget, QColor("#C0FFFF"), background);
    Label8 = controlArray(QStringLiteral("Label8"), std::array{ui.Label8_0, ui.Label8_1, ui.Label8_2});
    Label6 = controlArray(QStringLiteral("Label6"), std::array{
        ui.Label6_0, ui.Label6_1, ui.Label6_2, ui.Label6_3, ui.Label6_4, ui.Label6_5,
        ui.Label6_6, ui.Label6_7, ui.Label6_8, ui.Label6_9, ui.Label6_10, ui.Label6_11,
        ui.Label6_12, ui.Label6_13, ui.Label6_14, ui.Label6_15, ui.Label6_16});

    connect(ui.Command1, &QPushButton::clicked, this, &TTest::MarkAnswer);
    connect(ui.Command2, &QPushButton::clicked, this, &TTest::cancelAnswer);
    connect(ui.Command3, &QPushButton::clicked, this, &TTest::returnToMenu);
    connect(ui.Command4, &QPushButton::clicked, this, [this] { speakForm(Present, ui.Text1); });
    connect(ui.Command6, &QPushButton::clicked, this, [this] { speakForm(Past, ui.Text2); });
    connect(ui.Command7, &QPushButton::clicked, this, [this] { speakForm(Participle, ui.Text3); });
    connect(ui.Command5, &QPushButton::clicked, this, &TTest::restart);
    connect(ui.reviewAnswers, &QPushButton::clicked, this, &TTest::openReview);
    connect(ui.answerScroll, &QScrollBar::valueChanged, this, &TTest::showAnswerList);
    connect(ui.end, &QAction::triggered, this, &TTest::endProgram);
    ui.Text1->installEventFilter(this);
    // The wheel over the list, its entries or the gaps between them, scrolls
    // it (a wheel event that a program sends an entry goes no further).
    ui.centralwidget->installEventFilter(this);
    for (QLabel *entry : Label6)
        entry->installEventFilter(this);

    // Start-up. The focus is left alone, so it starts on Command1, the first
    // control of the focus order.
    ui.Label2->setText(LessonTitle);
    QuestionNo = 1;
    CorrectCount = 0;
    for (QLabel *entry : Label6)
        entry->hide();
    ShuffleWords();
    startRecordedRun();
    ShowQuestion();
}

void TTest::startRecordedRun()
{
    recordedRun = 0;
    if (records)
        recordedRun = records->startRun(chosen.lesson, chosen.wholeLessonDigest, chosen.runKind());
}

void TTest::ShowQuestion()
{
    if (QuestionNo > questionCount()) {
        FinishTest();
        ClearPresentBox();
        return;
    }
    ui.Label3->setText(QStringLiteral(" %1)").arg(QuestionNo));
    ui.Label4->setText(WordTable(Gloss, QuestionNo));
    ClearPresentBox();
}

void TTest::ClearPresentBox()
{
    ui.Text1->clear();
}

void TTest::MarkAnswer()
{
    const int row = QuestionNo;
    if (row < 1 || row > questionCount())
        return;
    const VerbForms stored{WordTable(Present, row), WordTable(Past, row), WordTable(Participle, row)};
    const VerbForms typed{ui.Text1->text(), ui.Text2->text(), ui.Text3->text()};
    const bool correct = typed == stored;

    // Without its cue the answer is not marked: the learner hears a beep and
    // the same question stays.
    if (!PlayCue(correct ? kCorrectCue : kWrongCue))
        return;
    // Recorded once its cue is sounding; a record that cannot be written
    // never holds up the test.
    if (records) {
        if (recordedRun == 0)
            startRecordedRun();
        records->recordAnswer(recordedRun, stored, typed, correct, WordTable(Gloss, row), chosen.originOf(stored));
    }

    if (correct)
        ++CorrectCount;
    answerEntries.append(answerEntry(correct, WordTable(Present, row), WordTable(Past, row),
                                     WordTable(Participle, row)));
    typedAnswers.append(correct ? QString() : typedAnswerText(typed));
    runAnswers.append({Verb{WordTable(Present, row), WordTable(Past, row), WordTable(Participle, row),
                            WordTable(Gloss, row)},
                       typed});
    // A new answer brings the list back to the newest.
    updateListScroll();
    ui.answerScroll->setValue(ui.answerScroll->maximum());
    showAnswerList();
    ++QuestionNo;
    ui.Text1->clear();
    ui.Text2->clear();
    ui.Text3->clear();
    ui.Text1->setFocus();
    ShowQuestion();
}

void TTest::showAnswerList()
{
    for (int entry = 0; entry < kListEntries; ++entry) {
        const int question = questionShownIn(entry, int(answerEntries.size()), ui.answerScroll->value());
        if (question == 0) {
            Label6[entry]->hide();
            continue;
        }
        setFittingText(Label6[entry], answerEntries[question - 1]);
        // A wrong entry tells what was typed; in a scrolled list the text
        // moves with its entry.
        Label6[entry]->setToolTip(typedAnswers[question - 1]);
        Label6[entry]->setAccessibleDescription(typedAnswers[question - 1]);
        Label6[entry]->show();
    }
}

void TTest::updateListScroll()
{
    const int range = listScrollRange(int(answerEntries.size()));
    ui.answerScroll->setRange(0, range);
    ui.answerScroll->setVisible(range > 0);
}

QList<ReviewRow> TTest::wrongAnswers() const
{
    return testState == State::Finished ? reviewRows(runAnswers) : QList<ReviewRow>{};
}

void TTest::openReview()
{
    // Modal to this window and closed like a message box; it goes with it.
    auto *review = new AnswerReview(wrongAnswers(), this);
    review->setAttribute(Qt::WA_DeleteOnClose);
    review->open();
}

void TTest::FinishTest()
{
    Score = std::int16_t(testScore(CorrectCount, questionCount()));
    // Saved before the box opens, so that a program killed while it is open
    // keeps the score.
    if (records)
        records->finishRun(recordedRun, questionCount(), CorrectCount, Score);
    // The answer list stays in view while the score is read.
    showMessage(this, scoreMessage(Score));

    testState = State::Finished;
    showRunControls(false);
    ui.Label4->clear();
    for (QLabel *entry : Label6)
        entry->hide();
    ui.answerScroll->hide();
    // A second Enter restarts the test rather than leaving it.
    ui.Command5->setFocus();
}

void TTest::showRunControls(bool running)
{
    for (QWidget *control : std::initializer_list<QWidget *>{
             ui.Text1, ui.Text2, ui.Text3, ui.Command4, ui.Command6, ui.Command7, ui.Command1, ui.Command2})
        control->setVisible(running);
    ui.Command5->setVisible(!running);
    ui.reviewAnswers->setVisible(!running && !reviewRows(runAnswers).isEmpty());
}

void TTest::speakForm(WordColumn column, QLineEdit *focusAfter)
{
    // The form is spoken as stored: this window makes no exception for "read".
    if (QuestionNo >= 1 && QuestionNo <= questionCount())
        SpeakWord(WordTable(column, QuestionNo));
    focusAfter->setFocus();
}

void TTest::cancelAnswer()
{
    ui.Text1->clear();
    ui.Text2->clear();
    ui.Text3->clear();
    ui.Text1->setFocus();
}

void TTest::restart()
{
    QuestionNo = 1;
    CorrectCount = 0;
    Score = 0;
    answerEntries.clear();
    typedAnswers.clear();
    runAnswers.clear();
    for (QLabel *entry : Label6)
        entry->hide();
    updateListScroll();
    showRunControls(true);
    testState = State::Testing;
    ShuffleWords();
    startRecordedRun();
    ShowQuestion();
}

void TTest::returnToMenu()
{
    vbmp3_free();
    emit menuRequested();
}

void TTest::endProgram()
{
    vbmp3_free();
    emit endRequested();
}

bool TTest::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui.Text1 && event->type() == QEvent::KeyPress)
        return handleFirstBoxKey(static_cast<QKeyEvent *>(event));
    if (event->type() == QEvent::Wheel && ui.answerScroll->isVisible()
        && (watched == ui.centralwidget || std::ranges::find(Label6, watched) != Label6.end())) {
        auto *wheel = static_cast<QWheelEvent *>(event);
        const QRect list = Label6.front()->geometry().united(Label6.back()->geometry())
                               .united(ui.answerScroll->geometry());
        const QPoint at = static_cast<QWidget *>(watched)->mapTo(ui.centralwidget, wheel->position().toPoint());
        if (list.contains(at)) {
            // Whole notches only, each one as many entries as the desktop scrolls lines.
            wheelAngle += wheel->angleDelta().y();
            const int notches = wheelAngle / 120;
            wheelAngle -= notches * 120;
            ui.answerScroll->setValue(ui.answerScroll->value() - notches * QApplication::wheelScrollLines());
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

bool TTest::handleFirstBoxKey(const QKeyEvent *key)
{
    // Only real key presses arrive here: the Enter that confirms an input
    // method's conversion comes as an input method event and never marks.
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (enter && QuestionNo <= questionCount()) {
        MarkAnswer();
        return true;
    }
    if (key->text() == QLatin1String("7")) {
        showMessage(this, kApostropheHint);
        return true;
    }
    return false;
}
