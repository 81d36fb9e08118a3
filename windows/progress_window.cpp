/*
 * Draws two keyboard-driven widgets with QPainter and builds the progress window around them.
 * AnswerCalendar and ScoreChart each hold their data and a chosen index, and every change of
 * choice goes through choose, which sets the accessible description and tooltip and repaints.
 * ProgressWindow reads the records once in its constructor for the calendar, streak and verb
 * memories, then rereads the lesson file and that lesson's runs and answers in showLesson each
 * time a lesson is chosen. Saving asks for a path through a replaceable chooser; leaving frees the
 * sound component before emitting menuRequested or endRequested.
 */
#include "windows/progress_window.h"

#include "audio/vbmp3.h"
#include "lesson/lessons.h"
#include "windows/keyboard.h"
#include "windows/message_box.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The window's fonts and colours, those of the drills (mapped to the IPA
// fonts at start-up).
const QString kStyle = QStringLiteral(
    "ProgressWindow { background: #C0FFFF; }"
    "QLabel, QComboBox, QTableWidget { font: 10.8pt \"ＭＳ Ｐゴシック\"; }"
    "QLabel[role=\"heading\"] { font: 12pt \"ＭＳ 明朝\"; }"
    "QLabel#streak { font: 13.8pt \"ＭＳ 明朝\"; background: #FFFFE0; padding: 2px 8px; }"
    "QPushButton { font: 12pt \"ＭＳ 明朝\"; padding: 4px 12px; }");

// Cells of the calendar: their side and the gap between them (logical pixels).
constexpr qreal kCell = 13;
// One cell plus one gap is 16 logical pixels, the step from one column or row to the next.
constexpr qreal kGap = 3;
constexpr qreal kDayNames = 18;  // the column of weekday names at the left

// Level 0 (no answers) to kShadeLevels: pale to deep green.
const QColor kShades[kShadeLevels + 1] = {QColor(0xE4, 0xE4, 0xE4), QColor(0xB4, 0xE8, 0xA0),
                                         QColor(0x6C, 0xC8, 0x64), QColor(0x2E, 0x9A, 0x3C),
                                         QColor(0x15, 0x60, 0x24)};

QLabel *heading(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    // This dynamic property is what the stylesheet's QLabel[role="heading"] rule selects.
    label->setProperty("role", QStringLiteral("heading"));
    return label;
}

