// Bad lesson files, bad or missing sound files and unusual program folders,
// each driven through the real menu and practice window as the learner
// meets them: a clear message with nothing changed, a partial load that
// says what it left out, or silence — never a crash or a hang.

#include "audio/sound.h"
#include "audio/vbmp3.h"
#include "core/shared_state.h"
#include "lesson/lesson_writer.h"
#include "windows/application.h"
#include "windows/menu_window.h"
#include "windows/message_box.h"
#include "windows/window_switcher.h"

#include "testsupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Changes the program folder before lesson 1 is chosen.
using Prepare = std::function<void(const QString &programFolder)>;

const QList<Verb> kVerbs = {
    {u"go"_s, u"went"_s, u"gone"_s, u"行く"_s},
    {u"come"_s, u"came"_s, u"come"_s, u"来る"_s},
    {u"make"_s, u"made"_s, u"made"_s, u"～を作る"_s},
};

// A sound lesson of `count` verbs, cycling through kVerbs; at most 20.
QByteArray lessonBytes(int count)
{
    QList<Verb> verbs;
    for (int i = 0; i < count; ++i)
        verbs << kVerbs[i % kVerbs.size()];
    return testsupport::lessonFileBytes(plainLessonText(verbs));
}

QString lessonFile(const QString &folder)
{
    return folder + u"/Data/fv1.dat"_s;
}

Prepare writeLesson1(const QByteArray &bytes)
{
    return [bytes](const QString &folder) { testsupport::writeFile(lessonFile(folder), bytes); };
}

// Puts a named pipe at `path`: opening it for reading the usual way would wait
// for a writer that never comes.
void makeNamedPipe(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
}

// Puts at `path` a link to /dev/zero, a file without end.
void makeLinkToDevZero(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QVERIFY(QFile::link(u"/dev/zero"_s, path));
}

// A file of `size` bytes that begins with `start`; the rest is a hole, which
// takes no disk space and reads as zero bytes.
void writeSparseFile(const QString &path, const QByteArray &start, qint64 size)
{
    testsupport::writeFile(path, start);
    QVERIFY(QFile::resize(path, size));
}

// However bad the input, the program's memory stays within this.
constexpr qint64 kMemoryBound = 100 * 1024 * 1024;

QByteArray repeatedTo(const QByteArray &unit, qsizetype size)
{
    QByteArray bytes;
    bytes.reserve(size + unit.size());
    while (bytes.size() < size)
        bytes += unit;
    return bytes;
}

// `bytes` with `start` put in front of line `line` (counted from 0).
QByteArray withLineStart(const QByteArray &bytes, int line, const QByteArray &start)
{
    QList<QByteArray> lines = bytes.split('\n');
    lines[line].prepend(start);
    return lines.join('\n');
}

// An ID3v2.4 tag whose one frame holds `payload` bytes of zeros (a picture,
// say); its size is written in the tag's 7-bit "syncsafe" form.
QByteArray id3Tag(qsizetype payload)
{
    const auto syncsafe = [](qsizetype n) {
        QByteArray bytes(4, '\0');
        for (int i = 0; i < 4; ++i)
            bytes[3 - i] = char((n >> (7 * i)) & 0x7f);
        return bytes;
    };
    const QByteArray frame = "PRIV" + syncsafe(payload) + QByteArray(2, '\0') + QByteArray(payload, '\0');
    return "ID3\x04\x00\x00"_ba + syncsafe(frame.size()) + frame;
}

QByteArray randomBytes(qsizetype size)
{
    QRandomGenerator generator(20240601);  // fixed, so that every run sees the same bytes
    QByteArray bytes(size, '\0');
    for (char &byte : bytes)
        byte = char(generator.bounded(256));
    return bytes;
}

using testsupport::click;
using testsupport::control;

struct LessonSnapshot {
    WordTableType table;
    int count;
    QString file;
    QString title;
    bool operator==(const LessonSnapshot &) const = default;
};

LessonSnapshot currentLesson()
{
    return {WordTable, WordCount, LessonFile, LessonTitle};
}

