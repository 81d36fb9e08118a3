// The learner's records through the real menu and test window: the record
// beside each lesson, the check box that narrows the lesson to the missed
// verbs, what was typed under each wrong entry, and every way the records
// can fail — in which the drills work exactly as without them.
#include "core/shared_state.h"
#include "lesson/lesson_writer.h"
#include "records/records.h"
#include "records/sqlite.h"
#include "windows/application.h"
#include "windows/menu_window.h"
#include "windows/message_box.h"
#include "windows/ttest_window.h"
#include "windows/window_switcher.h"

#include "testsupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <memory>
#include <optional>

using namespace Qt::StringLiterals;
using testsupport::click;
using testsupport::control;

namespace {

const QList<Verb> kLesson = {
    {u"go"_s, u"went"_s, u"gone"_s, u"行く"_s},
    {u"come"_s, u"came"_s, u"come"_s, u"来る"_s},
    {u"make"_s, u"made"_s, u"made"_s, u"～を作る"_s},
};

// Lesson 5 is the one tested here: its label is Label2(4).
const QString kLessonLabel = u"Label2(4)"_s;
const QString kRecordLabel = u"Record(4)"_s;

// Makes a fixture at the records' path before the program starts.
using Prepare = std::function<void(const QString &recordsPath)>;

QByteArray snapshot(const QString &path)
{
    const QFileInfo info(path);
    if (info.isDir())
        return "a folder";
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? "file:" + file.readAll() : "nothing";
}

// A records file as this program writes it, with one answer.
void writeRealRecords(const QString &path)
{
    RecordBook book(path);
    QVERIFY(book.isOn());
    const qint64 run = book.startRun(1, u"x"_s, RunKind::WholeLesson);
    QVERIFY(book.recordAnswer(run, formsOf(kLesson[0]), {}, false));
}

} // namespace

// How QCOMPARE shows a chosen lesson that differs.
char *toString(const ChosenLesson &lesson)
{
    return qstrdup(qPrintable(u"lesson %1, digest %2, missed only %3"_s.arg(lesson.lesson)
                                  .arg(lesson.wholeLessonDigest)
                                  .arg(lesson.missedVerbsOnly)));
}

Q_DECLARE_METATYPE(Prepare)

class RecordsWindowsTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<testsupport::ProgramUnderTest> program;
    QString recordsPath;

    static FileDlg1 *menuOf(WindowSwitcher &switcher)
    {
        auto *menu = qobject_cast<FileDlg1 *>(switcher.currentWindow());
        if (!menu)
            qFatal("the menu is not open");
        return menu;
    }
    static QCheckBox *checkBox(WindowSwitcher &switcher)
    {
        return control<QCheckBox>(menuOf(switcher), u"MissedOnly"_s);
    }
    // Waits for the window switcher to replace the window that asked.
    static QWidget *waitForSwitch(WindowSwitcher &switcher, QPointer<QWidget> old)
    {
        if (!QTest::qWaitFor([&] { return old.isNull(); }, 5000))
            qFatal("the window was not replaced");
        return switcher.currentWindow();
    }

    // Takes the test on the loaded lesson from the menu's level choice,
    // answering wrong (typing "goed" and so on for the past form) every verb
    // whose present form is in `wrong`, and returns to the menu.
    void takeTest(WindowSwitcher &switcher, const QStringList &wrong)
    {
        QPointer<QWidget> menu = switcher.currentWindow();
        click(menu, u"Command2(2)"_s);
        auto *test = qobject_cast<TTest *>(waitForSwitch(switcher, menu));
        QVERIFY(test);
        const int questions = WordCount;
        for (int row = 1; row <= questions; ++row) {
            const bool right = !wrong.contains(WordTable(Present, row));
            control<QLineEdit>(test, u"Text1"_s)->setText(WordTable(Present, row));
            control<QLineEdit>(test, u"Text2"_s)->setText(right ? WordTable(Past, row) : WordTable(Present, row) + u"ed"_s);
            control<QLineEdit>(test, u"Text3"_s)->setText(right ? WordTable(Participle, row) : QString());
            click(test, u"Command1"_s);
        }
        QCOMPARE(test->state(), TTest::State::Finished);
        QPointer<QWidget> finished = test;
        click(test, u"Command3"_s);
        QVERIFY(qobject_cast<FileDlg1 *>(waitForSwitch(switcher, finished)));
    }

    QList<Verb> loadedLesson() const
    {
        QList<Verb> verbs;
        for (int row = 1; row <= WordCount; ++row)
            verbs.append({WordTable(Present, row), WordTable(Past, row), WordTable(Participle, row), WordTable(Gloss, row)});
        return verbs;
    }

