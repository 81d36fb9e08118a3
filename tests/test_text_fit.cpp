// Forms and rows of forms are drawn whole: every form of the six lessons, and
// the longest a teacher's lesson may hold, fits the control that shows it —
// measured with the font the control actually draws with — under the Fusion
// and the Windows styles; a text that fits is drawn at the control's own size.

#include "testsupport.h"

#include "core/shared_state.h"
#include "lesson/lesson_rules.h"
#include "lesson/lessons.h"
#include "records/records.h"
#include "windows/application.h"
#include "windows/flash_window.h"
#include "windows/menu_window.h"
#include "windows/study_window.h"
#include "windows/text_fit.h"
#include "windows/ttest_window.h"

#include <QApplication>
#include <QDir>
#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QStyle>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace Qt::StringLiterals;
using testsupport::control;

namespace {

// The size each control is laid out with, before any text is made smaller.
constexpr qreal kCardPoints = 90;        // Flash: Label1
constexpr qreal kModelLinePoints = 13.8;  // TStudy: Label4
constexpr qreal kListPoints = 10.2;       // TStudy: Label7(k), TTest: Label6(i)
constexpr qreal kRecordPoints = 9;        // FileDlg1: Record(i)

// The longest forms a teacher's lesson may hold: 18 letters of every kind,
// and a real word of 18.
const QString kMixedLetters = u"quickbrownfoxjumps"_s;
const QString kLongWord = u"misunderstandingly"_s;

// A teacher's lesson of long verbs, short ones between them, so that a short
// text follows a long one in every window.
QList<Verb> longVerbs()
{
    return {
        {u"misunderstand"_s, u"misunderstood"_s, u"misunderstood"_s, u"～を誤解する"_s},
        {u"go"_s, u"went"_s, u"gone"_s, u"行く"_s},
        {kMixedLetters, kLongWord, kMixedLetters, u"試す"_s},
        {u"cut"_s, u"cut"_s, u"cut"_s, u"～を切る"_s},
        {u"overcompensate"_s, u"overcompensated"_s, u"overcompensated"_s, u"補いすぎる"_s},
    };
}

// The verbs of the program's own lesson `number`, as the build wrote them.
QList<Verb> builtLesson(int number)
{
    const QString path = lessonFilePath(testsupport::builtProgramFolder(), number);
    const ParsedLesson parsed = readLessonFile(path);
    if (parsed.outcome != ParsedLesson::Complete)
        qFatal("cannot read %s", qPrintable(path));
    return parsed.verbs;
}

// Checks that `label` draws its text whole at the size it should: its own
// when the text fits at that size, a smaller one that fits when it does not.
// Measured with the font the label draws with, against its contents width.
bool drawnWhole(QLabel *label, qreal ownPoints)
{
    label->ensurePolished();
    const QString text = label->text();
    const QFont drawn = label->font();
    QFont own = drawn;
    own.setPointSizeF(ownPoints);
    const qreal width = label->contentsRect().width();
    const qreal drawnWidth = QFontMetricsF(drawn).horizontalAdvance(text);
    const bool fitsAtOwnSize = QFontMetricsF(own).horizontalAdvance(text) <= width;
    const auto say = [&](const char *what) {
        qWarning("%s \"%s\" in %s: %s (drawn at %.2f pt, %.1f of %.1f px)", qPrintable(label->objectName()),
                 qPrintable(text), QApplication::style()->name().toUtf8().constData(), what,
                 drawn.pointSizeF(), drawnWidth, width);
        return false;
    };
    if (drawnWidth > width)
        return say("cut off");
    if (fitsAtOwnSize && !qFuzzyCompare(drawn.pointSizeF(), ownPoints))
        return say("fits, yet not at the label's own size");
    if (!fitsAtOwnSize && drawn.pointSizeF() >= ownPoints)
        return say("too wide, yet not made smaller");
    return true;
}

// Fills the word table with `verbs`, rows 1 on.
void putInWordTable(const QList<Verb> &verbs)
{
    for (int row = 1; row <= verbs.size(); ++row)
        for (int column = 0; column < kWordColumns; ++column)
            WordTable(column, row) = verbs[row - 1][column];
    WordCount = int(verbs.size());
}

// How many entries of the test's answer list are in view; `whole` tells
// whether each is drawn whole.
int visibleEntriesDrawnWhole(TTest *test, bool *whole)
{
    int listed = 0;
    *whole = true;
    for (int i = 0; i < kListEntries; ++i) {
        auto *entry = control<QLabel>(test, u"Label6(%1)"_s.arg(i));
        if (!entry->isVisible())
            continue;
        ++listed;
        *whole = drawnWhole(entry, kListPoints) && *whole;
    }
    return listed;
}

} // namespace

class TextFitTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<testsupport::ProgramUnderTest> program;
    QString styleBefore;

    // Every lesson under each style.
    static void lessonsUnderEachStyle()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<QList<Verb>>("verbs");
        for (const QString style : {u"Fusion"_s, u"Windows"_s}) {
            for (int lesson = 1; lesson <= lessonCount; ++lesson)
                QTest::addRow("%s, lesson %d", qPrintable(style), lesson) << style << builtLesson(lesson);
            QTest::addRow("%s, a teacher's long verbs", qPrintable(style)) << style << longVerbs();
        }
    }

    static void useStyle(const QString &style)
    {
        QVERIFY(QApplication::setStyle(style));
    }

private slots:
    void initTestCase()
    {
        setUpApplication(*qApp);
        styleBefore = QApplication::style()->name();
    }

    void init() { program = std::make_unique<testsupport::ProgramUnderTest>(); }

    void cleanup()
    {
        program.reset();
        QApplication::setStyle(styleBefore);
    }

    void fittingPointSize_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<qreal>("points");
        QTest::addColumn<QString>("text");
        QTest::addColumn<qreal>("width");
        QTest::addColumn<bool>("smaller");

        QTest::newRow("a short form on the card") << u"ＭＳ Ｐ明朝"_s << 90.0 << u"go"_s << 634.0 << false;
        QTest::newRow("a long form on the card") << u"ＭＳ Ｐ明朝"_s << 90.0 << kLongWord << 634.0 << true;
        QTest::newRow("a row in the test list")
            << u"ＭＳ Ｐゴシック"_s << 10.2 << u"〇  understand  understood  understood"_s << 252.0 << true;
        QTest::newRow("the widest line of two counts")
            << u"ＭＳ 明朝"_s << 13.8 << u"go\nmisunderstanding misunderstood"_s << 200.0 << true;
        QTest::newRow("lines that all fit") << u"ＭＳ 明朝"_s << 13.8 << u"go\nwent"_s << 200.0 << false;
        QTest::newRow("no room at all: the smallest size") << u"ＭＳ 明朝"_s << 13.8 << u"go"_s << 0.0 << true;
    }

    // The size is the font's own when the text fits, else the largest that
    // fits, never below the least asked.
    void fittingPointSize()
    {
        QFETCH(QString, family);
        QFETCH(qreal, points);
        QFETCH(QString, text);
        QFETCH(qreal, width);
        QFETCH(bool, smaller);

        QFont font(family);
        font.setPointSizeF(points);
        const qreal size = ::fittingPointSize(font, text, width, 1.0);
        if (!smaller) {
            QCOMPARE(size, points);
            return;
        }
        QVERIFY(size < points);
        QVERIFY(size >= 1.0);
        QFont fitted = font;
        fitted.setPointSizeF(size);
        qreal widest = 0;
        for (const QString &line : text.split(u'\n'))
            widest = qMax(widest, QFontMetricsF(fitted).horizontalAdvance(line));
        if (size > 1.0) {
            QVERIFY2(widest <= width, qPrintable(u"%1 px"_s.arg(widest)));
            // Not much smaller than it must be: 5 % larger would not fit.
            QFont larger = font;
            larger.setPointSizeF(size * 1.05);
            qreal widestLarger = 0;
            for (const QString &line : text.split(u'\n'))
                widestLarger = qMax(widestLarger, QFontMetricsF(larger).horizontalAdvance(line));
            QVERIFY2(widestLarger > width, qPrintable(u"%1 pt would fit too"_s.arg(size * 1.05)));
        }
    }

    void cardsShowEveryFormWhole_data() { lessonsUnderEachStyle(); }

    void cardsShowEveryFormWhole()
    {
        QFETCH(QString, style);
        QFETCH(QList<Verb>, verbs);
        useStyle(style);
        putInWordTable(verbs);
        Flash flash;
        flash.show();
        QTest::mouseClick(control<QPushButton>(&flash, u"Command1"_s), Qt::LeftButton);
        control<QTimer>(&flash, u"Timer1"_s)->stop();
        auto *card = control<QLabel>(&flash, u"Label1"_s);
        QStringList shown;
        for (int step = 0; step < 3 * WordCount; ++step) {
            if (step > 0)
                flash.CardStep();
            shown << card->text();
            QVERIFY(drawnWhole(card, kCardPoints));
        }
        // Every form of the lesson was on a card.
        for (const Verb &verb : verbs)
            for (int column : {Present, Past, Participle})
                QVERIFY2(shown.contains(verb[column]), qPrintable(verb[column]));
    }

    void practiceShowsEveryVerbWhole_data() { lessonsUnderEachStyle(); }

    void practiceShowsEveryVerbWhole()
    {
        QFETCH(QString, style);
        QFETCH(QList<Verb>, verbs);
        useStyle(style);
        putInWordTable(verbs);
        TStudy study;
        study.show();
        auto *modelLine = control<QLabel>(&study, u"Label4"_s);
        for (int verb = 1; verb <= WordCount; ++verb) {
            if (verb > 1)
                testsupport::click(&study, u"Picture2"_s);
            QVERIFY(!modelLine->text().isEmpty());
            QVERIFY(drawnWhole(modelLine, kModelLinePoints));
        }
        int listed = 0;
        for (int k = 0; k < kPracticeListEntries; ++k) {
            auto *entry = control<QLabel>(&study, u"Label7(%1)"_s.arg(k));
            if (!entry->isVisible())
                continue;
            ++listed;
            QVERIFY(drawnWhole(entry, kListPoints));
        }
        QCOMPARE(listed, WordCount);
    }

    void testListShowsEveryAnswerWhole_data() { lessonsUnderEachStyle(); }

    // Right and wrong answers alike, after every answer; the last one while
    // the score is read, before the list goes.
    void testListShowsEveryAnswerWhole()
    {
        QFETCH(QString, style);
        QFETCH(QList<Verb>, verbs);
        useStyle(style);
        TTest *shown = nullptr;
        int listedAtTheScore = -1;
        bool wholeAtTheScore = false;
        program.reset();
        program = std::make_unique<testsupport::ProgramUnderTest>([&](QWidget *, const QString &) {
            listedAtTheScore = visibleEntriesDrawnWhole(shown, &wholeAtTheScore);
        });
        putInWordTable(verbs);
        TTest test;
        shown = &test;
        test.show();
        QApplication::setActiveWindow(&test);
        const int questions = WordCount;
        for (int row = 1; row <= questions; ++row) {
            if (row % 2 == 1)
                for (int column : {Present, Past, Participle})
                    control<QLineEdit>(&test, u"Text%1"_s.arg(column + 1))->setText(WordTable(column, row));
            QTest::mouseClick(control<QPushButton>(&test, u"Command1"_s), Qt::LeftButton);
            if (row == questions)
                break;
            bool whole = false;
            QCOMPARE(visibleEntriesDrawnWhole(&test, &whole), qMin(row, kListEntries));
            QVERIFY(whole);
        }
        QCOMPARE(program->messages().size(), 1);
        QCOMPARE(listedAtTheScore, qMin(questions, kListEntries));
        QVERIFY(wholeAtTheScore);
    }

    // The longest form a lesson may hold still reads on the card: at half the
    // card's size at least, under either style.
    void longestFormReadsOnTheCard_data()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<QString>("form");
        for (const QString style : {u"Fusion"_s, u"Windows"_s}) {
            QTest::addRow("%s, mixed letters", qPrintable(style)) << style << kMixedLetters;
            QTest::addRow("%s, a real word", qPrintable(style)) << style << kLongWord;
        }
    }

    void longestFormReadsOnTheCard()
    {
        QFETCH(QString, style);
        QFETCH(QString, form);
        QCOMPARE(form.size(), kMaxFormLetters);
        QCOMPARE(formFault(form), QString());
        QVERIFY(!formFault(form + u"s"_s).isEmpty());
        useStyle(style);
        putInWordTable({{form, u"go"_s, form, u"試す"_s}});
        Flash flash;
        flash.show();
        QTest::mouseClick(control<QPushButton>(&flash, u"Command1"_s), Qt::LeftButton);
        control<QTimer>(&flash, u"Timer1"_s)->stop();
        auto *card = control<QLabel>(&flash, u"Label1"_s);
        QCOMPARE(card->text(), form);
        QVERIFY(drawnWhole(card, kCardPoints));
        QVERIFY2(drawnPointSize(card) >= kCardPoints / 2, qPrintable(u"%1 pt"_s.arg(drawnPointSize(card))));
        QVERIFY(drawnPointSize(card) < kCardPoints);
        // The next card is short, and as large as the card's own size again;
        // then the long one is as small as before.
        const qreal longSize = drawnPointSize(card);
        flash.CardStep();
        QCOMPARE(card->text(), u"go"_s);
        QCOMPARE(drawnPointSize(card), kCardPoints);
        flash.CardStep();
        QCOMPARE(drawnPointSize(card), longSize);
    }

    // A label keeps what else its style sheet says while its text is made
    // smaller, and has it back whole afterwards.
    void labelKeepsItsOwnStyleSheet()
    {
        QLabel label;
        label.setFixedWidth(100);
        const QString own = u"font: bold 20pt \"ＭＳ 明朝\"; color: #FF0000; background-color: #FFFFC0;"_s;
        label.setStyleSheet(own);
        setFittingText(&label, kLongWord);
        QVERIFY(drawnPointSize(&label) < 20);
        QVERIFY(label.font().bold());
        QCOMPARE(label.palette().color(QPalette::WindowText), QColor(0xFF, 0, 0));
        setFittingText(&label, u"go"_s);
        QCOMPARE(label.styleSheet(), own);
        QCOMPARE(drawnPointSize(&label), 20.0);
    }

    // The widest record a lesson can have fits beside its label.
    void recordsFitTheMenu_data()
    {
        QTest::addColumn<QString>("style");
        for (const QString style : {u"Fusion"_s, u"Windows"_s})
            QTest::newRow(qPrintable(style)) << style;
    }

    void recordsFitTheMenu()
    {
        QFETCH(QString, style);
        useStyle(style);
        FileDlg1 menu;
        menu.show();
        LessonSummary widest;
        widest.verbsTested = kMaxWords;
        widest.best = 100;
        widest.toRedrill = kMaxWords;
        auto *record = control<QLabel>(&menu, u"Record(0)"_s);
        setFittingText(record, summaryText(widest));
        QVERIFY(drawnWhole(record, kRecordPoints));
        LessonSummary narrow;
        narrow.verbsTested = 1;
        narrow.toRedrill = 1;
        setFittingText(record, summaryText(narrow));
        QVERIFY(drawnWhole(record, kRecordPoints));
        QCOMPARE(drawnPointSize(record), kRecordPoints);
    }

    // The pictures of the README: lesson 3's answer list, "understand
    // understood understood" whole in it, and a teacher's long verb on the
    // card. Written where FUKISOKU_SCREENSHOTS names a folder (docs/).
    void screenshotsOfLongForms()
    {
        const QString folder = qEnvironmentVariable("FUKISOKU_SCREENSHOTS");
        QImage list;
        QLabel *understand = nullptr;
        program.reset();
        TTest *shown = nullptr;
        program = std::make_unique<testsupport::ProgramUnderTest>([&](QWidget *, const QString &) {
            list = shown->grab().toImage();
            for (int i = 0; i < kListEntries; ++i) {
                auto *entry = control<QLabel>(shown, u"Label6(%1)"_s.arg(i));
                if (entry->isVisible() && entry->text().contains(u"understand"_s))
                    understand = entry;
            }
            bool whole = false;
            visibleEntriesDrawnWhole(shown, &whole);
            QVERIFY(whole);
        });
        putInWordTable(builtLesson(3));
        {
            TTest test;
            shown = &test;
            test.show();
            QApplication::setActiveWindow(&test);
            for (int row = 1, questions = WordCount; row <= questions; ++row) {
                // One wrong answer among them, as a learner would have.
                if (row != 2)
                    for (int column : {Present, Past, Participle})
                        control<QLineEdit>(&test, u"Text%1"_s.arg(column + 1))->setText(WordTable(column, row));
                QTest::mouseClick(control<QPushButton>(&test, u"Command1"_s), Qt::LeftButton);
            }
            QVERIFY(understand);
            QVERIFY2(understand->text().endsWith(u"understand  understood  understood"_s), qPrintable(understand->text()));
            QCOMPARE(list.size(), test.size() * test.devicePixelRatio());
        }

        putInWordTable({{u"misunderstand"_s, u"misunderstood"_s, u"misunderstood"_s, u"～を誤解する"_s}});
        Flash flash;
        flash.show();
        QTest::mouseClick(control<QPushButton>(&flash, u"Command1"_s), Qt::LeftButton);
        control<QTimer>(&flash, u"Timer1"_s)->stop();
        auto *card = control<QLabel>(&flash, u"Label1"_s);
        QVERIFY(drawnPointSize(card) < kCardPoints);
        QVERIFY(drawnWhole(card, kCardPoints));
        const QImage cardImage = flash.grab().toImage();
        QVERIFY(!cardImage.isNull());

        if (folder.isEmpty())
            return;
        QVERIFY(list.save(folder + u"/test-long-rows.png"_s));
        QVERIFY(cardImage.save(folder + u"/flash-long-verb.png"_s));
    }
};

QTEST_MAIN(TextFitTest)
#include "test_text_fit.moc"