// The dotted frame a focused control of this program shows.
void drawFocusFrame(QPainter &painter, const QRectF &area, const QColor &colour)
{
    painter.setPen(QPen(colour, 1, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    // Pulling the edges in by half a pixel keeps the one-pixel pen inside the area instead of half
    // outside it.
    painter.drawRect(area.adjusted(0.5, 0.5, -0.5, -0.5));
}

} // namespace

// ---- the calendar -------------------------------------------------------------

AnswerCalendar::AnswerCalendar(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(QStringLiteral("毎日の答えの数"));
}

QSize AnswerCalendar::sizeHint() const
{
    // With 16 weeks: width 18 + 16 × 16 + 3 = 277 and height 7 × 16 + 3 = 115 logical pixels.
    return QSizeF(kDayNames + kCalendarWeeks * (kCell + kGap) + kGap, 7 * (kCell + kGap) + kGap).toSize();
}

void AnswerCalendar::setDays(const QList<CalendarDay> &newDays, QDate today)
{
    days = newDays;
    int total = 0;
    int answered = 0;
    int todayIndex = -1;
    // Sums the answers over all cells, counts the days with at least one answer, and finds today's
    // cell for the first choice.
    for (int i = 0; i < days.size(); ++i) {
        total += days[i].answers;
        answered += days[i].answers > 0;
        if (days[i].day == today)
            todayIndex = i;
    }
    // The week count comes from the cell count, so 112 cells read as 16 weeks.
    setAccessibleName(QStringLiteral("毎日の答えの数（%1週間）：%2日で %3問")
                          .arg(days.size() / 7)
                          .arg(answered)
                          .arg(total));
    // When today is not among the days the index stays -1, choose ignores it and the earlier
    // choice is left as it was.
    choose(todayIndex);
}

QDate AnswerCalendar::chosenDay() const
{
    // With nothing chosen, an invalid QDate.
    return chosen >= 0 ? days[chosen].day : QDate();
}

void AnswerCalendar::choose(int index)
{
    // Out-of-range and future indices are ignored, so the arrow keys stop at the calendar's edges
    // and never land after today.
    if (index < 0 || index >= days.size() || days[index].future)
        return;
    chosen = index;
    const QString text = calendarDayText(days[index]);
    setAccessibleDescription(text);
    setToolTip(text);
    update();
}

QRectF AnswerCalendar::cellRect(int index) const
{
    const int week = index / 7;
    const int weekday = index % 7;
    // Example: index 10 is week 1, weekday 3, at x 18 + 3 + 16 = 37 and y 3 + 48 = 51.
    return {kDayNames + kGap + week * (kCell + kGap), kGap + weekday * (kCell + kGap), kCell, kCell};
}

void AnswerCalendar::paintEvent(QPaintEvent *)
{
    // Logical coordinates only: Qt draws them at the screen's ratio.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(QFont(font().family(), 7));
    // Index 0 is Sunday, matching the calendar's first row.
    static const QString names = QStringLiteral("日月火水木金土");
    painter.setPen(palette().color(QPalette::WindowText));
    // Only rows 1, 3 and 5 get a name, every other row starting from Monday.
    for (int weekday = 1; weekday < 7; weekday += 2)
        painter.drawText(QRectF(0, kGap + weekday * (kCell + kGap), kDayNames, kCell), Qt::AlignCenter,
                         names.at(weekday));
    for (int i = 0; i < days.size(); ++i) {
        // Future cells are skipped, leaving the background to show through.
        if (days[i].future)
            continue;
        painter.setPen(Qt::NoPen);
        // The level is clamped so that any value still picks one of the kShades colours.
        painter.setBrush(kShades[std::clamp(days[i].level, 0, kShadeLevels)]);
        painter.drawRoundedRect(cellRect(i), 2, 2);
    }
    if (chosen >= 0) {
        painter.setPen(QPen(QColor(0x40, 0x40, 0x40), 1.5));
        painter.setBrush(Qt::NoBrush);
        // The outline is one pixel larger on each side so it surrounds the shaded cell.
        painter.drawRoundedRect(cellRect(chosen).adjusted(-1, -1, 1, 1), 2, 2);
    }
    if (hasFocus())
        drawFocusFrame(painter, rect(), palette().color(QPalette::WindowText));
}

void AnswerCalendar::keyPressEvent(QKeyEvent *event)
{
    // Left and Right move a whole column, seven days; Up and Down move one day within a column.
    const int steps[] = {-7, 7, -1, 1};
    const Qt::Key keys[] = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down};
    for (int k = 0; k < 4; ++k)
        if (event->key() == keys[k]) {
            choose(chosen + steps[k]);
            return;
        }
    QWidget::keyPressEvent(event);
}

void AnswerCalendar::mousePressEvent(QMouseEvent *event)
{
    for (int i = 0; i < days.size(); ++i)
        if (cellRect(i).contains(event->position()))
            choose(i);
    QWidget::mousePressEvent(event);
}

// ---- the scores -----------------------------------------------------------------

ScoreChart::ScoreChart(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
}

QSize ScoreChart::sizeHint() const
{
    return {300, 120};
}

QRectF ScoreChart::plotArea() const
{
    // Room at the left for "100", and half a dot at the other edges.
    return QRectF(rect()).adjusted(30, 8, -8, -8);
}

void ScoreChart::setRuns(const QList<LessonRun> &newRuns)
{
    runs = newRuns;
    // The old choice is dropped first, so an empty list leaves nothing chosen.
    chosen = -1;
    if (runs.isEmpty()) {
        setAccessibleName(QStringLiteral("テストの点数：まだありません"));
        setAccessibleDescription(QString());
        setToolTip(QString());
    } else {
        QStringList scores;
        for (const LessonRun &run : runs)
            scores << QStringLiteral("%1点").arg(run.score);
        setAccessibleName(QStringLiteral("テストの点数（%1回）：").arg(runs.size()) + scores.join(QStringLiteral("、")));
        // The newest run, the last in run order, is chosen first.
        choose(int(runs.size()) - 1);
    }
    update();
}

