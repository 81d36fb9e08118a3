/*
 * Runs a practice screen that shows one verb of the shuffled lesson at a time, with its three
 * forms as a model line and a growing list of the verbs reached so far, and checks the forms the
 * learner types. Each text change calls checkTyping; a correct form plays a cue and redraws the
 * same verb, emptying the boxes, while an over-long first box is emptied after another cue. Every
 * handler does nothing unless state is Practising; leaving for the menu or ending sets Leaving,
 * frees the sound component and emits a signal, so later clicks are ignored.
 */
#include "windows/study_window.h"

#include "audio/sound.h"
#include "audio/vbmp3.h"
#include "core/shuffle.h"
#include "windows/control_array.h"
#include "windows/keyboard.h"
#include "windows/message_box.h"
#include "windows/text_fit.h"
#include "windows/window_look.h"

#include <algorithm>

QString modelLine(const WordTableType &table, int row)
{
    return table(Present, row) + u' ' + table(Past, row) + u' ' + table(Participle, row);
}

QString verbNumberText(int number)
{
    return u' ' + QString::number(number) + u')';
}

bool isCorrectForm(const QString &typed, const QString &form)
{
    // An empty box never counts as correct, even against an empty form.
    return !typed.isEmpty() && typed == form;
}

bool isOverLength(const QString &firstBox, const QString &pastForm)
{
    // Characters, not UTF-16 units: a character outside the BMP counts once.
    return firstBox.toUcs4().size() - 1 > pastForm.toUcs4().size();
}

std::array<int, kPracticeListEntries> listEntryVerbs(int highestReached)
{
    std::array<int, kPracticeListEntries> verbs{};
    const int highest = std::clamp(highestReached, 0, kMaxWords);
    // Example: having reached verb 3 gives first 1 and entries 1, 2, 3 when the list holds at
    // least three; unused slots stay 0 and showList skips them.
    const int first = std::max(1, highest - kPracticeListEntries + 1);
    for (int k = 0; k < kPracticeListEntries && first + k <= highest; ++k)
        verbs[k] = first + k;
    return verbs;
}

TStudy::TStudy(QWidget *parent)
    : QMainWindow(parent)
    , background(QStringLiteral(":/resources/study_background.jpg"), devicePixelRatioF())
{
    ui.setupUi(this);
    setFixedSize(sizeHint());
    pressButtonsWithKeys(this);
    for (QLineEdit *box : {ui.Text1, ui.Text2, ui.Text3})
        refuseInputMethod(box);
    setBackground(ui.centralwidget, QColor("#C0FFFF"), background);
    ui.Picture1->setPicture(QStringLiteral(":/resources/previous.png"));
    ui.Picture2->setPicture(QStringLiteral(":/resources/next.png"));
    Label7 = controlArray(QStringLiteral("Label7"),
                          std::array{ui.Label7_0, ui.Label7_1, ui.Label7_2, ui.Label7_3, ui.Label7_4,
                                     ui.Label7_5, ui.Label7_6, ui.Label7_7, ui.Label7_8, ui.Label7_9,
                                     ui.Label7_10, ui.Label7_11, ui.Label7_12, ui.Label7_13,
                                     ui.Label7_14, ui.Label7_15, ui.Label7_16, ui.Label7_17});
    controlArray(QStringLiteral("Label8"), std::array{ui.Label8_0, ui.Label8_1, ui.Label8_2});

    connect(ui.Picture1, &ClickableLabel::clicked, this, &TStudy::previousVerb);
    connect(ui.Picture2, &ClickableLabel::clicked, this, &TStudy::nextVerb);
    connect(ui.Text1, &QLineEdit::textChanged, this, [this] { checkTyping(ui.Text1, Present); });
    connect(ui.Text2, &QLineEdit::textChanged, this, [this] { checkTyping(ui.Text2, Past); });
    connect(ui.Text3, &QLineEdit::textChanged, this, [this] { checkTyping(ui.Text3, Participle); });
    connect(ui.Command5, &QPushButton::clicked, this, [this] { speak(Present, ui.Text1); });
    connect(ui.Command1, &QPushButton::clicked, this, [this] { speak(Past, ui.Text2); });
    connect(ui.Command2, &QPushButton::clicked, this, [this] { speak(Participle, ui.Text3); });
    connect(ui.Command4, &QPushButton::clicked, this, &TStudy::hideModelLine);
    connect(ui.Command3, &QPushButton::clicked, this, &TStudy::backToMenu);
    connect(ui.end, &QAction::triggered, this, &TStudy::endProgram);

    // Every opening starts afresh: a new order, verb 1, a list of one entry.
    ui.Label2->setText(LessonTitle);
    VerbIndex = 1;
    // showList only shows entries and never hides them, so they must start hidden.
    for (QLabel *entry : Label7)
        entry->hide();
    ShuffleWords();
    ShowCurrentVerb();
}