private slots:
    void initTestCase()
    {
        setUpApplication(*qApp);
    }

    void init()
    {
        program = std::make_unique<testsupport::ProgramUnderTest>();
        testsupport::writeFile(program->filePath(u"Data/fv5.dat"_s),
                               testsupport::lessonFileBytes(plainLessonText(kLesson)));
        recordsPath = program->besideProgram(u"data/fukisoku/records.sqlite3"_s);
    }

    void cleanup() { program.reset(); }

    // Two tests with mistakes, the re-drill of the missed verbs, and a restart.
    void learnerRedrillsTheMissedVerbs()
    {
        auto book = std::make_unique<RecordBook>(recordsPath);
        QVERIFY(book->isOn());
        auto switcher = std::make_unique<WindowSwitcher>(book.get());
        switcher->showMenu();
        QVERIFY(!control(menuOf(*switcher), u"RecordsOff"_s)->isVisible());
        QVERIFY(!control(menuOf(*switcher), kRecordLabel)->isVisible());

        click(menuOf(*switcher), kLessonLabel);
        QCheckBox *box = checkBox(*switcher);
        QVERIFY(box->isVisible());
        QVERIFY(!box->isEnabled());
        QCOMPARE(box->text(), u"間違えた動詞だけ（0語）"_s);

        takeTest(*switcher, {u"go"_s, u"make"_s});
        QCOMPARE(program->messages().takeLast(), scoreMessage(33));
        auto *record = control<QLabel>(menuOf(*switcher), kRecordLabel);
        QVERIFY(record->isVisible());
        QCOMPARE(record->text(), u"最高 33点・苦手 2"_s);
        QCOMPARE(record->accessibleName(), u"不規則動詞　５の記録：最高 33点・苦手 2"_s);
        QVERIFY(!control(menuOf(*switcher), u"Record(0)"_s)->isVisible());

        click(menuOf(*switcher), kLessonLabel);
        QVERIFY(!record->isVisible());
        box = checkBox(*switcher);
        QVERIFY(box->isEnabled());
        QCOMPARE(box->text(), u"間違えた動詞だけ（2語）"_s);
        // Checked: just the missed verbs, in lesson order; unchecked: the whole lesson.
        box->click();
        QCOMPARE(loadedLesson(), (QList<Verb>{kLesson[0], kLesson[2]}));
        QCOMPARE(LessonTitle, u"Ｌｅｓｓｏｎ ５"_s);
        QVERIFY(menuOf(*switcher)->chosenLesson().missedVerbsOnly);
        box->click();
        QCOMPARE(loadedLesson(), kLesson);
        QVERIFY(!menuOf(*switcher)->chosenLesson().missedVerbsOnly);
        // Choosing the lesson again loads it whole, unchecked.
        box->click();
        click(menuOf(*switcher), u"Command1"_s);
        click(menuOf(*switcher), kLessonLabel);
        QVERIFY(!checkBox(*switcher)->isChecked());
        QCOMPARE(loadedLesson(), kLesson);

        // The re-drill: "go" right now, "make" wrong again.
        checkBox(*switcher)->click();
        takeTest(*switcher, {u"make"_s});
        QCOMPARE(program->messages().takeLast(), scoreMessage(50));
        // A missed-verbs run gives no best score.
        QCOMPARE(control<QLabel>(menuOf(*switcher), kRecordLabel)->text(), u"最高 33点・苦手 1"_s);

        // A second whole test, all right but "come".
        click(menuOf(*switcher), kLessonLabel);
        QCOMPARE(checkBox(*switcher)->text(), u"間違えた動詞だけ（1語）"_s);
        takeTest(*switcher, {u"come"_s});
        QCOMPARE(control<QLabel>(menuOf(*switcher), kRecordLabel)->text(), u"最高 66点・苦手 1"_s);

        // The program ends and starts again: the record is still there.
        switcher.reset();
        book.reset();
        book = std::make_unique<RecordBook>(recordsPath);
        switcher = std::make_unique<WindowSwitcher>(book.get());
        switcher->showMenu();
        QCOMPARE(control<QLabel>(menuOf(*switcher), kRecordLabel)->text(), u"最高 66点・苦手 1"_s);
        click(menuOf(*switcher), kLessonLabel);
        checkBox(*switcher)->click();
        QCOMPARE(loadedLesson(), QList<Verb>{kLesson[1]});

        // A lesson whose verbs change starts a record of its own.
        switcher.reset();
        testsupport::writeFile(programFolder() + u"/Data/fv5.dat"_s,
                               testsupport::lessonFileBytes(plainLessonText(kLesson.mid(0, 2))));
        switcher = std::make_unique<WindowSwitcher>(book.get());
        switcher->showMenu();
        QVERIFY(!control(menuOf(*switcher), kRecordLabel)->isVisible());
    }

    // A later whole-lesson test that scores lower leaves the best score as
    // it was; the verbs to re-drill follow the later test.
    void bestScoreOutlastsALowerLaterTest()
    {
        RecordBook book(recordsPath);
        QVERIFY(book.isOn());
        WindowSwitcher switcher(&book);
        switcher.showMenu();
        click(menuOf(switcher), kLessonLabel);
        takeTest(switcher, {u"come"_s});
        QCOMPARE(program->messages().takeLast(), scoreMessage(66));
        QCOMPARE(control<QLabel>(menuOf(switcher), kRecordLabel)->text(), u"最高 66点・苦手 1"_s);

        click(menuOf(switcher), kLessonLabel);
        takeTest(switcher, {u"go"_s, u"make"_s});
        QCOMPARE(program->messages().takeLast(), scoreMessage(33));
        auto *record = control<QLabel>(menuOf(switcher), kRecordLabel);
        QCOMPARE(record->text(), u"最高 66点・苦手 2"_s);
        QCOMPARE(record->accessibleName(), u"不規則動詞　５の記録：最高 66点・苦手 2"_s);
    }

    // The level button hands the test the lesson as chosen: its number, the
    // digest of the whole lesson (also when narrowed to the missed verbs, so
    // that a re-drill counts for the lesson's own record) and the narrowing.
    void theMenuHandsTheTestTheChosenLesson()
    {
        RecordBook book(recordsPath);
        QVERIFY(book.isOn());
        WindowSwitcher switcher(&book);
        switcher.showMenu();
        const ChosenLesson whole{5, lessonDigest(kLesson), false};
        for (const bool missedOnly : {false, true}) {
            click(menuOf(switcher), kLessonLabel);
            if (missedOnly)
                checkBox(switcher)->click();
            QSignalSpy chosen(menuOf(switcher), &FileDlg1::drillChosen);
            takeTest(switcher, missedOnly ? QStringList{} : QStringList{u"come"_s});
            QCOMPARE(chosen.size(), 1);
            QCOMPARE(chosen[0][0].toInt(), 2);
            ChosenLesson expected = whole;
            expected.missedVerbsOnly = missedOnly;
            QCOMPARE(chosen[0][1].value<ChosenLesson>(), expected);
        }
        // Both runs went to lesson 5 as it is: "come" was wrong, then right.
        QCOMPARE(book.summary(5, whole.wholeLessonDigest), (LessonSummary{3, 1, 66, 66, 0}));
    }

    // A wrong entry tells what was typed; in a scrolled list the text moves
    // with its entry.
    void wrongEntriesShowWhatWasTyped()
    {
        QList<Verb> verbs;
        for (int n = 1; n <= 20; ++n)
            verbs.append({u"present%1"_s.arg(n), u"past%1"_s.arg(n), u"participle%1"_s.arg(n), u"意味%1"_s.arg(n)});
        QCOMPARE(testsupport::loadAsLessonOne(verbs).outcome, ParsedLesson::Complete);
        RecordBook book(recordsPath);
        TTest test(&book, wholeLesson(LessonFile, verbs));
        test.show();
        const auto type = [&](const QString &a, const QString &b, const QString &c) {
            control<QLineEdit>(&test, u"Text1"_s)->setText(a);
            control<QLineEdit>(&test, u"Text2"_s)->setText(b);
            control<QLineEdit>(&test, u"Text3"_s)->setText(c);
            click(&test, u"Command1"_s);
        };
        // Question q is answered with "typed<q>" as its past form, except that
        // every third is right.
        QStringList expected;
        for (int q = 1; q <= 19; ++q) {
            if (q % 3 == 0) {
                type(WordTable(Present, q), WordTable(Past, q), WordTable(Participle, q));
                expected << QString();
            } else {
                type(WordTable(Present, q), u"typed%1"_s.arg(q), QString());
                expected << u"あなたの答え： %1  typed%2  （空欄）"_s.arg(WordTable(Present, q)).arg(q);
            }
            const int answered = q;
            for (int entry = 0; entry < kListEntries; ++entry) {
                const int shown = questionShownIn(entry, answered);
                if (shown == 0)
                    continue;
                auto *label = control<QLabel>(&test, u"Label6(%1)"_s.arg(entry));
                QCOMPARE(label->toolTip(), expected[shown - 1]);
                QCOMPARE(label->accessibleDescription(), expected[shown - 1]);
            }
        }
        // Every answer is in the records, with what was typed.
        const QList<AnswerRow> rows = book.allAnswers();
        QCOMPARE(rows.size(), 19);
        QCOMPARE(rows[0].typed, (VerbForms{WordTable(Present, 1), u"typed1"_s, QString()}));
        QCOMPARE(rows[2].correct, true);
    }

    // Whatever is wrong with the records, the drills work as without them,
    // the menu says so in one line, and what was there stays as it was.
    void recordsOff_data()
    {
        QTest::addColumn<Prepare>("prepare");
        QTest::addColumn<QString>("fixture");  // the path that must stay as it was
        QTest::newRow("data folder is a file") << Prepare([](const QString &path) {
            testsupport::writeFile(QFileInfo(path).absolutePath(), "not a folder");
        }) << u"folder"_s;
        QTest::newRow("path through a file") << Prepare([](const QString &path) {
            testsupport::writeFile(QFileInfo(QFileInfo(path).absolutePath()).absolutePath(), "not a folder");
        }) << u"parent"_s;
        QTest::newRow("a folder in place of the file")
            << Prepare([](const QString &path) { QVERIFY(QDir().mkpath(path)); }) << u"file"_s;
        QTest::newRow("corrupt file") << Prepare([](const QString &path) {
            QByteArray noise(10000, '\0');
            for (int i = 0; i < noise.size(); ++i)
                noise[i] = char((i * 131 + 7) % 256);
            testsupport::writeFile(path, noise);
        }) << u"file"_s;
        QTest::newRow("truncated file") << Prepare([](const QString &path) {
            writeRealRecords(path);
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray head = file.read(1000);
            file.close();
            QVERIFY(QFile::remove(path + u"-wal"_s) || !QFile::exists(path + u"-wal"_s));
            testsupport::writeFile(path, head);
        }) << u"file"_s;
        QTest::newRow("newer schema") << Prepare([](const QString &path) {
            writeRealRecords(path);
            sqlite::Connection db;
            QVERIFY(db.open(path, 100));
            QVERIFY(db.exec("PRAGMA user_version = 99"));
        }) << u"file"_s;
    }
    void recordsOff()
    {
        QFETCH(Prepare, prepare);
        QFETCH(QString, fixture);
        prepare(recordsPath);
        if (QTest::currentTestFailed())
            return;
        const QString kept = fixture == u"file"_s     ? recordsPath
                             : fixture == u"folder"_s ? QFileInfo(recordsPath).absolutePath()
                                                      : QFileInfo(QFileInfo(recordsPath).absolutePath()).absolutePath();
        const QByteArray before = snapshot(kept);

        {
            RecordBook book(recordsPath);
            QVERIFY(!book.isOn());
            WindowSwitcher switcher(&book);
            switcher.showMenu();
            auto *line = control<QLabel>(menuOf(switcher), u"RecordsOff"_s);
            QVERIFY(line->isVisible());
            QCOMPARE(line->text(), kRecordsOffMessage);
            for (int i = 0; i < 6; ++i)
                QVERIFY(!control(menuOf(switcher), u"Record(%1)"_s.arg(i))->isVisible());
            click(menuOf(switcher), kLessonLabel);
            QVERIFY(!checkBox(switcher)->isVisible());
            takeTest(switcher, {u"go"_s});
            QCOMPARE(program->messages(), QStringList{scoreMessage(66)});
            QVERIFY(control(menuOf(switcher), u"RecordsOff"_s)->isVisible());
        }
        QCOMPARE(snapshot(kept), before);
    }

    // Held by another copy of the program for longer than a write waits:
    // the book cannot even read, and stays off.
    void heldByAnotherCopy()
    {
        writeRealRecords(recordsPath);
        sqlite::Connection other;
        QVERIFY(other.open(recordsPath, 100));
        QVERIFY(other.exec("PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; "
                           "INSERT INTO runs(lesson, content, missed_only, started) VALUES(1, 'x', 0, 'now')"));
        RecordBook book(recordsPath);
        QVERIFY(!book.isOn());
        WindowSwitcher switcher(&book);
        switcher.showMenu();
        QVERIFY(control(menuOf(switcher), u"RecordsOff"_s)->isVisible());
        click(menuOf(switcher), kLessonLabel);
        takeTest(switcher, {});
        QCOMPARE(program->messages(), QStringList{scoreMessage(100)});
        QVERIFY(other.exec("ROLLBACK"));
    }

    // Writes that fail once the records are open (another copy holds the
    // write lock; the disk is full) drop those answers and nothing else.
    void failedWritesDropOnlyThoseAnswers_data()
    {
        QTest::addColumn<bool>("diskFull");
        QTest::newRow("write lock held by another copy") << false;
        QTest::newRow("disk full") << true;
    }
    void failedWritesDropOnlyThoseAnswers()
    {
        QFETCH(bool, diskFull);
        writeRealRecords(recordsPath);
        RecordBook book(recordsPath);
        QVERIFY(book.isOn());
        WindowSwitcher switcher(&book);
        switcher.showMenu();
        click(menuOf(switcher), kLessonLabel);
        const int answersBefore = int(book.allAnswers().size());

        sqlite::Connection other;
        std::optional<testsupport::FileSizeLimit> fullDisk;
        if (diskFull) {
            // No file of this process grows past the size the write-ahead
            // log has now, where the next answers would go.
            fullDisk.emplace(QFileInfo(recordsPath + u"-wal"_s).size());
            QVERIFY(fullDisk->isSet());
        } else {
            QVERIFY(other.open(recordsPath, 100));
            QVERIFY(other.exec("BEGIN IMMEDIATE"));
        }
        takeTest(switcher, {u"come"_s});
        if (diskFull)
            fullDisk.reset();
        else
            QVERIFY(other.exec("ROLLBACK"));
        QCOMPARE(program->messages(), QStringList{scoreMessage(66)});
        QVERIFY(!control(menuOf(switcher), u"RecordsOff"_s)->isVisible());

        // Afterwards the records take answers again.
        click(menuOf(switcher), kLessonLabel);
        takeTest(switcher, {});
        QCOMPARE(book.allAnswers().size(), answersBefore + kLesson.size());
        QCOMPARE(control<QLabel>(menuOf(switcher), kRecordLabel)->text(), u"最高 100点・苦手 0"_s);
    }

    // The records file deleted while the program runs: the next test ends
    // with its score as ever, and the menu then says the records are off.
    void recordsFileDeletedWhileRunning()
    {
        RecordBook book(recordsPath);
        QVERIFY(book.isOn());
        WindowSwitcher switcher(&book);
        switcher.showMenu();
        click(menuOf(switcher), kLessonLabel);
        takeTest(switcher, {u"go"_s});
        QVERIFY(!control(menuOf(switcher), u"RecordsOff"_s)->isVisible());

        QVERIFY(QFile::remove(recordsPath));
        click(menuOf(switcher), kLessonLabel);
        takeTest(switcher, {u"go"_s});
        QCOMPARE(program->messages(), (QStringList{scoreMessage(66), scoreMessage(66)}));
        QVERIFY(!book.isOn());
        QVERIFY(control(menuOf(switcher), u"RecordsOff"_s)->isVisible());
        QVERIFY(!QFile::exists(recordsPath));
    }
};

QTEST_MAIN(RecordsWindowsTest)
#include "test_records_windows.moc"