void ScoreChart::choose(int index)
{
    // Out-of-range steps are ignored, so the arrow keys stop at the first and last run.
    if (index < 0 || index >= runs.size())
        return;
    chosen = index;
    const QString text = runText(index, runs[index]);
    setAccessibleDescription(text);
    setToolTip(text);
    update();
}

void ScoreChart::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), Qt::white);
    const QRectF plot = plotArea();
    const QColor ink = palette().color(QPalette::WindowText);
    painter.setFont(QFont(font().family(), 7));
    // Guide lines at 0, 50 and 100 点, solid at 0 and dashed above, each labelled right-aligned in
    // the left margin.
    for (int score : {0, 50, 100}) {
        // The same mapping scorePoints uses, so a dot of equal score sits on its line.
        const qreal y = plot.bottom() - plot.height() * score / 100.0;
        painter.setPen(QPen(QColor(0xC0, 0xC0, 0xC0), 1, score == 0 ? Qt::SolidLine : Qt::DashLine));
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        painter.setPen(ink);
        painter.drawText(QRectF(0, y - 8, plot.left() - 4, 16), Qt::AlignRight | Qt::AlignVCenter,
                         QString::number(score));
    }
    if (runs.isEmpty()) {
        painter.setPen(ink);
        painter.drawText(plot, Qt::AlignCenter, QStringLiteral("まだテストの点数がありません"));
    } else {
        QList<int> scores;
        for (const LessonRun &run : runs)
            scores << run.score;
        // The points follow the runs one to one, so chosen indexes both.
        const QList<QPointF> points = scorePoints(scores, plot);
        painter.setPen(QPen(QColor(0x00, 0x60, 0xC0), 2));
        painter.drawPolyline(points.constData(), int(points.size()));
        painter.setBrush(QColor(0x00, 0x60, 0xC0));
        for (const QPointF &point : points)
            painter.drawEllipse(point, 3, 3);
        if (chosen >= 0) {
            painter.setBrush(Qt::NoBrush);
            painter.setPen(QPen(QColor(0xC0, 0x00, 0x00), 1.5));
            // A larger red ring around the chosen run's dot.
            painter.drawEllipse(points[chosen], 6, 6);
        }
    }
    if (hasFocus())
        drawFocusFrame(painter, rect(), ink);
}

void ScoreChart::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Left) {
        choose(chosen - 1);
        return;
    }
    if (event->key() == Qt::Key_Right) {
        choose(chosen + 1);
        return;
    }
    QWidget::keyPressEvent(event);
}

// ---- the window -------------------------------------------------------------------

QString csvProblemMessage(const CsvExport &written)
{
    // Written gives an empty message; NotWritten falls through to the general line followed by the
    // problem text.
    switch (written.outcome) {
    case CsvExport::Written:
        return {};
    case CsvExport::RefusedRecordsFile:
        return QStringLiteral("記録のファイルそのものには保存できません。別の名前を選んでください。");
    case CsvExport::NotRead:
        return QStringLiteral("記録を最後まで読めませんでした。CSVは保存されていません。");
    case CsvExport::NotWritten:
        break;
    }
    return QStringLiteral("CSVを保存できませんでした。\n") + written.problem;
}

QString ProgressWindow::suggestedCsvPath()
{
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Falls back to the home directory when no documents location is known.
    if (documents.isEmpty())
        documents = QDir::homePath();
    return documents + QStringLiteral("/records.csv");
}

