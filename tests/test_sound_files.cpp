/*
 * Tests how a sound word becomes the name of its file in the MDA folder, which words a lesson
 * needs, and how playing them reaches the audio layer. soundFileName and MakeSoundFile (which
 * reads SoundWord and sets SoundFile) must give the same name. SpeakWord and PlayCue are checked
 * through the calls an audio::CallRecorder captures. The fukisoku-lesson tool is run as a separate
 * process for its sound-name and check commands. The MP3 library is set up once for the test case
 * and freed at its end, and the shared state is reset after every test.
 */
#include "audio/sound.h"
#include "audio/sound_check.h"
#include "audio/vbmp3.h"
#include "core/cp932.h"
#include "core/shared_state.h"
#include "lesson/lesson_writer.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using audio::Call;

class SoundFilesTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { vbmp3_init(); }
    void cleanupTestCase() { vbmp3_free(); }
    void cleanup() { resetSharedState(); }

    // The expected names are the names the MDA files are stored under, so a
    // changed constant or a changed test order shows up here first.
    void namesFollowTheSubstitution_data()
    {
        QTest::addColumn<QString>("soundWord");
        QTest::addColumn<QString>("expected");
        // The last four characters are dropped as the extension whatever they are (see the .wav
        // row), so a word of four characters or fewer leaves an empty stem and the name is just
        // ".mp3".
        QTest::addRow("empty") << "" << ".mp3";
        QTest::addRow("only the extension") << ".mp3" << ".mp3";
        QTest::addRow("shorter than the extension") << "abc" << ".mp3";
        QTest::addRow("one letter") << "a.mp3" << "院.mp3";
        QTest::addRow("right-answer cue") << "OK.mp3" << "孔喉.mp3";
        QTest::addRow("wrong-answer cue") << "no.mp3" << "灰界.mp3";
        QTest::addRow("capital and small differ") << "Aa.mp3" << "掘院.mp3";
        QTest::addRow("Read") << "Read.mp3" << "工吋院韻.mp3";
        QTest::addRow("first and last of every run") << "aiAIjrJRszSZ.mp3"
                                                     << "院羽掘粂魁芥后工機季察雑.mp3";
        QTest::addRow("space") << "give up.mp3" << "宇羽気吋_毅皆.mp3";
        QTest::addRow("apostrophe") << "o'clock.mp3" << "界+隠械界隠晦.mp3";
        // Characters without a kanji of their own (hyphen, digit, full stop, slash, double-byte
        // characters) repeat the previous kanji, and add nothing when nothing comes before them.
        QTest::addRow("hyphen after a letter repeats it") << "x-ray.mp3" << "畿畿芥院祈.mp3";
        QTest::addRow("hyphen first adds nothing") << "-a.mp3" << "院.mp3";
        QTest::addRow("digit and full stop repeat") << "a1.b.mp3" << "院院院陰.mp3";
        QTest::addRow("double-byte characters repeat") << "a読むｂ.mp3" << "院院院院.mp3";
        QTest::addRow("character outside CP932") << "éa.mp3" << "院.mp3";
        QTest::addRow("parent folders") << "../../x.mp3" << "畿.mp3";
        QTest::addRow("slash") << "a/b.mp3" << "院院陰.mp3";
        QTest::addRow("not ending in .mp3") << "ab.wav" << "院陰.mp3";
    }

    void namesFollowTheSubstitution()
    {
        QFETCH(QString, soundWord);
        QFETCH(QString, expected);
        SoundWord = soundWord;
        // MakeSoundFile works on the globals: it reads SoundWord, writes SoundFile, and must leave
        // SoundWord as it was.
        MakeSoundFile();
        QCOMPARE(SoundFile, expected);
        QCOMPARE(SoundWord, soundWord);
        QCOMPARE(soundFileName(soundWord), expected);
    }

    // Every letter has a kanji of its own that survives case folding and
    // Unicode normalisation: a JIS level-1 kanji (CP932 0x889F to 0x9872).
    void everyLetterHasItsOwnLevelOneKanji()
    {
        QSet<QString> names;
        const QString letters = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
        for (QChar letter : letters) {
            // chopped(4) removes ".mp3", leaving the one kanji for the letter.
            const QString name = soundFileName(letter + QStringLiteral(".mp3")).chopped(4);
            QCOMPARE(name.size(), 1);
            const std::optional<std::int16_t> code = cp932::codeOf(name.at(0));
            QVERIFY2(code, qPrintable(name));
            // codeOf gives a signed 16-bit code, and a code such as 0x889F is negative when
            // signed, so it is read back as unsigned before the range check.
            const int pattern = std::uint16_t(*code);
            QVERIFY2(pattern >= 0x889F && pattern <= 0x9872, qPrintable(name));
            QCOMPARE(name.normalized(QString::NormalizationForm_KD), name);
            QCOMPARE(name.toCaseFolded(), name);
            names.insert(name);
        }
        // The set must hold 52 distinct names, one for each small and capital letter.
        QCOMPARE(names.size(), letters.size());
    }

    // Whatever the word, the name stays one file inside the MDA folder.
    void noWordLeavesTheFolder_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addRow("parent folders") << "../../etc/passwd";
        QTest::addRow("backslashes") << "..\\..\\x y";
        QTest::addRow("dots and slashes only") << "./../..";
        // Every printable ASCII character, codes 32 to 126, in one word.
        QTest::addRow("every ASCII character") << [] {
            QString all;
            for (char c = 32; c < 127; ++c)
                all += QLatin1Char(c);
            return all;
        }();
    }

    void noWordLeavesTheFolder()
    {
        QFETCH(QString, word);
        const QString stem = soundFileName(word + QStringLiteral(".mp3")).chopped(4);
        // The stem may hold no path separator, wildcard, quote, dot, space or apostrophe, so with
        // ".mp3" appended it names a single file in the folder.
        for (QChar c : stem)
            QVERIFY2(!QStringLiteral("/\\:*?\"<>|. '").contains(c), qPrintable(stem));
    }

    void readIsSpokenAsRedOnlyAsPastOrParticiple_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("expected");
        QTest::addRow("present read") << "read" << int(Present) << "read";
        // Only the exact lower-case "read" in the past or participle column becomes "red"; a
        // capital or a trailing space keeps the form as given.
        QTest::addRow("past read") << "read" << int(Past) << "red";
        QTest::addRow("participle read") << "read" << int(Participle) << "red";
        QTest::addRow("past Read") << "Read" << int(Past) << "Read";
        QTest::addRow("past read with a space") << "read " << int(Past) << "read ";
        QTest::addRow("other past form") << "went" << int(Past) << "went";
    }

    void readIsSpokenAsRedOnlyAsPastOrParticiple()
    {
        QFETCH(QString, form);
        QFETCH(int, column);
        QFETCH(QString, expected);
        QCOMPARE(spokenWord(form, column), expected);
    }

    // A word plays unless the open says -1, so a missing file still draws a
    // (harmless) play; a cue beeps instead of playing when its file fails.
    void wordsAndCuesMakeTheirCalls_data()
    {
        QTest::addColumn<bool>("isCue");
        QTest::addColumn<QString>("word");
        QTest::addColumn<bool>("filePresent");
        QTest::addColumn<QList<Call::Kind>>("expectedKinds");
        QTest::addRow("word present") << false << "go" << true
                                      << QList<Call::Kind>{Call::Open, Call::Play};
        QTest::addRow("word missing") << false << "go" << false
                                      << QList<Call::Kind>{Call::Open, Call::Play};
        QTest::addRow("cue present") << true << "OK.mp3" << true
                                     << QList<Call::Kind>{Call::Close, Call::Open, Call::Play};
        QTest::addRow("cue missing") << true << "no.mp3" << false
                                     << QList<Call::Kind>{Call::Close, Call::Open, Call::Beep};
    }

    void wordsAndCuesMakeTheirCalls()
    {
        QFETCH(bool, isCue);
        QFETCH(QString, word);
        QFETCH(bool, filePresent);
        QFETCH(QList<Call::Kind>, expectedKinds);

        // The folder name has a space, an accented letter and CJK characters, so the path reaching
        // the audio layer is not ASCII only.
        QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/program folder é 不規則-XXXXXX"));
        QVERIFY(folder.isValid());
        SoundDir = folder.path() + QStringLiteral("/MDA/");
        // A word is given without its extension and SpeakWord adds ".mp3"; a cue is named with its
        // extension.
        const QString soundWord = isCue ? word : word + QStringLiteral(".mp3");
        const QString path = SoundDir + soundFileName(soundWord);
        QDir().mkpath(SoundDir);
        if (filePresent)
            QVERIFY(QFile::copy(QStringLiteral(FUKISOKU_SOURCE_DIR "/tests/fixtures/tone-44k-mono.mp3"), path));

        audio::CallRecorder recorder;
        // SpeakWord's result is not used; the comma expression gives true, so only a cue's result,
        // whether it played, is compared at the end.
        const bool played = isCue ? PlayCue(word) : (SpeakWord(word), true);

        QList<Call::Kind> kinds;
        for (const Call &call : recorder.calls()) {
            kinds.append(call.kind);
            // The open must name the full path in SoundDir and report 1 for a present file and 0
            // for a missing one.
            if (call.kind == Call::Open) {
                QCOMPARE(call.path, path);
                QCOMPARE(call.result, filePresent ? 1 : 0);
            }
        }
        QCOMPARE(kinds, expectedKinds);
        // The call also leaves SoundFile set to the full path and SoundWord to the word with its
        // extension.
        QCOMPARE(SoundFile, path);
        QCOMPARE(SoundWord, soundWord);
        if (isCue)
            QCOMPARE(played, filePresent);
    }

    void lessonsNeedEveryFormAndBothCues()
    {
        const QList<Verb> verbs = {
            {"read", "read", "read", "読む"},
            {"go", "went", "gone", "行く"},
            {"lie", "lay", "lain", "横たわる"},
            {"lay", "laid", "laid", "横たえる"},
        };
        // The order follows the verbs and their forms with each word once. "read" appears once,
        // with "red" after it for its past and participle. The "lay" of lie and of lay appears
        // once, and so does "laid". The two cues come last.
        const QStringList expected = {"read.mp3", "red.mp3", "go.mp3", "went.mp3", "gone.mp3",
                                      "lie.mp3", "lay.mp3", "lain.mp3", "laid.mp3",
                                      "OK.mp3", "no.mp3"};
        QCOMPARE(requiredSoundWords(verbs), expected);
        // With no verbs, only the two cues are needed.
        QCOMPARE(requiredSoundWords({}), (QStringList{"OK.mp3", "no.mp3"}));
    }

    void soundNameOfTheLessonTool()
    {
        QProcess tool;
        // The word is passed without ".mp3"; the tool prints the stored name and a newline, and
        // has 10 seconds to finish.
        tool.start(lessonTool(), {"sound-name", "OK"});
        QVERIFY(tool.waitForFinished(10000));
        QCOMPARE(tool.exitCode(), 0);
        QCOMPARE(QString::fromUtf8(tool.readAllStandardOutput()), QStringLiteral("孔喉.mp3\n"));
    }

    // The check of the lesson tool fails while any sound of the built
    // lessons lacks its file (an empty file counts as none), and passes
    // once all are there.
    void lessonToolChecksTheSoundFiles()
    {
        QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/program folder é-XXXXXX"));
        QVERIFY(folder.isValid());
        QList<Verb> verbs;
        for (int n = 1; n <= 6; ++n) {
            // Copies each of the six built lesson files into a fresh folder and collects all their
            // verbs.
            const QString name = QStringLiteral("/Data/fv%1.dat").arg(n);
            QVERIFY(QDir().mkpath(folder.path() + QStringLiteral("/Data")));
            QVERIFY(QFile::copy(testsupport::builtProgramFolder() + name, folder.path() + name));
            verbs << readLessonFile(folder.path() + name).verbs;
        }
        const QStringList words = requiredSoundWords(verbs);
        // The built lessons must include a past or participle "read", so the red.mp3 name is among
        // the files checked.
        QVERIFY(words.contains("red.mp3"));
        const QString mda = folder.path() + QStringLiteral("/MDA/");
        // Every needed file gets one byte except the "no" cue, which is left empty and so counts
        // as missing.
        for (const QString &word : words)
            testsupport::writeFile(mda + soundFileName(word), word == "no.mp3" ? QByteArray() : "x");

        // Only the empty file is reported, with the word it sounds; the tool's check then exits 1,
        // and exits 0 once that file has content.
        QCOMPARE(missingSoundFiles(folder.path(), verbs),
                 QStringList{mda + QStringLiteral("灰界.mp3: missing, the sound of \"no\"")});
        QCOMPARE(runCheck(folder.path()), 1);
        testsupport::writeFile(mda + soundFileName("no.mp3"), "x");
        QCOMPARE(missingSoundFiles(folder.path(), verbs), QStringList());
        QCOMPARE(runCheck(folder.path()), 0);
    }

    // Sound files that are there but never play, or play only in part, are
    // reported with their word (and their length), and not as missing; the
    // lesson tool's check fails on them.
    void lessonToolReportsSoundsThatDoNotPlayWhole()
    {
        QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/program folder é-XXXXXX"));
        QVERIFY(folder.isValid());
        const QList<Verb> verbs = {{"go", "went", "gone", "行く"}, {"come", "came", "come", "来る"}};
        testsupport::writeFile(folder.path() + QStringLiteral("/Data/fv1.dat"),
                               testsupport::lessonFileBytes(plainLessonText(verbs)));
        const QString mda = folder.path() + QStringLiteral("/MDA/");
        // fileOf names the stored file of a word given without its extension.
        const auto fileOf = [&](const QString &word) { return mda + soundFileName(word + QStringLiteral(".mp3")); };
        // Every needed sound starts as a short valid tone before some are replaced below.
        for (const QString &word : requiredSoundWords(verbs))
            testsupport::writeFile(mda + soundFileName(word), testsupport::toneMp3());
        QFile::remove(fileOf("go"));
        // The "go" file becomes a named pipe, "went" a link to /dev/zero and "gone" a folder: each
        // exists but is not a regular file.
        QCOMPARE(mkfifo(QFile::encodeName(fileOf("go")).constData(), 0600), 0);
        QFile::remove(fileOf("went"));
        QVERIFY(QFile::link("/dev/zero", fileOf("went")));
        QFile::remove(fileOf("gone"));
        QVERIFY(QDir().mkpath(fileOf("gone")));
        // A 20-minute OK cue is reported because only its first 15 s play; "came", at 14 s, plays
        // whole and is not reported.
        testsupport::writeLongMp3(fileOf("OK"), 20 * 60);
        testsupport::writeLongMp3(fileOf("came"), 14);  // played whole

        const QStringList expected = {
            fileOf("go") + QStringLiteral(": not a regular file, so the sound of \"go\" never plays"),
            fileOf("went") + QStringLiteral(": not a regular file, so the sound of \"went\" never plays"),
            fileOf("gone") + QStringLiteral(": not a regular file, so the sound of \"gone\" never plays"),
            fileOf("OK") + QStringLiteral(": the sound of \"OK\" lasts 20:00 (1200.4 s); only its first 15 s play"),
        };
        QCOMPARE(unplayableSoundFiles(folder.path() + QStringLiteral("/MDA"), requiredSoundWords(verbs)), expected);
        QCOMPARE(missingSoundFiles(folder.path(), verbs), QStringList());

        QProcess tool;
        // The tool's check must exit 1 and print each of the same lines to standard error.
        tool.start(lessonTool(), {"check", folder.path()});
        QVERIFY(tool.waitForFinished(10000));
        QCOMPARE(tool.exitCode(), 1);
        const QString output = QString::fromUtf8(tool.readAllStandardError());
        for (const QString &line : expected)
            QVERIFY2(output.contains(line), qPrintable(output));
    }

private:
    static QString lessonTool()
    {
        return testsupport::builtProgramFolder() + QStringLiteral("/fukisoku-lesson");
    }

    static int runCheck(const QString &programFolder)
    {
        QProcess tool;
        tool.start(lessonTool(), {"check", programFolder});
        // Gives -1 when the tool does not finish within 10 seconds, apart from the 0 and 1 the
        // check exits with.
        if (!tool.waitForFinished(10000))
            return -1;
        return tool.exitCode();
    }
};

QTEST_MAIN(SoundFilesTest)
#include "test_sound_files.moc"