void TStudy::ShowCurrentVerb()
{
    const int r = VerbIndex;
    // Stepping back keeps the list at the furthest verb reached.
    highestVerbReached = std::max(highestVerbReached, r);
    showList();
    ui.Label3->setText(verbNumberText(r));
    ui.Label6->setText(WordTable(Gloss, r));
    setFittingText(ui.Label4, modelLine(WordTable, r));
    // Clearing comes last, so the nested checks it triggers run against the verb just shown.
    ClearInputs();
}

void TStudy::showList()
{
    const auto verbs = listEntryVerbs(highestVerbReached);
    for (int k = 0; k < kPracticeListEntries; ++k) {
        if (verbs[k] == 0)
            continue;
        setFittingText(Label7[k], modelLine(WordTable, verbs[k]));
        Label7[k]->show();
    }
}

void TStudy::ClearInputs()
{
    // Each emptying that changes a box runs that box's check at once, nested.
    ui.Text1->clear();
    ui.Text2->clear();
    ui.Text3->clear();
}

void TStudy::checkTyping(const QLineEdit *box, WordColumn column)
{
    if (state != State::Practising)
        return;
    emit typingChecked(column);
    if (isCorrectForm(box->text(), WordTable(column, VerbIndex))) {
        // Without the cue the form stays in its box and nothing else happens.
        if (!PlayCue(QStringLiteral("OK.mp3")))
            return;
        // Redraws the same verb and empties the boxes; the nested checks then see empty text and
        // find nothing correct.
        ShowCurrentVerb();
    }
    // Runs after every change, including after a correct form has emptied the boxes.
    CheckInputLength();
}

void TStudy::CheckInputLength()
{
    emit inputLengthChecked();
    // Only the first box is measured, and against the past form.
    if (!isOverLength(ui.Text1->text(), WordTable(Past, VerbIndex)))
        return;
    // Without the cue the box keeps its text.
    if (!PlayCue(QStringLiteral("no.mp3")))
        return;
    ui.Text1->clear();
}

void TStudy::previousVerb()
{
    if (state != State::Practising)
        return;
    // Stops at verb 1.
    VerbIndex = std::max(1, VerbIndex - 1);
    ui.Text1->setFocus();
    ShowCurrentVerb();
}

void TStudy::nextVerb()
{
    if (state != State::Practising)
        return;
    if (VerbIndex >= WordCount) {
        // Set before the message, so any handler reached from here on returns at once.
        state = State::Leaving;
        showMessage(this, QStringLiteral("これで単語の練習は終わりです。"));
        vbmp3_free();
        emit menuRequested();
        return;
    }
    ++VerbIndex;
    ui.Text1->setFocus();
    ShowCurrentVerb();
}

void TStudy::speak(WordColumn column, QLineEdit *box)
{
    if (state != State::Practising)
        return;
    SpeakWord(spokenWord(WordTable(column, VerbIndex), column));
    // Focus goes back to the box of the spoken form.
    box->setFocus();
}

void TStudy::hideModelLine()
{
    if (state != State::Practising)
        return;
    // The model line stays empty until the next ShowCurrentVerb writes it again.
    ui.Label4->clear();
    ui.Text1->setFocus();
}

void TStudy::backToMenu()
{
    if (state != State::Practising)
        return;
    // Leaving makes every later handler return at once.
    state = State::Leaving;
    vbmp3_free();
    emit menuRequested();
}

void TStudy::endProgram()
{
    if (state != State::Practising)
        return;
    state = State::Leaving;
    vbmp3_free();
    emit endRequested();
}