ProgressWindow::ProgressWindow(RecordBook *records, int lesson, Today today, QWidget *parent)
    : QMainWindow(parent)
    , records(records)
    , today(today ? std::move(today) : Today([] { return recordsNow().date(); }))
    , chooseSavePath([](QWidget *parent, const QString &suggested) {
        return QFileDialog::getSaveFileName(parent, QStringLiteral("CSVに保存"), suggested,
                                            QStringLiteral("CSV (*.csv)"));
    })
{
    setObjectName(QStringLiteral("ProgressWindow"));
    setWindowTitle(QStringLiteral("学習の記録"));
    setStyleSheet(kStyle);

    auto *end = menuBar()->addAction(QStringLiteral("終了(&E)"));
    end->setObjectName(QStringLiteral("End"));
    connect(end, &QAction::triggered, this, &ProgressWindow::endProgram);

    auto *area = new QWidget(this);
    setCentralWidget(area);

    lessonChooser = new QComboBox(area);
    lessonChooser->setObjectName(QStringLiteral("lessonChooser"));
    lessonChooser->setAccessibleName(QStringLiteral("レッスン"));
    // Each item holds its lesson number as data and the lesson's title as its tooltip, so item
    // index is the number minus 1.
    for (int number = 1; number <= lessonCount; ++number) {
        lessonChooser->addItem(QStringLiteral("レッスン%1").arg(number), number);
        lessonChooser->setItemData(number - 1, lessonTitle(number), Qt::ToolTipRole);
    }
    streak = new QLabel(area);
    // This object name is what the stylesheet's QLabel#streak rule selects.
    streak->setObjectName(QStringLiteral("streak"));

    calendar = new AnswerCalendar(area);
    calendar->setObjectName(QStringLiteral("answerCalendar"));
    scoreChart = new ScoreChart(area);
    scoreChart->setObjectName(QStringLiteral("scoreChart"));

    // Seven columns, one for each cell showLesson fills per row.
    verbTable = new QTableWidget(0, 7, area);
    verbTable->setObjectName(QStringLiteral("verbTable"));
    verbTable->setAccessibleName(QStringLiteral("動詞ごとの記録"));
    verbTable->setHorizontalHeaderLabels({QStringLiteral("現在形"), QStringLiteral("過去形"),
                                          QStringLiteral("過去分詞"), QStringLiteral("意味"),
                                          QStringLiteral("答え（古い順）"), QStringLiteral("次の復習"),
                                          QStringLiteral("今日の記憶")});
    // Read-only, with selection by whole rows, one at a time.
    verbTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    verbTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    verbTable->setSelectionMode(QAbstractItemView::SingleSelection);
    verbTable->verticalHeader()->hide();
    verbTable->horizontalHeader()->setStretchLastSection(true);
    // Tab leaves the table for the buttons; the arrow keys move inside it.
    verbTable->setTabKeyNavigation(false);

    saveCsvButton = new QPushButton(QStringLiteral("CSVに保存…"), area);
    saveCsvButton->setObjectName(QStringLiteral("saveCsv"));
    backButton = new QPushButton(QStringLiteral("戻る"), area);
    backButton->setObjectName(QStringLiteral("backToMenu"));
    backButton->setAccessibleName(QStringLiteral("メニューに戻る"));

    auto *top = new QHBoxLayout;
    top->addWidget(heading(QStringLiteral("レッスン"), area));
    top->addWidget(lessonChooser);
    top->addStretch();
    top->addWidget(streak);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(saveCsvButton);
    buttons->addStretch();
    buttons->addWidget(backButton);
    auto *layout = new QVBoxLayout(area);
    layout->addLayout(top);
    layout->addWidget(heading(QStringLiteral("毎日の答え（16週間）"), area));
    layout->addWidget(calendar, 0, Qt::AlignLeft);
    layout->addWidget(heading(QStringLiteral("テストの点数"), area));
    layout->addWidget(scoreChart);
    layout->addWidget(heading(QStringLiteral("動詞"), area));
    layout->addWidget(verbTable, 1);
    layout->addLayout(buttons);

    // Tab order follows the layout from top to bottom.
    setTabOrder(lessonChooser, calendar);
    setTabOrder(calendar, scoreChart);
    setTabOrder(scoreChart, verbTable);
    setTabOrder(verbTable, saveCsvButton);
    setTabOrder(saveCsvButton, backButton);

    // activated fires on the user's choice and not on setCurrentIndex, so showLesson setting the
    // index does not call itself again.
    connect(lessonChooser, &QComboBox::activated, this,
            [this](int index) { showLesson(lessonChooser->itemData(index).toInt()); });
    connect(saveCsvButton, &QPushButton::clicked, this, &ProgressWindow::saveCsv);
    connect(backButton, &QPushButton::clicked, this, &ProgressWindow::backToMenu);
    pressButtonsWithKeys(this);

    // The calendar and the schedule cover every lesson: read once.
    const QDate day = this->today();
    if (records && records->isOn()) {
        // Ten years of answers up to today feed both the calendar, which uses only its 16 weeks,
        // and the streak, which may run further back.
        const QMap<QDate, int> perDay = records->answersPerDay(day.addYears(-10), day);
        calendar->setDays(calendarDays(perDay, day), day);
        const int days = currentStreak(perDay, day);
        streak->setText(streakText(days));
        // Each verb's memory as the records keep it, answer by answer.
        memories = records->verbMemories().value_or(QHash<VerbForms, VerbMemory>());
    } else {
        // Without records, an empty map gives an all-zero calendar and a streak of 0.
        calendar->setDays(calendarDays({}, day), day);
        streak->setText(streakText(0));
    }
    streak->setAccessibleName(streak->text());
    // Saving needs records that are on.
    saveCsvButton->setEnabled(records && records->isOn());

    resize(620, 640);
    // The requested lesson is clamped into 1 to lessonCount before it is shown.
    showLesson(std::clamp(lesson, 1, lessonCount));
    lessonChooser->setFocus();
}

