#include "windows/menu_window.h"

#include "audio/vbmp3.h"
#include "core/shared_state.h"
#include "lesson/lesson_file.h"
#include "lesson/lessons.h"
#include "records/records.h"
#include "windows/control_array.h"
#include "windows/keyboard.h"
#include "windows/lesson_drop.h"
#include "windows/message_box.h"
#include "windows/text_fit.h"
#include "windows/window_look.h"

#include <QLayout>
#include <QSignalBlocker>

namespace {

// Puts `verbs` in rows 1, 2, … of the word table, as LoadLesson does.
void putInWordTable(const QList<Verb> &verbs)
{
    for (qsizetype row = 0; row < verbs.size(); ++row)
        for (int column = 0; column < kWordColumns; ++column)
            WordTable(column, int(row) + 1) = verbs[row][column];
    WordCount = int(verbs.size());
}

} // namespace

LessonChoice lessonChoice(int label)
{
    return {lessonFileName(label + 1), lessonTitle(label + 1)};
}

FileDlg1::FileDlg1(RecordBook *records, QWidget *parent)
    : QMainWindow(parent)
    , background(QStringLiteral(":/resources/menu_background.jpg"), devicePixelRatioF())
    , records(records)
{
    ui.setupUi(this);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    pressButtonsWithKeys(this);
    setBackground(ui.centralwidget, QColor(0xC0, 0xFF, 0xFF), background);
    Label2 = controlArray(QStringLiteral("Label2"),
                          std::array{ui.Label2_0, ui.Label2_1, ui.Label2_2, ui.Label2_3, ui.Label2_4, ui.Label2_5});
    Command2 = controlArray(QStringLiteral("Command2"), std::array{ui.Command2_0, ui.Command2_1, ui.Command2_2});
    Record = controlArray(QStringLiteral("Record"),
                          std::array{ui.Record_0, ui.Record_1, ui.Record_2, ui.Record_3, ui.Record_4, ui.Record_5});

    for (int i = 0; i < int(Label2.size()); ++i)
        connect(Label2[i], &ClickableLabel::clicked, this, [this, i] { chooseLesson(i); });
    // A lesson chosen from the keyboard hides its label; the focus goes on to
    // the first drill, so that a second Enter opens it rather than going back.
    for (ClickableLabel *label : Label2)
        connect(label, &ClickableLabel::clickedWithKey, this, &FileDlg1::focusFirstDrill);
    for (int i = 0; i < int(Command2.size()); ++i)
        connect(Command2[i], &QPushButton::clicked, this, [this, i] { openDrill(i); });
    for (int i = 0; i < int(Record.size()); ++i)
        connect(Record[i], &ClickableLabel::clicked, this, [this, i] { emit progressChosen(i + 1); });
    connect(ui.progressLink, &ClickableLabel::clicked, this, &FileDlg1::openProgress);
    connect(ui.todaysReview, &ClickableLabel::clicked, this, &FileDlg1::chooseReview);
    connect(ui.todaysReview, &ClickableLabel::clickedWithKey, this, &FileDlg1::focusFirstDrill);
    connect(ui.Command1, &QPushButton::clicked, this, &FileDlg1::backToLessonList);
    connect(ui.MissedOnly, &QCheckBox::toggled, this, &FileDlg1::setMissedOnly);
    connect(ui.End, &QAction::triggered, this, &FileDlg1::endProgram);
    // A teacher drops a spreadsheet on a lesson label, or gives a lesson back.
    auto *teacherLessons = new LessonDrop(this, Label2);
    connect(teacherLessons, &LessonDrop::lessonChanged, this, [this] {
        showLessonRecords();
        showScreen(shown);
    });

    // Load steps: every appearance of the menu begins a new cycle of the
    // sound component.
    vbmp3_init();
    StartUp();
    if (records && !records->isOn()) {
        ui.RecordsOff->setText(kRecordsOffMessage);
        ui.RecordsOff->setAccessibleName(kRecordsOffMessage);
        ui.RecordsOff->show();
    }
    showLessonRecords();
    showTodaysReview();
    showScreen(Screen::LessonList);
}