// The menu shows the lesson list, or the level choice, whole.
void expectScreen(FileDlg1 &menu, FileDlg1::Screen screen)
{
    const bool levels = screen == FileDlg1::Screen::LevelChoice;
    QCOMPARE(menu.screen(), screen);
    QCOMPARE(control<QWidget>(&menu, u"Frame6"_s)->isVisible(), !levels);
    QCOMPARE(control<QWidget>(&menu, u"Frame1"_s)->isVisible(), levels);
    QCOMPARE(control<QWidget>(&menu, u"Command1"_s)->isVisible(), levels);
}

// What choosing lesson 1 does.
enum class Loads {
    Refused,      // a message, and the lesson list with the earlier lesson kept
    WithMessage,  // the verbs that load, and a message saying what was left out
    Quietly       // the verbs, no message
};

} // namespace

Q_DECLARE_METATYPE(Prepare)
Q_DECLARE_METATYPE(Loads)

class BadInputTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> root;
    QStringList messages;
    // What the menu showed when each message came: the lesson list or not.
    QList<bool> lessonListAtMessage;

    // A program folder inside the temporary root, with lesson 2 of three verbs.
    QString makeProgramFolder(const QString &name)
    {
        const QString folder = root->filePath(name);
        testsupport::writeFile(folder + u"/Data/fv2.dat"_s, lessonBytes(3));
        QDir().mkpath(folder + u"/MDA"_s);
        return folder;
    }

    // The menu, through the window switcher as the program opens it.
    static FileDlg1 *menuOf(WindowSwitcher &switcher)
    {
        auto *menu = qobject_cast<FileDlg1 *>(switcher.currentWindow());
        if (!menu)
            qFatal("the menu is not open");
        return menu;
    }

    // Clicks level button `level` and waits for the drill to replace the menu.
    static QWidget *openDrill(WindowSwitcher &switcher, int level)
    {
        QPointer<QWidget> menu = switcher.currentWindow();
        click(menu, u"Command2(%1)"_s.arg(level));
        if (!QTest::qWaitFor([&] { return menu.isNull(); }, 5000))
            qFatal("the drill did not open");
        return switcher.currentWindow();
    }