void ProgressWindow::showLesson(int lesson)
{
    shownLesson = lesson;
    // Keeps the combo box on the shown lesson, also when called from the constructor.
    lessonChooser->setCurrentIndex(lesson - 1);
    // The lesson as its file reads now: a lesson whose verbs changed has a
    // record of its own.
    const ParsedLesson parsed = readLessonFile(lessonPath(lessonFileName(lesson)));
    // A lesson file that failed to read gives no verbs, so the table has no rows.
    const QList<Verb> verbs = parsed.outcome == ParsedLesson::Failed ? QList<Verb>() : parsed.verbs;
    // The digest of the verbs picks the records that belong to this lesson content, both runs and
    // answers.
    const QString content = lessonDigest(verbs);
    const bool on = records && records->isOn();
    scoreChart->setRuns(on ? records->wholeLessonRuns(lesson, content) : QList<LessonRun>());
    const QList<VerbProgress> rows = verbProgressRows(
        verbs, on ? records->lessonAnswers(lesson, content) : QList<LessonAnswer>(), memories, today());

    // Setting the row count and then every cell replaces the previous lesson's items; the table
    // owns each new item.
    verbTable->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const VerbProgress &row = rows[r];
        const QString cells[] = {row.forms.present, row.forms.past, row.forms.participle, row.gloss,
                                 row.marks,         row.nextReview, row.recall};
        for (int c = 0; c < 7; ++c) {
            auto *item = new QTableWidgetItem(cells[c]);
            // A screen reader hears the column with the value.
            item->setData(Qt::AccessibleTextRole,
                          verbTable->horizontalHeaderItem(c)->text() + QStringLiteral("：") + cells[c]);
            verbTable->setItem(r, c, item);
        }
    }
    // Widths are fitted only after every row is in.
    verbTable->resizeColumnsToContents();
    verbTable->setAccessibleDescription(QStringLiteral("%1の動詞 %2語").arg(lessonTitle(lesson)).arg(rows.size()));
}

void ProgressWindow::saveCsv()
{
    // Returns early when there are no records that are on; the button is disabled in that case
    // anyway.
    if (!records || !records->isOn())
        return;
    // An empty path means the dialog was cancelled.
    const QString path = chooseSavePath(this, suggestedCsvPath());
    if (path.isEmpty())
        return;
    // The dialog has asked before replacing a file.
    const CsvExport written = writeAnswersCsv(*records, path, QString(), true);
    // On success the message gives the number of answers saved and the path.
    if (written.outcome == CsvExport::Written)
        showMessage(this, QStringLiteral("%1問の答えを保存しました。\n%2").arg(written.answers).arg(path));
    else
        showMessage(this, csvProblemMessage(written));
}

void ProgressWindow::backToMenu()
{
    // The menu begins the sound component's next cycle.
    vbmp3_free();
    emit menuRequested();
}

void ProgressWindow::endProgram()
{
    // As in backToMenu, the sound component is freed before the signal.
    vbmp3_free();
    emit endRequested();
}
