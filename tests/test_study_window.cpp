#include "audio/sound.h"
#include "audio/vbmp3.h"
#include "core/shared_state.h"
#include "lesson/lesson_file.h"
#include "lesson/lesson_writer.h"
#include "windows/application.h"
#include "windows/menu_window.h"
#include "windows/message_box.h"
#include "windows/study_window.h"
#include "windows/window_switcher.h"

#include "testsupport.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

const Verb kGo{u"go"_s, u"went"_s, u"gone"_s, u"行く"_s};
const Verb kCome{u"come"_s, u"came"_s, u"come"_s, u"来る"_s};
const Verb kRead{u"read"_s, u"read"_s, u"read"_s, u"読む"_s};

// One recorded call in a form that reads well in a failure message.
QString describe(const audio::Call &call)
{
    // An open shows only the file name and its result, so the temporary folder never appears in
    // the expected lists.
    switch (call.kind) {
    case audio::Call::Init: return u"init"_s;
    case audio::Call::Free: return u"free"_s;
    case audio::Call::Close: return u"close"_s;
    case audio::Call::Play: return u"play"_s;
    case audio::Call::Beep: return u"beep"_s;
    case audio::Call::Open:
        return u"open %1 -> %2"_s.arg(QFileInfo(call.path).fileName()).arg(call.result);
    }
    return {};
}

QStringList describe(const QList<audio::Call> &calls)
{
    QStringList lines;
    for (const audio::Call &call : calls)
        lines << describe(call);
    return lines;
}

// The open of the file that `soundWord` ("went.mp3", "OK.mp3") is stored under.
QString openOf(const QString &soundWord, int result = 1)
{
    // result is what the open reported: 1 for a file that opened, 0 for one that is missing, as in
    // the tests that remove a sound first.
    return u"open %1 -> %2"_s.arg(soundFileName(soundWord)).arg(result);
}

// A cue closes the sound first, then opens and plays its file; these are the calls when the file
// is there.
QStringList okCue() { return {u"close"_s, openOf(u"OK.mp3"_s), u"play"_s}; }
QStringList noCue() { return {u"close"_s, openOf(u"no.mp3"_s), u"play"_s}; }

// Indexed by form column, so box(window, Present) is Text1, the first box.
const QStringList kBoxNames{u"Text1"_s, u"Text2"_s, u"Text3"_s};

} // namespace

class StudyWindowTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<testsupport::ProgramUnderTest> program;
    struct Message {
        QWidget *parent;
        QString text;
        qsizetype callsBefore;  // sound calls recorded when it was shown
    };
    QList<Message> messages;
    std::unique_ptr<audio::CallRecorder> recorder;

    // Loads `verbs` as lesson 1 through a real lesson file.
    void loadLesson(const QList<Verb> &verbs)
    {
        // Complete is the only outcome accepted, so a lesson that fails to parse stops the test
        // here.
        QCOMPARE(testsupport::loadAsLessonOne(verbs).outcome, ParsedLesson::Complete);
    }

    void removeSound(const QString &soundWord)
    {
        // Deletes the stored file of `soundWord` from SoundDir, so the open of that word reports
        // 0; the removal itself must succeed.
        QVERIFY(QFile::remove(SoundDir + soundFileName(soundWord)));
    }

    QStringList calls() const { return describe(recorder->calls()); }

    template <typename T = QLabel>
    static T *control(const QWidget &window, const QString &name)
    {
        return testsupport::control<T>(&window, name);
    }

    static QLineEdit *box(const QWidget &window, int column)
    {
        return control<QLineEdit>(window, kBoxNames[column]);
    }

    // The list shows the verbs of `expected` (0 for a hidden entry).
    static void verifyList(const QWidget &window, const std::array<int, kPracticeListEntries> &expected)
    {
        // Entry k must be visible exactly when expected[k] is non-zero, and then show that verb's
        // model line. {1} means entry 0 shows verb 1 and every other entry is hidden.
        for (int k = 0; k < kPracticeListEntries; ++k) {
            const QLabel *entry = control(window, u"Label7(%1)"_s.arg(k));
            QCOMPARE(entry->isVisible(), expected[k] != 0);
            if (expected[k] != 0)
                QCOMPARE(entry->text(), modelLine(WordTable, expected[k]));
        }
    }

    static void click(QWidget &window, const QString &name) { testsupport::click(&window, name); }