void FileDlg1::showTodaysReview()
{
    // In the layout's focus chain (Qt places only focusable controls there),
    // but reached from the keyboard only while there is a review to open.
    ui.todaysReview->setFocusPolicy(Qt::NoFocus);
    if (!records || !records->isOn())
        return;
    const std::optional<QHash<VerbKey, VerbMemory>> memories = records->verbMemories();
    if (!memories || !records->isOn())
        return;  // the read failed or ran away: no review to offer
    review = reviewOutlook(*memories, recordsNow().date());
    const QString text = todaysReviewText(review);
    setFittingText(ui.todaysReview, text);
    ui.todaysReview->setAccessibleName(text);
    // Nothing due: a line to read, not a control to press.
    const bool due = !review.verbs.isEmpty();
    ui.todaysReview->setEnabled(due);
    ui.todaysReview->setFocusPolicy(due ? Qt::TabFocus : Qt::NoFocus);
    reviewShown = true;
}

void FileDlg1::chooseReview()
{
    if (!records || !records->isOn() || review.verbs.isEmpty())
        return;
    QList<Verb> verbs;
    QHash<VerbForms, VerbOrigin> origins;
    // Answers kept before meanings were recorded have none: the meaning then
    // comes from the verb's lesson as its file reads now, each file read once.
    QHash<int, QList<Verb>> lessonFiles;
    for (const VerbKey &verb : review.verbs) {
        const std::optional<RecordBook::LatestAnswer> latest = records->latestAnswerOf(verb);
        const VerbOrigin origin = latest ? latest->origin : VerbOrigin{};
        QString gloss = latest ? latest->gloss : QString();
        if (gloss.isEmpty() && origin.lesson >= 1 && origin.lesson <= lessonCount) {
            if (!lessonFiles.contains(origin.lesson))
                lessonFiles.insert(origin.lesson, readLessonFile(lessonPath(lessonFileName(origin.lesson))).verbs);
            gloss = glossIn(lessonFiles.value(origin.lesson), verb);
        }
        verbs.append(Verb{verb.present, verb.past, verb.participle, gloss});
        origins.insert(verb, origin);
    }
    // The review is no lesson file: nothing is loaded from one for it.
    LessonFile.clear();
    LessonTitle = kReviewTitle;
    putInWordTable(verbs);
    loadedVerbs = verbs;
    chosen = reviewLesson(origins);
    offerMissedVerbs();
    showScreen(Screen::LevelChoice);
}

void FileDlg1::showLessonRecords()
{
    if (!records || !records->isOn())
        return;
    // Only a lesson that has been tested is read: the menu's start does not
    // wait for six files when there is nothing to show beside them.
    const QSet<int> tested = records->lessonsWithRuns();
    for (int i = 0; i < int(Record.size()); ++i) {
        const LessonChoice lesson = lessonChoice(i);
        const int number = lessonNumber(lesson.file);
        QString text;
        if (tested.contains(number)) {
            // The record of the lesson as its file reads now: changed verbs
            // start a record of their own.
            const ParsedLesson parsed = readLessonFile(lessonPath(lesson.file));
            if (parsed.outcome != ParsedLesson::Failed)
                text = summaryText(records->summary(number, lessonDigest(parsed.verbs)));
        }
        setFittingText(Record[i], text);
        Record[i]->setAccessibleName(text.isEmpty() ? QString() : Label2[i]->text().trimmed() + QStringLiteral("の記録：") + text);
        Record[i]->setAccessibleDescription(text.isEmpty() ? QString() : QStringLiteral("学習の記録を開く"));
    }
}

