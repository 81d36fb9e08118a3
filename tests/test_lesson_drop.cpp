// A teacher's spreadsheet dropped on a lesson label of the real menu, and a
// teacher's lesson given back from the label's context menu: the question,
// the lesson written to the user's data folder, the new words spoken by a
// fake voice under a progress dialog, the records beside the label.
#include "audio/sound.h"
#include "core/application_identity.h"
#include "core/data_folders.h"
#include "lesson/lesson_file.h"
#include "lesson/lessons.h"
#include "records/records.h"
#include "windows/application.h"
#include "windows/lesson_drop.h"
#include "windows/menu_window.h"

#include "testsupport.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QMenu>
#include <QMimeData>
#include <QProgressDialog>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using testsupport::control;

namespace {

// The program's lesson 4 (and every other lesson): two verbs.
const QString kProgramLesson = u"go\nwent\ngone\n行く\ncome\ncame\ncome\n来る\n"_s;

// A spreadsheet export of three new verbs, with a header row.
const QByteArray kThreeNewVerbs =
    u"現在形,過去形,過去分詞,意味\r\nweave,wove,woven,\u301Cを織る\r\nslay,slew,slain,殺す\r\nbind,bound,bound,しばる\r\n"_s
        .toUtf8();
// Each form of the three verbs appears once, in row order; bind's second "bound" is not listed
// again, so a word shared by two forms is expected to be spoken only once.
const QStringList kNewWords = {u"weave"_s, u"wove"_s, u"woven"_s, u"slay"_s, u"slew"_s, u"slain"_s,
                               u"bind"_s,  u"bound"_s};

// Splits a plain lesson text into verbs, taking four lines for each verb. Empty lines are dropped
// first. For example, kProgramLesson has eight lines and gives two verbs, go and come.
QList<Verb> verbsOf(const QString &plain)
{
    const QStringList lines = plain.split(u'\n', Qt::SkipEmptyParts);
    QList<Verb> verbs;
    // The bound stops before a group shorter than kWordColumns, so with eight lines and a stride
    // of four only i = 0 and i = 4 run, and a ninth line would be ignored.
    for (qsizetype i = 0; i + kWordColumns <= lines.size(); i += kWordColumns)
        verbs << Verb{lines[i], lines[i + 1], lines[i + 2], lines[i + 3]};
    return verbs;
}

// A file that cannot be opened reads as empty, so wordsSpoken gives an empty list before the fake
// voice has written its log.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Adds the execute bits to whatever permissions the written file already has, so the stub tools
// and speak-words can be run as programs.
void makeExecutable(const QString &path, const QByteArray &script)
{
    testsupport::writeFile(path, script);
    QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther);
}

// The QMimeData is created on the heap, and the caller owns it; dropFile holds it in a unique_ptr.
QMimeData *filesMime(const QList<QUrl> &urls)
{
    auto *mime = new QMimeData;
    mime->setUrls(urls);
    return mime;
}