private slots:
    void initTestCase()
    {
        setUpApplication(*qApp);
    }

    void init()
    {
        messages.clear();
        // Each message is stored with the number of sound calls recorded so far, so a test can
        // find which calls came after it was shown.
        program = std::make_unique<testsupport::ProgramUnderTest>([this](QWidget *parent, const QString &text) {
            messages.append({parent, text, recorder->calls().size()});
        });
        recorder = std::make_unique<audio::CallRecorder>();
    }

    void cleanup()
    {
        // The recorder goes first, the reverse of the order init made them in.
        recorder.reset();
        program.reset();
    }

    // Which verb each of the 18 entries shows, given the highest verb reached.
    void listEntryVerbs_data()
    {
        QTest::addColumn<int>("highestReached");
        QTest::addColumn<int>("firstShown");  // verb of entry 0; 0 when none shows
        QTest::addColumn<int>("shown");       // entries 0..shown-1 show consecutive verbs

        // For example, highest 19 puts verb 2 in entry 0 and verbs 2 to 19 in the 18 entries;
        // highest 25 shows the same as 20.
        QTest::newRow("nothing shown yet") << 0 << 0 << 0;
        QTest::newRow("first verb") << 1 << 1 << 1;
        QTest::newRow("seven verbs") << 7 << 1 << 7;
        QTest::newRow("list just full") << 18 << 1 << 18;
        QTest::newRow("19 verbs scroll by one") << 19 << 2 << 18;
        QTest::newRow("20 verbs scroll by two") << 20 << 3 << 18;
        QTest::newRow("past the table stays at 20") << 25 << 3 << 18;
    }
    void listEntryVerbs()
    {
        QFETCH(int, highestReached);
        QFETCH(int, firstShown);
        QFETCH(int, shown);
        std::array<int, kPracticeListEntries> expected{};
        // Entries past `shown` stay 0, meaning hidden.
        for (int k = 0; k < shown; ++k)
            expected[k] = firstShown + k;
        QCOMPARE(::listEntryVerbs(highestReached), expected);
    }

    // The window shuffles once as it opens and shows the first verb of the
    // new order (come, read, go for the fixed shuffle).
    void opensAtFirstVerbOfShuffledLesson()
    {
        loadLesson({kGo, kCome, kRead});
        testsupport::FixedShuffle shuffle;
        TStudy window;
        window.show();

        // Six draws, two for each of the three verbs, show the window shuffles once as it opens;
        // nothing is spoken on opening.
        QCOMPARE(shuffle.draws(), 6);
        QCOMPARE((QStringList{WordTable(Present, 1), WordTable(Present, 2), WordTable(Present, 3)}),
                 (QStringList{u"come"_s, u"read"_s, u"go"_s}));
        QCOMPARE(control(window, u"Label2"_s)->text(), u"Ｌｅｓｓｏｎ １"_s);
        QCOMPARE(control(window, u"Label3"_s)->text(), u" 1)"_s);
        QCOMPARE(control(window, u"Label6"_s)->text(), u"来る"_s);
        QCOMPARE(control(window, u"Label4"_s)->text(), u"come came come"_s);
        verifyList(window, {1});
        QCOMPARE(control(window, u"Label7(0)"_s)->text(), u"come came come"_s);
        for (int column = 0; column < 3; ++column)
            QVERIFY(box(window, column)->text().isEmpty());
        QCOMPARE(calls(), QStringList());
    }

    // No Enter key: the cue sounds on the keystroke that completes the form.
    void cueOnCompletingKeyOnly_data()
    {
        QTest::addColumn<int>("column");
        QTest::newRow("present form") << int(Present);
        QTest::newRow("past form") << int(Past);
        QTest::newRow("past participle") << int(Participle);
    }
    void cueOnCompletingKeyOnly()
    {
        QFETCH(int, column);
        loadLesson({kGo});
        TStudy window;
        window.show();
        const QString form = kGo[column];

        // Every key but the last leaves the box short of its form and must make no call.
        for (qsizetype typed = 1; typed < form.size(); ++typed) {
            QTest::keyClick(box(window, column), form[typed - 1].toLatin1());
            QCOMPARE(calls(), QStringList());
        }
        // The completing key sounds the OK cue and empties the box.
        QTest::keyClick(box(window, column), form.back().toLatin1());
        QCOMPARE(calls(), okCue());
        QVERIFY(box(window, column)->text().isEmpty());
    }

    void nearMissesAreNoMatch_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("text");
        QTest::newRow("capital letter") << int(Past) << u"Went"_s;
        QTest::newRow("trailing space") << int(Past) << u"went "_s;
        QTest::newRow("leading space") << int(Participle) << u" gone"_s;
        QTest::newRow("full-width letters") << int(Present) << u"ｇｏ"_s;
        QTest::newRow("one full-width letter") << int(Past) << u"wenｔ"_s;
    }
    void nearMissesAreNoMatch()
    {
        QFETCH(int, column);
        QFETCH(QString, text);
        loadLesson({kGo});
        TStudy window;
        window.show();

        // setText puts the whole text in at once, so each near miss is compared as a whole and
        // must be neither sounded nor cleared.
        box(window, column)->setText(text);  // as pasted
        QCOMPARE(calls(), QStringList());
        QCOMPARE(box(window, column)->text(), text);
    }

    // A right form empties every box before the first box is measured. With
    // "no.mp3" missing an over-long first box beeps and keeps its text; a right
    // past form then sounds the OK cue once and nothing more: no beep from a
    // first box measured before it was emptied.
    void rightFormEmptiesTheBoxesBeforeMeasuringTheFirst()
    {
        loadLesson({kGo});
        // With no.mp3 gone, the "no" cue's open reports 0 and the window beeps instead, leaving
        // the text in place.
        removeSound(u"no.mp3"_s);
        TStudy window;
        window.show();
        QTest::keyClicks(box(window, Present), u"abcdef"_s);
        QCOMPARE(calls(), (QStringList{u"close"_s, openOf(u"no.mp3"_s, 0), u"beep"_s}));
        QCOMPARE(box(window, Present)->text(), u"abcdef"_s);
        QTest::keyClicks(box(window, Participle), u"gon"_s);
        QTest::keyClicks(box(window, Past), u"wen"_s);
        // Cleared so that only the calls of the completing key are compared.
        recorder->clear();

        QTest::keyClick(box(window, Past), 't');
        QCOMPARE(calls(), okCue());
        for (int column = 0; column < 3; ++column)
            QVERIFY(box(window, column)->text().isEmpty());
    }

    // Only Text1 is measured, and against the past form ("went", four characters).
    void overLengthFirstBox_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("noCueFile");
        QTest::addColumn<QStringList>("expectedCalls");
        QTest::addColumn<QString>("expectedText");

        // Measured against "went" (4 characters): five characters pass, and six sound the "no" cue
        // and empty the box. "abcd" is longer than "go" and still passes. With the cue file
        // missing, the box beeps and keeps its text. The past and participle boxes are not
        // measured at all.
        QTest::newRow("six characters") << int(Present) << u"abcdef"_s << false << noCue() << QString();
        QTest::newRow("five characters") << int(Present) << u"abcde"_s << false << QStringList()
                                         << u"abcde"_s;
        QTest::newRow("longer than the present form only")
            << int(Present) << u"abcd"_s << false << QStringList() << u"abcd"_s;
        QTest::newRow("six characters, cue missing")
            << int(Present) << u"abcdef"_s << true
            << QStringList{u"close"_s, openOf(u"no.mp3"_s, 0), u"beep"_s} << u"abcdef"_s;
        QTest::newRow("past form box") << int(Past) << u"abcdefghij"_s << false << QStringList()
                                       << u"abcdefghij"_s;
        QTest::newRow("participle box") << int(Participle) << u"abcdefghij"_s << false
                                        << QStringList() << u"abcdefghij"_s;
    }
    void overLengthFirstBox()
    {
        QFETCH(int, column);
        QFETCH(QString, typed);
        QFETCH(bool, noCueFile);
        QFETCH(QStringList, expectedCalls);
        QFETCH(QString, expectedText);
        loadLesson({kGo});
        if (noCueFile)
            removeSound(u"no.mp3"_s);
        TStudy window;
        window.show();

        QTest::keyClicks(box(window, column), typed);
        QCOMPARE(calls(), expectedCalls);
        QCOMPARE(box(window, column)->text(), expectedText);
    }

    // An empty cell never matches: neither the learner's emptying of a box
    // nor the window's own emptying sounds the cue.
    void emptyBoxIsNeverRight()
    {
        // The table is written directly, with no lesson file, to give verb 1 an empty past cell.
        WordCount = 1;
        WordTable(Present, 1) = u"go"_s;
        WordTable(Past, 1) = QString();
        WordTable(Participle, 1) = u"gone"_s;
        TStudy window;
        window.show();

        // Typing then erasing leaves the box empty, which must not count as matching the empty
        // cell.
        QTest::keyClick(box(window, Past), 'x');
        QTest::keyClick(box(window, Past), Qt::Key_Backspace);
        QVERIFY(box(window, Past)->text().isEmpty());
        QCOMPARE(calls(), QStringList());

        QTest::keyClick(box(window, Past), 'x');
        // Completing "go" sounds one OK cue and empties the past box too; that emptying must not
        // sound a second cue.
        QTest::keyClicks(box(window, Present), u"go"_s);
        QCOMPARE(calls(), okCue());
        QVERIFY(box(window, Past)->text().isEmpty());
    }

    void missingOkCueBeepsAndKeepsText()
    {
        loadLesson({kGo});
        removeSound(u"OK.mp3"_s);
        TStudy window;
        window.show();
        // Command4 empties the model line in Label4, so the test can see whether it gets filled
        // again.
        click(window, u"Command4"_s);
        QTest::keyClick(box(window, Present), 'g');
        QTest::keyClicks(box(window, Past), u"wen"_s);
        // With the OK cue failed, no length check may run and no box may be emptied.
        QSignalSpy lengthChecks(&window, &TStudy::inputLengthChecked);

        QTest::keyClick(box(window, Past), 't');
        QCOMPARE(calls(), (QStringList{u"close"_s, openOf(u"OK.mp3"_s, 0), u"beep"_s}));
        QCOMPARE(box(window, Past)->text(), u"went"_s);
        QCOMPARE(box(window, Present)->text(), u"g"_s);
        QVERIFY(control(window, u"Label4"_s)->text().isEmpty());  // not refreshed
        QCOMPARE(lengthChecks.count(), 0);
    }

    void hiddenModelLineReturnsWithCorrectForm()
    {
        loadLesson({kGo});
        TStudy window;
        window.show();
        QTest::keyClicks(box(window, Past), u"wen"_s);

        // Hiding the model line moves focus to the first box and keeps what was typed.
        click(window, u"Command4"_s);
        QVERIFY(control(window, u"Label4"_s)->text().isEmpty());
        QCOMPARE(window.focusWidget(), box(window, Present));
        QCOMPARE(box(window, Past)->text(), u"wen"_s);

        // A wrong first box and an incomplete third box must not bring the line back; the
        // completed past form does.
        QTest::keyClicks(box(window, Present), u"xyz"_s);
        QTest::keyClicks(box(window, Participle), u"gon"_s);
        QVERIFY(control(window, u"Label4"_s)->text().isEmpty());

        QTest::keyClick(box(window, Past), 't');
        QCOMPARE(control(window, u"Label4"_s)->text(), u"go went gone"_s);
    }

    void previousAtFirstVerbStays()
    {
        loadLesson({kGo, kCome});
        TStudy window;
        window.show();
        QTest::keyClicks(box(window, Present), u"x"_s);
        QTest::keyClicks(box(window, Participle), u"y"_s);
        click(window, u"Command4"_s);
        box(window, Participle)->setFocus();

        // Picture1 steps back. At verb 1 it stays on verb 1 but still empties the boxes, shows the
        // model line again and focuses the first box, with no sound.
        click(window, u"Picture1"_s);
        QCOMPARE(control(window, u"Label3"_s)->text(), u" 1)"_s);
        QCOMPARE(control(window, u"Label4"_s)->text(), modelLine(WordTable, 1));
        QVERIFY(box(window, Present)->text().isEmpty());
        QVERIFY(box(window, Participle)->text().isEmpty());
        QCOMPARE(window.focusWidget(), box(window, Present));
        verifyList(window, {1});
        QCOMPARE(calls(), QStringList());
    }

    // Entry k belongs to verb k + 1; it appears the first time the verb is
    // shown and stays when stepping back.
    void listKeepsEntriesWhenSteppingBack()
    {
        loadLesson({kGo, kCome, kRead});
        TStudy window;
        window.show();

        // Picture2 steps forward and shows the verb's number, its gloss in Label6 and its model
        // line.
        click(window, u"Picture2"_s);
        QCOMPARE(control(window, u"Label3"_s)->text(), u" 2)"_s);
        QCOMPARE(control(window, u"Label6"_s)->text(), WordTable(Gloss, 2));
        QCOMPARE(control(window, u"Label4"_s)->text(), modelLine(WordTable, 2));
        verifyList(window, {1, 2});

        click(window, u"Picture1"_s);
        QCOMPARE(control(window, u"Label3"_s)->text(), u" 1)"_s);
        verifyList(window, {1, 2});

        // Going back and then forward twice reaches verb 3, whose entry joins the two already
        // shown.
        click(window, u"Picture2"_s);
        click(window, u"Picture2"_s);
        verifyList(window, {1, 2, 3});
        QVERIFY(messages.isEmpty());
    }

    // Lessons beyond the 18 entries: the newest verb reached is the last entry.
    void twentyVerbLessonScrolls()
    {
        QList<Verb> verbs;
        for (int i = 0; i < kMaxWords; ++i) {
            const QChar letter(u'a' + i);
            // Each verb gets its own letter, so all the forms differ.
            verbs.append({u"p"_s + letter, u"q"_s + letter, u"r"_s + letter, u"意味"_s});
        }
        loadLesson(verbs);
        TStudy window;
        window.show();

        for (int verb = 2; verb <= kMaxWords; ++verb) {
            click(window, u"Picture2"_s);
            QCOMPARE(control(window, u"Label3"_s)->text(), verbNumberText(verb));
            // At each step, the list must be what listEntryVerbs gives for the verb just reached,
            // which is the highest so far.
            verifyList(window, ::listEntryVerbs(verb));
        }
        QCOMPARE(control(window, u"Label7(17)"_s)->text(), modelLine(WordTable, 20));
        // Five steps back from verb 20 reach verb 15, but the list keeps following the highest
        // verb reached, 20.
        for (int back = 0; back < 5; ++back)
            click(window, u"Picture1"_s);
        QCOMPARE(control(window, u"Label3"_s)->text(), u" 15)"_s);
        verifyList(window, ::listEntryVerbs(20));

        // The typing check reads the verb shown, even at the end of the table.
        for (int forward = 0; forward < 5; ++forward)
            click(window, u"Picture2"_s);
        QTest::keyClicks(box(window, Past), WordTable(Past, 20));
        QCOMPARE(calls(), okCue());
        QVERIFY(messages.isEmpty());
    }

    // Each speaker button speaks its form; the "read" rows are the ones the
    // flash cards are checked with too.
    void speakerButtons_data()
    {
        QTest::addColumn<Verb>("verb");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("spokenWord");
        QTest::addColumn<QString>("focusBox");

        QTest::newRow("present form") << kGo << u"Command5"_s << u"go"_s << u"Text1"_s;
        QTest::newRow("past form") << kGo << u"Command1"_s << u"went"_s << u"Text2"_s;
        QTest::newRow("past participle") << kGo << u"Command2"_s << u"gone"_s << u"Text3"_s;
        // The speaker button and the answer box of each form.
        const QString buttons[] = {u"Command5"_s, u"Command1"_s, u"Command2"_s};
        const QString boxes[] = {u"Text1"_s, u"Text2"_s, u"Text3"_s};
        // Each spoken form of "read" becomes a row that presses the speaker button of its column
        // and expects focus in that column's box.
        for (const testsupport::SpokenForm &form : testsupport::spokenFormsOfRead())
            QTest::newRow(qPrintable(form.row))
                << form.verb << buttons[form.column] << form.spoken << boxes[form.column];
    }
    void speakerButtons()
    {
        QFETCH(Verb, verb);
        QFETCH(QString, button);
        QFETCH(QString, spokenWord);
        QFETCH(QString, focusBox);
        loadLesson({verb});
        // Files for the three forms and for "red" are written, so whichever word the button speaks
        // opens with result 1.
        for (const QString &word : {verb[0], verb[1], verb[2], u"red"_s})
            testsupport::writeSoundFile(word + u".mp3"_s);
        TStudy window;
        window.show();
        QTest::keyClicks(box(window, Participle), u"x"_s);

        click(window, button);
        // A spoken word opens and plays with no close before it, unlike a cue. Focus moves to that
        // form's box, while the typed text and the verb shown stay as they were.
        QCOMPARE(calls(), (QStringList{openOf(spokenWord + u".mp3"_s), u"play"_s}));
        QCOMPARE(window.focusWidget(), control<QWidget>(window, focusBox));
        QCOMPARE(box(window, Participle)->text(), u"x"_s);
        QCOMPARE(control(window, u"Label3"_s)->text(), u" 1)"_s);
    }

    // Past the last verb: the message, then the component is released and the
    // menu comes back in place of the practice.
    void pastLastVerbReturnsToMenu()
    {
        loadLesson({kGo, kCome});
        WindowSwitcher switcher;
        switcher.showDrill(WindowSwitcher::Drill::Practice);
        // A QPointer turns null when the window is deleted, so the test can see the switcher
        // remove it.
        QPointer<TStudy> study = qobject_cast<TStudy *>(switcher.currentWindow());
        QVERIFY(study);

        click(*study, u"Picture2"_s);
        QVERIFY(messages.isEmpty());
        click(*study, u"Picture2"_s);
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages[0].text, u"これで単語の練習は終わりです。"_s);
        QCOMPARE(messages[0].parent, study.data());
        // callsBefore marks where the message fell among the recorded calls, so the call right
        // after it must be the free: the component is released after the message is shown.
        QCOMPARE(calls().mid(messages[0].callsBefore, 1), QStringList{u"free"_s});
        QCOMPARE(calls().count(u"free"_s), 1);

        // A further click before the switcher acts must neither show the message again nor free
        // again.
        click(*study, u"Picture2"_s);  // before the switch: nothing more happens
        QCOMPARE(messages.size(), 1);
        // QTRY_VERIFY keeps processing events until the menu window, FileDlg1, replaces the
        // practice.
        QTRY_VERIFY(qobject_cast<FileDlg1 *>(switcher.currentWindow()));
        QVERIFY(!study);
        QCOMPARE(calls().count(u"free"_s), 1);
    }

    // The return button and the menu entry release the component, then ask
    // the switcher once, however often they are used before it acts.
    void leavingReleasesComponent_data()
    {
        QTest::addColumn<bool>("byMenuEntry");
        QTest::newRow("return button") << false;
        QTest::newRow("menu entry") << true;
    }
    void leavingReleasesComponent()
    {
        QFETCH(bool, byMenuEntry);
        loadLesson({kGo});
        TStudy window;
        window.show();
        QSignalSpy menuRequests(&window, &TStudy::menuRequested);
        QSignalSpy endRequests(&window, &TStudy::endRequested);
        int freesAtRequest = -1;
        // Notes how many frees were recorded when a request signal fires; 1 shows the component
        // was released before the request.
        auto noteFrees = [&] { freesAtRequest = calls().count(u"free"_s); };
        connect(&window, &TStudy::menuRequested, this, noteFrees);
        connect(&window, &TStudy::endRequested, this, noteFrees);

        // Each way is used twice before any switch, yet only one free and one request may result.
        // The return button asks for the menu and the menu entry asks for the end.
        for (int i = 0; i < 2; ++i) {
            if (byMenuEntry)
                control<QAction>(window, u"end"_s)->trigger();
            else
                click(window, u"Command3"_s);
        }
        QCOMPARE(freesAtRequest, 1);
        QCOMPARE(calls(), QStringList{u"free"_s});
        QCOMPARE(menuRequests.count(), byMenuEntry ? 0 : 1);
        QCOMPARE(endRequests.count(), byMenuEntry ? 1 : 0);
    }
};

QTEST_MAIN(StudyWindowTest)
#include "test_study_window.moc"