void FileDlg1::showScreen(Screen screen)
{
    shown = screen;
    const bool levels = screen == Screen::LevelChoice;
    ui.Frame1->setVisible(levels);
    ui.Frame6->setVisible(!levels);
    ui.Command1->setVisible(levels);
    // The records go with the lesson labels; the check box with the levels.
    // A record and the link take the Tab focus only where they can be shown.
    for (QLabel *record : Record) {
        record->setVisible(!levels && !record->text().isEmpty());
        record->setFocusPolicy(record->text().isEmpty() ? Qt::NoFocus : Qt::TabFocus);
    }
    const bool progress = records && records->isOn();
    ui.progressLink->setVisible(!levels && progress);
    ui.progressLink->setFocusPolicy(progress ? Qt::TabFocus : Qt::NoFocus);
    ui.todaysReview->setVisible(!levels && reviewShown);
    // The missed verbs are a lesson's: the review has no check box.
    ui.MissedOnly->setVisible(levels && records && records->isOn() && !chosen.review);
}

void FileDlg1::chooseLesson(int label)
{
    const QString oldFile = LessonFile;
    const QString oldTitle = LessonTitle;
    const LessonChoice lesson = lessonChoice(label);
    LessonFile = lesson.file;
    LessonTitle = lesson.title;
    ui.Command1->setVisible(true);
    ui.Frame6->setVisible(false);

    const ParsedLesson loaded = LoadLesson();
    if (loaded.outcome == ParsedLesson::Failed) {
        // Nothing was loaded: the lesson that was there stays the lesson.
        showMessage(this, loaded.message);
        LessonFile = oldFile;
        LessonTitle = oldTitle;
        showScreen(Screen::LessonList);
        return;
    }
    // A lesson is always chosen whole.
    chosen = wholeLesson(LessonFile, loaded.verbs);
    loadedVerbs = loaded.verbs;
    if (loaded.outcome == ParsedLesson::Partial)
        showMessage(this, loaded.message);
    offerMissedVerbs();
    showScreen(Screen::LevelChoice);
}

void FileDlg1::offerMissedVerbs()
{
    int count = 0;
    if (records && records->isOn() && !chosen.review)
        count = int(onlyMissed(loadedVerbs, records->missedVerbs(chosen.lesson, chosen.wholeLessonDigest)).size());
    const QSignalBlocker quiet(ui.MissedOnly);
    ui.MissedOnly->setChecked(false);
    ui.MissedOnly->setText(missedOnlyCaption(count));
    ui.MissedOnly->setEnabled(count > 0);
}

void FileDlg1::setMissedOnly(bool missedOnly)
{
    if (!missedOnly) {
        // The whole lesson again, from its file.
        const ParsedLesson loaded = LoadLesson();
        if (loaded.outcome == ParsedLesson::Failed) {
            // The file has gone since: the missed verbs stay loaded.
            showMessage(this, loaded.message);
            const QSignalBlocker quiet(ui.MissedOnly);
            ui.MissedOnly->setChecked(true);
            return;
        }
        loadedVerbs = loaded.verbs;
        chosen = wholeLesson(LessonFile, loaded.verbs);
        return;
    }
    const QList<Verb> missed = onlyMissed(loadedVerbs, records->missedVerbs(chosen.lesson, chosen.wholeLessonDigest));
    putInWordTable(missed);
    chosen.missedVerbsOnly = true;
}

void FileDlg1::openProgress()
{
    const std::optional<int> last = records ? records->lastTestedLesson() : std::nullopt;
    emit progressChosen(last.value_or(1));
}

void FileDlg1::focusFirstDrill()
{
    if (shown == Screen::LevelChoice)
        Command2[0]->setFocus(Qt::TabFocusReason);
}

void FileDlg1::backToLessonList()
{
    showScreen(Screen::LessonList);
}

void FileDlg1::openDrill(int level)
{
    // An empty lesson file loads with no verbs; a drill on it would show rows
    // left from another lesson or divide by zero.
    if (WordCount == 0) {
        showMessage(this, kNoVerbsMessage);
        return;
    }
    emit drillChosen(level, chosen);
}

void FileDlg1::endProgram()
{
    vbmp3_free();
    emit endRequested();
}