// Sends a drag entering `label` with `mime`; whether the label takes it.
bool dragEnters(QWidget *label, const QMimeData *mime)
{
    QDragEnterEvent enter(label->rect().center(), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    enter.setAccepted(true);  // only the label's own answer may leave it accepted
    // The event is sent straight to the label, so no real drag session or mouse is needed.
    QApplication::sendEvent(label, &enter);
    return enter.isAccepted();
}

// The drop is delivered whether or not the drag was accepted, which lets onlyOneLocalFileIsTaken
// show that a refused drop still changes nothing.
void drop(QWidget *label, const QMimeData *mime)
{
    QDropEvent dropped(QPointF(label->rect().center()), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(label, &dropped);
}

} // namespace

// Before each test there is a fresh program folder whose lessons all hold kProgramLesson, a fresh
// record book, a fake voice on the PATH and no user data folder. Every question the menu asks is
// logged and answered with `answer`.
class LessonDropTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir dataHome;  // the user's and the system's data folders for this test alone
    // Computed once from XDG_DATA_HOME and removed before each test, so the checks that it does
    // not exist prove that nothing was written.
    QString userFolder;
    std::unique_ptr<testsupport::ProgramUnderTest> program;
    std::unique_ptr<RecordBook> records;
    // cleanup puts this back, because installFakeVoice and
    // withoutAVoiceSaysSoOnceAndKeepsTheLesson replace the PATH.
    QByteArray pathBefore;
    // Each question the menu's LessonDrop asked, in order.
    QStringList questions;
    // The reply given to every question; init resets it to true.
    bool answer = true;

    // The fake speak-words appends each word it is given to this file.
    QString spokenLog() const { return program->besideProgram(u"spoken.txt"_s); }
    QStringList wordsSpoken() const
    {
        return QString::fromUtf8(fileBytes(spokenLog())).split(u'\n', Qt::SkipEmptyParts);
    }
    // Imported lessons are read from the user's folder, while program->folder() keeps the
    // program's own lessons.
    QString userLesson(int lesson) const { return lessonFilePath(userFolder, lesson); }
    // A word's sound is expected under MDA in the user's folder, named by soundFileName from the
    // word plus ".mp3".
    QString userSound(const QString &word) const
    {
        return userFolder + u"/MDA/"_s + soundFileName(word + u".mp3"_s);
    }
    // Writes `bytes` beside the program and returns the path, for files to drop and for the tone.
    QString source(const QString &name, const QByteArray &bytes) const
    {
        const QString path = program->besideProgram(name);
        testsupport::writeFile(path, bytes);
        return path;
    }

    // The voice: festival, sox and lame present on the PATH, and a
    // speak-words in the program folder that gives each word the tone and
    // notes it, one line a word.
    void installFakeVoice()
    {
        // A folder of stub tools that goes first on the PATH.
        const QString bin = program->besideProgram(u"bin"_s);
        // The stubs do nothing and succeed. withoutAVoiceSaysSoOnceAndKeepsTheLesson shows that
        // the import looks for these three on the PATH.
        for (const QString &tool : {u"festival"_s, u"sox"_s, u"lame"_s})
            makeExecutable(bin + u'/' + tool, "#!/bin/sh\nexit 0\n");
        // /usr/bin and /bin stay on the PATH so that the scripts can still find sh, printf and cp.
        qputenv("PATH", QFile::encodeName(bin) + ":/usr/bin:/bin");
        // Every word's sound is a copy of this tone, so each file can be compared with toneMp3.
        const QString tone = source(u"tone.mp3"_s, testsupport::toneMp3());
        // speak-words takes the output folder first and then the words. For each word it appends a
        // line to the log and copies the tone to out/word.mp3.
        makeExecutable(program->filePath(u"speak-words"_s),
                       "#!/bin/sh\nout=\"$1\"; shift\nfor word in \"$@\"; do\n"
                       "  printf '%s\\n' \"$word\" >> '" + QFile::encodeName(spokenLog()) + "'\n"
                       "  cp '" + QFile::encodeName(tone) + "' \"$out/$word.mp3\"\ndone\n");
    }

    // A menu with the records, whose questions are answered with `answer`.
    std::unique_ptr<FileDlg1> openMenu()
    {
        auto menu = std::make_unique<FileDlg1>(records.get());
        // Replaces the question dialog, so no modal box blocks the test.
        menu->findChild<LessonDrop *>(u"lessonDrop"_s)->setAsk([this](QWidget *parent, const QString &question) {
            // QVERIFY returns from the enclosing function, and this lambda must return a bool, so
            // the check runs inside an inner void lambda.
            [&] { QVERIFY(parent && parent->inherits("FileDlg1")); }();
            questions << question;
            return answer;
        });
        menu->show();
        return menu;
    }

    // Label numbers start at zero: Label2(3) is lesson 4, as the questions and Record(3) show.
    static QWidget *lessonLabel(FileDlg1 &menu, int label)
    {
        return control(&menu, u"Label2(%1)"_s.arg(label));
    }

    // A finished whole-lesson test of lesson 4 as the program has it.
    void recordProgramLessonFour()
    {
        // The run is tied to the digest of the program's verbs, so once the label holds other
        // verbs the record no longer matches and its text goes empty.
        const QString digest = lessonDigest(verbsOf(kProgramLesson));
        const qint64 run = records->startRun(4, digest, RunKind::WholeLesson);
        QVERIFY(run > 0);
        // From this finished run the label later shows a best score of 100.
        QVERIFY(records->finishRun(run, 2, 2, 100));
    }

    // As in a real drop, the drag must be accepted before the drop is sent.
    void dropFile(FileDlg1 &menu, int label, const QString &path)
    {
        // The mime data is freed when dropFile returns, after the drop has been handled.
        const std::unique_ptr<QMimeData> mime(filesMime({QUrl::fromLocalFile(path)}));
        QVERIFY(dragEnters(lessonLabel(menu, label), mime.get()));
        drop(lessonLabel(menu, label), mime.get());
    }

private slots:
    void initTestCase()
    {
        // First: the data folder is named after the program.
        setUpApplication(*qApp);
        // Every later path is made under this temporary folder, so the real user data is never
        // touched.
        QVERIFY(dataHome.isValid());
        // Set before userDataFolder is called, so the user folder resolves inside the temporary
        // folder.
        qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome.filePath(u"home"_s)));
        // The system data folders also point inside the temporary folder.
        qputenv("XDG_DATA_DIRS", QFile::encodeName(dataHome.filePath(u"system"_s)));
        userFolder = userDataFolder();
        QVERIFY(userFolder.startsWith(dataHome.path()));
        // The folder's last part comes from the name that setUpApplication gives the program.
        QVERIFY(userFolder.endsWith(u"/fukisoku"_s));
        pathBefore = qgetenv("PATH");
    }

    void init()
    {
        // Removes any lesson or sound imported by the previous test.
        QDir(userFolder).removeRecursively();
        program = std::make_unique<testsupport::ProgramUnderTest>();
        // Lessons 1 to lessonCount all hold the same two verbs, so lesson 4 matches the digest
        // used by recordProgramLessonFour.
        for (int lesson = 1; lesson <= lessonCount; ++lesson)
            testsupport::writeFile(lessonFilePath(program->folder(), lesson),
                                   testsupport::lessonFileBytes(kProgramLesson));
        records = std::make_unique<RecordBook>(program->besideProgram(u"records.sqlite3"_s));
        QVERIFY(records->isOn());
        installFakeVoice();
        questions.clear();
        answer = true;
    }

    void cleanup()
    {
        // Puts back the PATH saved in initTestCase.
        qputenv("PATH", pathBefore);
        records.reset();
        program.reset();
    }

    // ---- the rules -----------------------------------------------------------

    void droppedLocalFile_data()
    {
        QTest::addColumn<QList<QUrl>>("urls");
        QTest::addColumn<QString>("file");
        // A local path with a space and non-ASCII characters is returned unchanged.
        QTest::newRow("one local file") << QList<QUrl>{QUrl::fromLocalFile(u"/tmp/動詞 一覧.csv"_s)}
                                        << u"/tmp/動詞 一覧.csv"_s;
        // No URL, two URLs, or a non-file scheme all give an empty string.
        QTest::newRow("none") << QList<QUrl>{} << QString();
        QTest::newRow("two files") << QList<QUrl>{QUrl::fromLocalFile(u"/tmp/a.csv"_s),
                                                  QUrl::fromLocalFile(u"/tmp/b.csv"_s)}
                                   << QString();
        QTest::newRow("a web page") << QList<QUrl>{QUrl(u"https://example.org/verbs.csv"_s)} << QString();
        QTest::newRow("a file on a server") << QList<QUrl>{QUrl(u"sftp://host/verbs.csv"_s)} << QString();
    }

    void droppedLocalFile()
    {
        QFETCH(QList<QUrl>, urls);
        QFETCH(QString, file);
        // The :: prefix calls the free function rather than this slot of the same name.
        QCOMPARE(::droppedLocalFile(urls), file);
    }

    void importQuestion_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("newVerbs");
        QTest::addColumn<QString>("expected");
        QTest::newRow("two verbs") << 2 << true
                                   << u"レッスン4をこのファイルの2語で置き換えますか？\n\n"
                                      "v1 – v1ed – v1en（意味1）\nv2 – v2ed – v2en（意味2）\n\n"
                                      "レッスン4の記録は新しい単語で始まります。"_s;
        // Seven verbs: the first five are listed and the other 7 − 5 = 2 are counted on one line.
        QTest::newRow("five shown, the rest counted")
            << 7 << true
            << u"レッスン4をこのファイルの7語で置き換えますか？\n\n"
               "v1 – v1ed – v1en（意味1）\nv2 – v2ed – v2en（意味2）\nv3 – v3ed – v3en（意味3）\n"
               "v4 – v4ed – v4en（意味4）\nv5 – v5ed – v5en（意味5）\nほか 2 語\n\n"
               "レッスン4の記録は新しい単語で始まります。"_s;
        // With newVerbs false, the closing paragraph about the records is left out.
        QTest::newRow("the lesson's own verbs: the records go on")
            << 1 << false << u"レッスン4をこのファイルの1語で置き換えますか？\n\nv1 – v1ed – v1en（意味1）"_s;
    }

    void importQuestion()
    {
        QFETCH(int, count);
        QFETCH(bool, newVerbs);
        QFETCH(QString, expected);
        QList<Verb> verbs;
        for (int i = 1; i <= count; ++i) {
            const QString v = u"v"_s + QString::number(i);
            verbs << Verb{v, v + u"ed"_s, v + u"en"_s, u"意味"_s + QString::number(i)};
        }
        // The lesson number given is 4, and it appears in the question's heading.
        QCOMPARE(::importQuestion(4, verbs, newVerbs), expected);
    }

    void refusedFileMessageListsTwentyThenCounts_data()
    {
        QTest::addColumn<int>("faults");
        QTest::addColumn<int>("linesListed");
        QTest::addColumn<QString>("last");
        // Up to twenty problems are listed one per line. Past twenty, a count line follows the
        // first twenty: 21 problems give 20 + 1 lines ending in a count of 1, and 40 give 21 lines
        // ending in a count of 20.
        QTest::newRow("one") << 1 << 1 << u"row 1, column A: fault 1"_s;
        QTest::newRow("twenty") << 20 << 20 << u"row 20, column A: fault 20"_s;
        QTest::newRow("twenty-one") << 21 << 21 << u"ほか 1 件"_s;
        QTest::newRow("forty") << 40 << 21 << u"ほか 20 件"_s;
    }

    void refusedFileMessageListsTwentyThenCounts()
    {
        QFETCH(int, faults);
        QFETCH(int, linesListed);
        QFETCH(QString, last);
        QStringList problems;
        for (int i = 1; i <= faults; ++i)
            problems << u"row %1, column A: fault %1"_s.arg(i);
        // The first line is the heading, so the lines that follow are counted with size − 1.
        const QStringList lines = refusedFileMessage(u"verbs.csv"_s, 3, problems).split(u'\n');
        QCOMPARE(lines.first(), u"「verbs.csv」は読み込めません。次の点を直してください（レッスン3はそのままです）："_s);
        QCOMPARE(lines.size() - 1, linesListed);
        QCOMPARE(lines.last(), last);
    }

    // ---- through the menu -----------------------------------------------------

    void dropAsksThenImportsAndSpeaksTheNewWords()
    {
        recordProgramLessonFour();
        const std::unique_ptr<FileDlg1> menu = openMenu();
        // Record(3) belongs to the label of lesson 4.
        QLabel *record = control<QLabel>(menu.get(), u"Record(3)"_s);
        QCOMPARE(record->text(), u"最高 100点・苦手 0"_s);

        QStringList progressLines;
        QList<bool> silentWhileShown;
        // Each time a word is announced, this checks that the progress dialog is showing and
        // modal, keeps its text, and records whether the word's sound file is still absent.
        connect(menu->findChild<LessonDrop *>(), &LessonDrop::speakingWord, this, [&](const QString &word) {
            const auto *progress = menu->findChild<QProgressDialog *>();
            QVERIFY(progress && progress->isVisible() && progress->isModal());
            progressLines << progress->labelText();
            silentWhileShown << !QFile::exists(userSound(word));
        });
        dropFile(*menu, 3, source(u"verbs.csv"_s, kThreeNewVerbs));
        // QTRY waits because the question is asked only after the event loop runs.
        QTRY_COMPARE(questions.size(), 1);
        QVERIFY2(questions[0].startsWith(u"レッスン4をこのファイルの3語で置き換えますか？\n\nweave – wove – woven（～を織る）\n"
                                         "slay – slew – slain（殺す）\nbind – bound – bound（しばる）"_s),
                 qPrintable(questions[0]));

        // The eight words must appear once each, in row order.
        QTRY_COMPARE(wordsSpoken(), kNewWords);
        // The progress dialog is gone once speaking ends.
        QVERIFY(!menu->findChild<QProgressDialog *>());
        const ParsedLesson written = readLessonFile(userLesson(4));
        QCOMPARE(written.outcome, ParsedLesson::Complete);
        QCOMPARE(written.verbs, (QList<Verb>{{u"weave"_s, u"wove"_s, u"woven"_s, u"～を織る"_s},
                                             {u"slay"_s, u"slew"_s, u"slain"_s, u"殺す"_s},
                                             {u"bind"_s, u"bound"_s, u"bound"_s, u"しばる"_s}}));
        // One word at a time, each named while it was still silent.
        QStringList expectedLines;
        for (const QString &word : kNewWords) {
            expectedLines << u"「"_s + word + u"」を発音しています"_s;
            // Each word's sound is a copy of the fake voice's tone.
            QCOMPARE(fileBytes(userSound(word)), testsupport::toneMp3());
        }
        QCOMPARE(progressLines, expectedLines);
        QCOMPARE(silentWhileShown, QList<bool>(kNewWords.size(), true));
        // The program's lesson and its record stay in the program folder; the
        // label's record is of the new verbs, which have none yet.
        QCOMPARE(fileBytes(lessonFilePath(program->folder(), 4)), testsupport::lessonFileBytes(kProgramLesson));
        // The digest no longer matches the recorded run, so the label is empty.
        QCOMPARE(record->text(), QString());
        QVERIFY(program->messages().isEmpty());

        // The learner's next choice of lesson 4 is the teacher's.
        testsupport::click(menu.get(), "Label2(3)");
        // Clicking the label loads lesson 4 from the user's folder: three verbs, with weave at
        // index 1.
        QCOMPARE(WordCount, 3);
        QCOMPARE(WordTable(Present, 1), u"weave"_s);
    }

    void cancelKeepsTheWordsSpokenSoFar()
    {
        const std::unique_ptr<FileDlg1> menu = openMenu();
        connect(menu->findChild<LessonDrop *>(), &LessonDrop::speakingWord, this, [&](const QString &word) {
            // Cancelling as the third word is announced, before its sound exists, leaves only
            // weave and wove made.
            if (word == u"woven")
                menu->findChild<QProgressDialog *>()->cancel();
        });
        dropFile(*menu, 3, source(u"verbs.csv"_s, kThreeNewVerbs));
        QTRY_VERIFY(QFile::exists(userLesson(4)));
        QTRY_VERIFY(!menu->findChild<QProgressDialog *>());
        QCOMPARE(wordsSpoken(), (QStringList{u"weave"_s, u"wove"_s}));
        for (const QString &word : kNewWords)
            QCOMPARE(QFile::exists(userSound(word)), word == u"weave" || word == u"wove");
        // The lesson is still written whole after a cancel, and no message is shown.
        QCOMPARE(readLessonFile(userLesson(4)).verbs.size(), 3);
        QVERIFY(program->messages().isEmpty());
    }

    void answeringNoWritesNothing()
    {
        recordProgramLessonFour();
        const std::unique_ptr<FileDlg1> menu = openMenu();
        // Set after openMenu; the question is asked only after the drop.
        answer = false;
        dropFile(*menu, 3, source(u"verbs.csv"_s, kThreeNewVerbs));
        QTRY_COMPARE(questions.size(), 1);
        // Lets any step queued after the question run before checking that nothing happened.
        QCoreApplication::processEvents();
        QVERIFY(!QDir(userFolder).exists());
        QVERIFY(wordsSpoken().isEmpty());
        QVERIFY(program->messages().isEmpty());
        // The record of the program's lesson stays on the label.
        QCOMPARE(control<QLabel>(menu.get(), u"Record(3)"_s)->text(), u"最高 100点・苦手 0"_s);
    }

    void refusedFileIsOneMessageByRowAndColumn()
    {
        const std::unique_ptr<FileDlg1> menu = openMenu();
        // The header is row 1, so slay is row 3 with a full-width letter in its participle, and
        // bind is row 4 with only two cells.
        const QByteArray faulty = u"現在形,過去形,過去分詞,意味\r\nweave,wove,woven,～を織る\r\n"
                                  "slay,slew,slaｉn,殺す\r\nbind,bound\r\n"_s.toUtf8();
        // Label 1 is lesson 2, as named in the heading.
        dropFile(*menu, 1, source(u"faulty.csv"_s, faulty));
        QTRY_COMPARE(program->messages().size(), 1);
        QCoreApplication::processEvents();
        // Checked again after more events, so a second message would be caught.
        QCOMPARE(program->messages().size(), 1);
        const QStringList lines = program->messages()[0].split(u'\n');
        QCOMPARE(lines[0], u"「faulty.csv」は読み込めません。次の点を直してください（レッスン2はそのままです）："_s);
        QCOMPARE(lines.size(), 3);
        // The program names a file's problems in Japanese, whatever the locale.
        QVERIFY2(lines[1].startsWith(u"4 行目：セルが 2 個"_s), qPrintable(lines[1]));
        QVERIFY2(lines[2].startsWith(u"3 行目 C 列（過去分詞）"_s), qPrintable(lines[2]));
        QVERIFY(questions.isEmpty());
        QVERIFY(!QDir(userFolder).exists());
    }

    void unreadableFileSaysSoAndWritesNothing()
    {
        const std::unique_ptr<FileDlg1> menu = openMenu();
        // Label 0 is lesson 1. The path names a file that is never written.
        dropFile(*menu, 0, program->besideProgram(u"no such file.csv"_s));
        QTRY_COMPARE(program->messages().size(), 1);
        QVERIFY2(program->messages()[0].startsWith(u"「no such file.csv」を読み込めません（レッスン1はそのままです）"_s),
                 qPrintable(program->messages()[0]));
        QVERIFY(questions.isEmpty());
        QVERIFY(!QDir(userFolder).exists());
    }

    void onlyOneLocalFileIsTaken_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("text") << u"text"_s;
        QTest::newRow("a web address") << u"web"_s;
        QTest::newRow("two files") << u"two"_s;
    }

    void onlyOneLocalFileIsTaken()
    {
        QFETCH(QString, kind);
        const QString file = source(u"verbs.csv"_s, kThreeNewVerbs);
        QMimeData mime;
        // The local path is offered only as text, not as a URL.
        if (kind == u"text")
            mime.setText(file);
        else if (kind == u"web")
            mime.setUrls({QUrl(u"https://example.org/verbs.csv"_s)});
        else
            mime.setUrls({QUrl::fromLocalFile(file), QUrl::fromLocalFile(file)});
        const std::unique_ptr<FileDlg1> menu = openMenu();
        // The drag must be refused.
        QVERIFY(!dragEnters(lessonLabel(*menu, 3), &mime));
        // The drop is sent anyway and must still do nothing.
        drop(lessonLabel(*menu, 3), &mime);
        QCoreApplication::processEvents();
        QVERIFY(questions.isEmpty());
        QVERIFY(program->messages().isEmpty());
        QVERIFY(!QDir(userFolder).exists());
    }

    void withoutAVoiceSaysSoOnceAndKeepsTheLesson()
    {
        // The PATH names a folder that is never created, so festival, sox and lame are not found.
        qputenv("PATH", QFile::encodeName(program->besideProgram(u"no-programs-here"_s)));
        const std::unique_ptr<FileDlg1> menu = openMenu();
        dropFile(*menu, 3, source(u"verbs.csv"_s, kThreeNewVerbs));
        QTRY_COMPARE(program->messages().size(), 1);
        QCoreApplication::processEvents();
        QCOMPARE(program->messages().size(), 1);
        const QString message = program->messages()[0];
        QVERIFY2(message.startsWith(u"レッスン4は置き換えましたが、発音を作るソフト（festival、sox、lame）が入っていないため"_s),
                 qPrintable(message));
        QVERIFY2(message.endsWith(u"sudo apt install festival festvox-us-slt-hts sox libsox-fmt-mp3 lame"_s),
                 qPrintable(message));
        // The lesson is still replaced, and speak-words is never run.
        QCOMPARE(readLessonFile(userLesson(4)).verbs.size(), 3);
        QVERIFY(wordsSpoken().isEmpty());
        QVERIFY(!menu->findChild<QProgressDialog *>());
    }

    void aWordTheVoiceFailsOnIsNamed()
    {
        // This voice makes nothing for "slew".
        makeExecutable(program->filePath(u"speak-words"_s),
                       "#!/bin/sh\nout=\"$1\"; shift\nfor word in \"$@\"; do\n"
                       "  [ \"$word\" = slew ] || cp '" + QFile::encodeName(source(u"tone.mp3"_s, testsupport::toneMp3()))
                           + "' \"$out/$word.mp3\"\ndone\n");
        const std::unique_ptr<FileDlg1> menu = openMenu();
        dropFile(*menu, 3, source(u"verbs.csv"_s, kThreeNewVerbs));
        QTRY_COMPARE(program->messages().size(), 1);
        QCOMPARE(program->messages()[0],
                 u"発音を作れなかった単語は音声なしのままです：\n"
                 "「slew」の発音を作れませんでした。発音なしのままです"_s);
        // Only slew has no sound; the words after it are still made.
        QVERIFY(!QFile::exists(userSound(u"slew"_s)));
        QVERIFY(QFile::exists(userSound(u"bound"_s)));
    }

    void aVoiceThatFailsIsNamedOnce()
    {
        // The voice itself fails (here: it exits with status 1): the first
        // word tells, and the rest are not tried.
        makeExecutable(program->filePath(u"speak-words"_s), "#!/bin/sh\nexit 1\n");
        const std::unique_ptr<FileDlg1> menu = openMenu();
        dropFile(*menu, 3, source(u"verbs.csv"_s, kThreeNewVerbs));
        QTRY_COMPARE(program->messages().size(), 1);
        const QStringList lines = program->messages()[0].split(u'\n');
        // The heading line plus a single line about speak-words, even though three verbs were
        // imported.
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines[1].startsWith(u"speak-words が失敗しました"_s), qPrintable(lines[1]));
        QVERIFY(QFile::exists(userLesson(4)));
    }

    void contextMenuGivesTheProgramsLessonBack()
    {
        recordProgramLessonFour();
        // Written before the menu opens, so lesson 4 starts as a teacher's lesson whose record
        // does not match.
        testsupport::writeFile(userLesson(4), testsupport::lessonFileBytes(u"weave\nwove\nwoven\n～を織る\n"_s));
        const std::unique_ptr<FileDlg1> menu = openMenu();
        QLabel *record = control<QLabel>(menu.get(), u"Record(3)"_s);
        QCOMPARE(record->text(), QString());
        QVERIFY(!record->isVisible());

        // The program's own lesson 3 has nothing to go back to.
        QWidget *three = lessonLabel(*menu, 2);
        // The program's own lesson 3 has no user lesson, so this event shows no menu.
        QContextMenuEvent onThree(QContextMenuEvent::Mouse, three->rect().center(), three->mapToGlobal(three->rect().center()));
        QApplication::sendEvent(three, &onThree);
        // Returns the visible QMenu among the menu window's children, or null.
        const auto shownEntries = [&]() -> QMenu * {
            // A menu closed before is deleted later: the open one is the shown one.
            for (QMenu *entries : menu->findChildren<QMenu *>())
                if (entries->isVisible())
                    return entries;
            return nullptr;
        };
        QVERIFY(!shownEntries());

        // Sends a context-menu event to lesson 4's label and returns the menu it shows.
        const auto openEntries = [&]() -> QMenu * {
            QWidget *four = lessonLabel(*menu, 3);
            QContextMenuEvent onFour(QContextMenuEvent::Mouse, four->rect().center(),
                                     four->mapToGlobal(four->rect().center()));
            QApplication::sendEvent(four, &onFour);
            return shownEntries();
        };
        // Answered no, the teacher's lesson stays.
        answer = false;
        QMenu *entries = openEntries();
        QVERIFY(entries);
        QCOMPARE(entries->actions().size(), 1);
        QCOMPARE(entries->actions()[0]->text(), u"元のレッスンに戻す"_s);
        QVERIFY(entries->actions()[0]->isEnabled());
        // With the answer no, triggering the entry asks restoreQuestion(4) and keeps the user
        // file.
        entries->actions()[0]->trigger();
        QTRY_COMPARE(questions, QStringList{restoreQuestion(4)});
        QVERIFY(QFile::exists(userLesson(4)));
        QCOMPARE(record->text(), QString());
        // Closed, so the next openEntries finds only the newly shown menu visible.
        entries->close();

        answer = true;
        entries = openEntries();
        QVERIFY(entries);
        entries->actions()[0]->trigger();
        // With the answer yes, the user's lesson file is removed.
        QTRY_VERIFY(!QFile::exists(userLesson(4)));
        QCOMPARE(questions.size(), 2);
        // The program's lesson is back, and with it its record.
        QCOMPARE(record->text(), u"最高 100点・苦手 0"_s);
        QVERIFY(record->isVisible());
        QVERIFY(program->messages().isEmpty());
        testsupport::click(menu.get(), "Label2(3)");
        // Clicking lesson 4 now loads the program's verbs, starting with go.
        QCOMPARE(WordTable(Present, 1), u"go"_s);
    }
};

QTEST_MAIN(LessonDropTest)
#include "test_lesson_drop.moc"