private slots:
    void initTestCase()
    {
        setUpApplication(*qApp);
        setMessageHandler([this](QWidget *parent, const QString &text) {
            messages << text;
            auto *menu = qobject_cast<FileDlg1 *>(parent);
            lessonListAtMessage << (menu && control<QWidget>(menu, u"Frame6"_s)->isVisible());
        });
    }

    void init()
    {
        resetSharedState();
        root = std::make_unique<QTemporaryDir>();
        QVERIFY(root->isValid());
        messages.clear();
        lessonListAtMessage.clear();
    }

    void cleanup()
    {
        setProgramFolder(QString());
        root.reset();
    }

    void cleanupTestCase() { setMessageHandler({}); }

    void lessonFileProblems_data()
    {
        QTest::addColumn<Prepare>("prepare");
        QTest::addColumn<Loads>("loads");
        QTest::addColumn<QString>("messagePart");
        QTest::addColumn<int>("verbs");

        const QByteArray twoVerbs = lessonBytes(2);
        const QByteArray twentyVerbs = lessonBytes(20);
        const QByteArray oneRecord = lessonBytes(1);
        const qsizetype tenMegabytes = 10 * 1024 * 1024;

        QTest::newRow("missing") << Prepare([](const QString &) {}) << Loads::Refused
                                 << u"が見つかりません"_s << 0;
        QTest::newRow("Data folder missing")
            << Prepare([](const QString &folder) { QVERIFY(QDir(folder + u"/Data"_s).removeRecursively()); })
            << Loads::Refused << u"が見つかりません"_s << 0;
        QTest::newRow("empty") << writeLesson1({}) << Loads::Quietly << QString() << 0;
        QTest::newRow("a folder in its place")
            << Prepare([](const QString &folder) { QVERIFY(QDir().mkpath(lessonFile(folder))); })
            << Loads::Refused << u"はフォルダーで"_s << 0;
        // Fixtures that fail for root too: a socket is not a regular file, a
        // link to itself does not open, and the process's own memory file
        // opens but its first page does not read.
        QTest::newRow("a socket in its place")
            << Prepare([](const QString &folder) { QVERIFY(testsupport::makeUnixSocket(lessonFile(folder))); })
            << Loads::Refused << u"は通常のファイルではないため読み込めません"_s << 0;
        QTest::newRow("a link to itself")
            << Prepare([](const QString &folder) {
                   QDir().mkpath(folder + u"/Data"_s);
                   QVERIFY(QFile::link(lessonFile(folder), lessonFile(folder)));
               })
            << Loads::Refused << u"を開けません"_s << 0;
        QTest::newRow("opens but cannot be read")
            << Prepare([](const QString &folder) {
                   QVERIFY(QFile::link(u"/proc/self/mem"_s, lessonFile(folder)));
               })
            << Loads::Refused << u"を読めません"_s << 0;
        // Two whole verbs, then the first two lines of a third.
        QTest::newRow("cut inside a record")
            << writeLesson1(twoVerbs + lessonBytes(1).split('\n').mid(0, 2).join('\n') + '\n')
            << Loads::WithMessage << u"10 行目で単語の途中で終わっています。2 語を読み込み"_s << 2;
        QTest::newRow("21 records") << writeLesson1(twentyVerbs + oneRecord) << Loads::WithMessage
                                    << u"21 語ありますが"_s << 20;
        // 0x81 0x7F: a lead byte with a trail byte that code page 932 does not have.
        QTest::newRow("invalid CP932 bytes")
            << writeLesson1(withLineStart(twoVerbs, 1, "\x81\x7f"))
            << Loads::Refused << u"の 2 行目に読めない文字があります"_s << 0;
        QTest::newRow("UTF-8 byte-order mark")
            << writeLesson1("\xef\xbb\xbf" + twoVerbs) << Loads::Refused << u"の 1 行目に読めない文字があります"_s
            << 0;
        QTest::newRow("bare LF") << writeLesson1(QByteArray(twoVerbs).replace("\r\n", "\n")) << Loads::Quietly
                                 << QString() << 2;
        QTest::newRow("10 MB of verbs") << writeLesson1(repeatedTo(lessonBytes(3), tenMegabytes))
                                        << Loads::WithMessage << u"最初の 20 語だけを読み込みました"_s << 20;
        QTest::newRow("10 MB in one line")
            << writeLesson1(repeatedTo(oneRecord.left(oneRecord.indexOf('\r')), tenMegabytes))
            << Loads::WithMessage << u"1 行目で単語の途中で終わっています。0 語を読み込み"_s << 0;
        // Neither may block the menu or be read without end.
        QTest::newRow("named pipe") << Prepare([](const QString &folder) { makeNamedPipe(lessonFile(folder)); })
                                    << Loads::Refused << u"は通常のファイルではないため読み込めません"_s << 0;
        QTest::newRow("link to /dev/zero")
            << Prepare([](const QString &folder) { makeLinkToDevZero(lessonFile(folder)); }) << Loads::Refused
            << u"は通常のファイルではないため読み込めません"_s << 0;
        // Three verbs, then zero bytes up to 100 MB: only the first MiB is read.
        QTest::newRow("100 MB")
            << Prepare([](const QString &folder) {
                   writeSparseFile(lessonFile(folder), lessonBytes(3), 100 * 1024 * 1024);
               })
            << Loads::WithMessage
            << u"1 MiB を超えているため、最初の 1 MiB だけを読みました。その 1 MiB は 13 行目で単語の途中で終わっています。3 語を読み込み"_s
            << 3;
    }

    // Lesson 2 is loaded first; then lesson 1, prepared by the row, is chosen.
    void lessonFileProblems()
    {
        QFETCH(Prepare, prepare);
        QFETCH(Loads, loads);
        QFETCH(QString, messagePart);
        QFETCH(int, verbs);

        const QString folder = makeProgramFolder(u"program"_s);
        setProgramFolder(folder);
        WindowSwitcher switcher;
        switcher.showMenu();
        click(menuOf(switcher), u"Label2(1)"_s);
        click(menuOf(switcher), u"Command1"_s);
        QCOMPARE(WordCount, 3);
        const LessonSnapshot before = currentLesson();
        prepare(folder);
        if (QTest::currentTestFailed())
            return;

        testsupport::resetPeakMemory();
        {
            testsupport::HangGuard guard("loading the lesson", 10);
            click(menuOf(switcher), u"Label2(0)"_s);
        }
        QVERIFY2(testsupport::peakMemory() < kMemoryBound, qPrintable(QString::number(testsupport::peakMemory())));

        if (loads == Loads::Quietly) {
            QCOMPARE(messages, QStringList());
        } else {
            QCOMPARE(messages.size(), 1);
            QVERIFY2(messages[0].contains(messagePart), qPrintable(messages[0]));
            QVERIFY2(messages[0].contains(lessonFile(folder)), qPrintable(messages[0]));
        }
        if (loads == Loads::Refused) {
            expectScreen(*menuOf(switcher), FileDlg1::Screen::LessonList);
            QVERIFY(currentLesson() == before);
            return;
        }
        // What was left out is said over the level choice, not the lessons.
        if (loads == Loads::WithMessage)
            QCOMPARE(lessonListAtMessage, QList<bool>{false});
        expectScreen(*menuOf(switcher), FileDlg1::Screen::LevelChoice);
        QCOMPARE(LessonFile, u"fv1"_s);
        QCOMPARE(WordCount, verbs);
        for (int row = 1; row <= verbs; ++row)
            for (int column = 0; column < kWordColumns; ++column)
                QCOMPARE(WordTable(column, row), kVerbs[(row - 1) % kVerbs.size()][column]);
        if (verbs == 0) {
            // No drill opens on a lesson without verbs, from any level button.
            FileDlg1 *menu = menuOf(switcher);
            QSignalSpy chosen(menu, &FileDlg1::drillChosen);
            for (int level = 0; level < 3; ++level) {
                messages.clear();
                click(menu, u"Command2(%1)"_s.arg(level));
                QCOMPARE(messages, QStringList{kNoVerbsMessage});
                QCoreApplication::processEvents();
                QCOMPARE(chosen.size(), 0);
                QCOMPARE(switcher.currentWindow(), menu);
                expectScreen(*menu, FileDlg1::Screen::LevelChoice);
            }
        }
    }

    void soundFileProblems_data()
    {
        QTest::addColumn<Prepare>("prepare");
        QTest::addColumn<bool>("sounds");  // false: the word is silent and the cue beeps

        const auto bothFiles = [](const QByteArray &bytes) {
            return Prepare([bytes](const QString &folder) {
                for (const QString &word : {u"go.mp3"_s, u"OK.mp3"_s})
                    testsupport::writeFile(folder + u"/MDA/"_s + soundFileName(word), bytes);
            });
        };
        const QByteArray sound = testsupport::toneMp3();

        QTest::newRow("MDA folder missing")
            << Prepare([](const QString &folder) { QVERIFY(QDir(folder + u"/MDA"_s).removeRecursively()); })
            << false;
        QTest::newRow("missing files") << Prepare([](const QString &) {}) << false;
        QTest::newRow("empty") << bothFiles({}) << false;
        QTest::newRow("random bytes") << bothFiles(randomBytes(64 * 1024)) << false;
        QTest::newRow("only an 8 MB ID3 tag") << bothFiles(id3Tag(8 * 1024 * 1024)) << false;
        // What decodes of a cut file plays; so does a sound behind a huge tag.
        QTest::newRow("truncated") << bothFiles(sound.left(sound.size() / 2)) << true;
        QTest::newRow("8 MB ID3 tag before the sound") << bothFiles(id3Tag(8 * 1024 * 1024) + sound) << true;
        QTest::newRow("sound") << bothFiles(sound) << true;
        // Neither may block the open or be read without end.
        const auto forBothFiles = [](void (*make)(const QString &)) {
            return Prepare([make](const QString &folder) {
                for (const QString &word : {u"go.mp3"_s, u"OK.mp3"_s})
                    make(folder + u"/MDA/"_s + soundFileName(word));
            });
        };
        QTest::newRow("named pipe") << forBothFiles(makeNamedPipe) << false;
        QTest::newRow("link to /dev/zero") << forBothFiles(makeLinkToDevZero) << false;
        // Its first 15 s play, and only they are decoded and held.
        QTest::newRow("20-minute sound")
            << forBothFiles([](const QString &path) { testsupport::writeLongMp3(path, 20 * 60); }) << true;
    }

    // In the practice window on the one verb "go": its speaker button speaks
    // the present form, and typing "go" sounds the OK cue.
    void soundFileProblems()
    {
        QFETCH(Prepare, prepare);
        QFETCH(bool, sounds);

        const QString folder = makeProgramFolder(u"program"_s);
        testsupport::writeFile(lessonFile(folder), lessonBytes(1));
        setProgramFolder(folder);
        prepare(folder);
        if (QTest::currentTestFailed())
            return;
        WindowSwitcher switcher;
        switcher.showMenu();
        click(menuOf(switcher), u"Label2(0)"_s);
        QWidget *practice = openDrill(switcher, 1);

        audio::CallRecorder recorder;
        auto *firstBox = control<QLineEdit>(practice, u"Text1"_s);
        testsupport::resetPeakMemory();
        {
            testsupport::HangGuard guard("speaking the word and sounding the cue", 10);
            click(practice, u"Command5"_s);
            QTest::keyClicks(firstBox, u"go"_s);
        }
        QVERIFY2(testsupport::peakMemory() < kMemoryBound, qPrintable(QString::number(testsupport::peakMemory())));

        const QString mda = folder + u"/MDA/"_s;
        const int opened = sounds ? 1 : 0;
        const QList<audio::Call> expected = {
            {audio::Call::Open, mda + soundFileName(u"go.mp3"_s), opened},
            {audio::Call::Play},  // harmless with nothing open
            {audio::Call::Close},
            {audio::Call::Open, mda + soundFileName(u"OK.mp3"_s), opened},
            {sounds ? audio::Call::Play : audio::Call::Beep},
        };
        QCOMPARE(recorder.calls(), expected);
        QCOMPARE(messages, QStringList());
        // Without its cue a right form stays in its box.
        QCOMPARE(firstBox->text(), sounds ? QString() : u"go"_s);
    }

    void unusualProgramFolders_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("spaces") << u"My Programs/irregular verbs"_s;
        QTest::newRow("Japanese") << u"プログラム/不規則動詞"_s;
        QTest::newRow("é") << u"café/élève"_s;
        QTest::newRow("all three") << u"My Programs/不規則動詞 é"_s;
    }

    // The built lessons and sounds, copied under an unusual path, load and sound.
    void unusualProgramFolders()
    {
        QFETCH(QString, name);
        const QString folder = root->filePath(name);
        const QString built = testsupport::builtProgramFolder();
        for (const QString &sub : {u"Data"_s, u"MDA"_s}) {
            QDir().mkpath(folder + u'/' + sub);
            for (const QFileInfo &file : QDir(built + u'/' + sub).entryInfoList(QDir::Files))
                QVERIFY(QFile::copy(file.filePath(), folder + u'/' + sub + u'/' + file.fileName()));
        }
        setProgramFolder(folder);
        WindowSwitcher switcher;
        switcher.showMenu();
        QCOMPARE(QDir::currentPath(), folder);
        click(menuOf(switcher), u"Label2(0)"_s);
        QCOMPARE(messages, QStringList());
        QVERIFY(WordCount > 0);
        QWidget *practice = openDrill(switcher, 1);

        audio::CallRecorder recorder;
        QTest::keyClicks(control<QLineEdit>(practice, u"Text1"_s), WordTable(Present, 1));
        const QList<audio::Call> calls = recorder.calls();
        QVERIFY(!calls.isEmpty());
        QCOMPARE(calls.back(), audio::Call{audio::Call::Play});
        QVERIFY(calls.contains(audio::Call{audio::Call::Open, folder + u"/MDA/"_s + soundFileName(u"OK.mp3"_s), 1}));
        QVERIFY(!calls.contains(audio::Call{audio::Call::Beep}));
    }
};

QTEST_MAIN(BadInputTest)
#include "test_bad_input.moc"
