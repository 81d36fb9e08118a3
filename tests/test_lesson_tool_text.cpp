// What the lesson tool says, in Japanese in a Japanese locale and in English
// otherwise: every form a spreadsheet exports a lesson in, read or refused
// with a message a teacher can act on; --help and wrong options; the records
// note only when a lesson's verbs change. Real exports are made here from
// tests/fixtures/teacher-verbs.ods by LibreOffice and Gnumeric.

#include "testsupport.h"

#include "core/application_identity.h"
#include "core/cp932.h"
#include "core/data_folders.h"
#include "core/shared_state.h"
#include "lesson/lesson_file.h"
#include "lesson/lessons.h"
#include "lessontool/own_lessons.h"
#include "translations/message_translation.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The outcome of one run of the tool, whether run in this process by import() or as a child
// process by tool(); status stays -1 when the child does not finish within the timeout or does not
// exit normally.
struct Run {
    int status = -1;
    QString out;
    QString err;
};

// With bom true the encoder writes the byte order mark before the text, otherwise none; the UTF-16
// rows of exportForms_data are built with both, so the tool must find the encoding without a mark.
QByteArray encoded(const QString &text, QStringConverter::Encoding encoding, bool bom)
{
    QStringEncoder encoder(encoding, bom ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
    return encoder(text);
}

// A header row and two verbs, tab-separated with CR LF endings; the UTF-16 rows expect the tool to
// report these as "UTF-16、見出しの行あり", so the header row is recognised and not read as a verb.
const QString kTwoVerbs = u"現在形\t過去形\t過去分詞\t意味\r\nweave\twove\twoven\t～を織る\r\nslay\tslew\tslain\t殺す\r\n"_s;
const QList<Verb> kTwoVerbsRead = {{u"weave"_s, u"wove"_s, u"woven"_s, u"～を織る"_s},
                                   {u"slay"_s, u"slew"_s, u"slain"_s, u"殺す"_s}};

// The fixture's verbs, whatever the export.
const QList<Verb> kFixtureVerbs = {{u"weave"_s, u"wove"_s, u"woven"_s, u"～を織る"_s},
                                   {u"slay"_s, u"slew"_s, u"slain"_s, u"殺す"_s},
                                   {u"go"_s, u"went"_s, u"gone"_s, u"行く、去る"_s}};

// A spreadsheet export: which program makes it, and how.
struct Export {
    QString name;
    QString program;  // "soffice" or "ssconvert"
    QString option;   // soffice's CSV filter options, or ssconvert's -O
    QString suffix;
};

// Each entry becomes one row of realExports, keyed by name; for soffice the option is appended to
// the CSV filter name in --convert-to, and for ssconvert it is passed after -O.
const QList<Export> kExports = {
    {u"LibreOffice CSV UTF-8"_s, u"soffice"_s, u"44,34,76"_s, u"csv"_s},
    {u"LibreOffice CSV Shift_JIS"_s, u"soffice"_s, u"44,34,64"_s, u"csv"_s},
    {u"LibreOffice Unicode text (UTF-16, tabs)"_s, u"soffice"_s, u"9,34,65535"_s, u"txt"_s},
    {u"LibreOffice UTF-8, tabs"_s, u"soffice"_s, u"9,34,76"_s, u"txt"_s},
    {u"Gnumeric UTF-16LE, tabs, CR LF"_s, u"ssconvert"_s, u"separator=\"\t\" charset=UTF-16LE eol=windows"_s, u"txt"_s},
    {u"Gnumeric UTF-16BE, commas"_s, u"ssconvert"_s, u"separator=, charset=UTF-16BE"_s, u"csv"_s},
    {u"Gnumeric Shift_JIS"_s, u"ssconvert"_s, u"separator=, charset=SHIFT_JIS"_s, u"csv"_s},
    {u"Gnumeric UTF-8"_s, u"ssconvert"_s, u"separator=, charset=UTF-8"_s, u"csv"_s},
};

} // namespace

// Drives the lesson tool in two ways: the import command in this process through runImportCommand,
// and the whole built program as a child process. Both use the work folder; the records database
// there lives for the whole test case, while the user data folder is emptied before each test.
class TestLessonToolText : public QObject
{
    Q_OBJECT

    QTemporaryDir systemData;
    // Holds the source files, the records database, every export folder, the private HOME and the
    // LibreOffice profile; it is not cleared between tests, so records persist from one test to
    // the next.
    QTemporaryDir work;
    // Read once in initTestCase, after XDG_DATA_DIRS is set; init() removes it before each test,
    // so any lesson file found there was written by the running test.
    QString userFolder;
    // Filled only by makeExports; after that call, each name in kExports is in exactly one of
    // exported and exportProblem.
    QHash<QString, QString> exported;  // export name → file, for each export made
    QHash<QString, QString> exportProblem;

    static QString toolPath() { return testsupport::builtProgramFolder() + u"/fukisoku-lesson"_s; }

    // Installs the Japanese translation only for "ja"; any other value gives English.
    void useLanguage(const QString &language)
    {
        QVERIFY(installMessageTranslation(*QCoreApplication::instance(),
                                          QLocale(language == u"ja" ? QLocale::Japanese : QLocale::English)));
    }

    // The flushes push what the command wrote through the text streams into run.out and run.err
    // before they are read. The lesson number becomes the N of fv<N>.dat, and --no-speak is always
    // passed.
    Run import(const QString &file, int lesson)
    {
        Run run;
        QTextStream out(&run.out);
        QTextStream err(&run.err);
        const CommandContext context{work.filePath(u"records.sqlite3"_s), false, {}, &out, &err, false};
        run.status = runImportCommand({file, u"--lesson"_s, QString::number(lesson), u"--no-speak"_s}, context);
        out.flush();
        err.flush();
        return run;
    }

    // Writes the bytes unchanged; writing a name twice replaces the earlier file.
    QString source(const QString &name, const QByteArray &bytes)
    {
        const QString path = work.filePath(name);
        testsupport::writeFile(path, bytes);
        return path;
    }

    // LC_ALL, LC_MESSAGES and LANGUAGE are removed so that LANG alone chooses the language: "C"
    // gives English and "ja_JP.UTF-8" Japanese. Closing the write channel gives the child end of
    // input at once. Both outputs are decoded as UTF-8.
    Run tool(const QStringList &args, const QString &lang)
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(u"LC_ALL"_s);
        environment.remove(u"LC_MESSAGES"_s);
        environment.remove(u"LANGUAGE"_s);
        environment.insert(u"LANG"_s, lang);
        process.setProcessEnvironment(environment);
        process.start(toolPath(), args);
        process.closeWriteChannel();
        Run run;
        if (!process.waitForFinished(60000))
            return run;
        run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        run.out = QString::fromUtf8(process.readAllStandardOutput());
        run.err = QString::fromUtf8(process.readAllStandardError());
        return run;
    }

    // Makes every export of the fixture whose program is installed: one
    // LibreOffice run for each filter setting, with a private profile and HOME.
    void makeExports()
    {
        // The fixture path comes from the source folder fixed at build time.
        const QString fixture = QStringLiteral(FUKISOKU_SOURCE_DIR "/tests/fixtures/teacher-verbs.ods");
        const QString home = work.filePath(u"home"_s);
        QDir().mkpath(home);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Every export shares one private HOME, so the programs keep no settings outside the work
        // folder.
        environment.insert(u"HOME"_s, home);
        for (const Export &e : kExports) {
            const QString program = QStandardPaths::findExecutable(e.program);
            if (program.isEmpty()) {
                exportProblem[e.name] = e.program + u" is not installed"_s;
                continue;
            }
            // Numbered by the exports handled so far, so each gets its own folder; the third
            // export, for example, goes to export-2. soffice names its output after the input,
            // teacher-verbs.<suffix>, so two exports with the same suffix in one folder would
            // overwrite each other.
            const QString folder = work.filePath(u"export-"_s + QString::number(exported.size() + exportProblem.size()));
            QDir().mkpath(folder);
            // Where soffice's output lands in --outdir; ssconvert is given this path directly.
            const QString file = folder + u"/teacher-verbs."_s + e.suffix;
            QProcess process;
            process.setProcessEnvironment(environment);
            // Merged channels let readAll() below capture both outputs for the problem message.
            process.setProcessChannelMode(QProcess::MergedChannels);
            // The profile under work keeps LibreOffice away from the user's own profile.
            if (e.program == u"soffice")
                process.start(program, {u"--headless"_s,
                                        u"-env:UserInstallation=file://"_s + work.filePath(u"libreoffice"_s),
                                        u"--convert-to"_s,
                                        e.suffix + u":Text - txt - csv (StarCalc):"_s + e.option,
                                        u"--outdir"_s, folder, fixture});
            else
                process.start(program, {u"--export-type=Gnumeric_stf:stf_assistant"_s, u"-O"_s, e.option, fixture,
                                        file});
            // Success depends on the file existing, not on the exit code; a timeout or a missing
            // file records the program's output as the problem.
            if (!process.waitForFinished(60000) || !QFile::exists(file)) {
                exportProblem[e.name] = e.program + u" made nothing: "_s + QString::fromLocal8Bit(process.readAll());
                continue;
            }
            exported[e.name] = file;
        }
    }

private slots:
    void initTestCase()
    {
        setApplicationIdentity();
        QVERIFY(systemData.isValid() && work.isValid());
        // The system data folders point at an empty temporary folder before userDataFolder() is
        // read. The program folder is set to the build folder, where
        // recordsNoteOnlyWhenTheVerbsChange reads the program's own lesson 6.
        qputenv("XDG_DATA_DIRS", QFile::encodeName(systemData.path()));
        userFolder = userDataFolder();
        setProgramFolder(testsupport::builtProgramFolder());
    }

    void cleanupTestCase()
    {
        // Undoes the global settings of initTestCase and the language left by the last test.
        setProgramFolder(QString());
        installMessageTranslation(*QCoreApplication::instance(), QLocale(QLocale::English));
    }

    void init() { QDir(userFolder).removeRecursively(); }

    // Each way a spreadsheet saves a lesson as text, and each fault a teacher
    // may type, with what the tool says in Japanese (one row in English).
    void exportForms_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("status");
        // Checked with contains, so a row gives only part of a message when the rest varies.
        QTest::addColumn<QString>("expected");  // in the output when 0, else in the errors
        QTest::addColumn<QString>("firstGloss");  // of the lesson written, when written

        // Two comma-separated verbs with no header row. In written, %1 is the file name, which
        // exportForms puts in place of the full path, and %2 is the encoding the tool reports.
        const QString comma = u"weave,wove,woven,～を織る\r\nslay,slew,slain,殺す\r\n"_s;
        const QString written = u"レッスン 2：%1 の動詞 2 個（weave, slay）を読みました（%2）"_s;
        QTest::newRow("UTF-8") << comma.toUtf8() << u"ja"_s << 0 << written.arg(u"verbs.txt"_s, u"UTF-8"_s)
                               << u"～を織る"_s;
        // A UTF-8 byte order mark before the text; the tool still reports plain UTF-8.
        QTest::newRow("UTF-8 with BOM") << "\xEF\xBB\xBF" + comma.toUtf8() << u"ja"_s << 0
                                        << written.arg(u"verbs.txt"_s, u"UTF-8"_s) << u"～を織る"_s;
        QTest::newRow("code page 932") << *cp932::encode(comma) << u"ja"_s << 0
                                       << written.arg(u"verbs.txt"_s, u"code page 932"_s) << u"～を織る"_s;
        // Rows with and without a byte order mark expect the same report, in both byte orders.
        const QString header = u"UTF-16、見出しの行あり"_s;
        QTest::newRow("UTF-16LE with BOM, tabs") << encoded(kTwoVerbs, QStringConverter::Utf16LE, true) << u"ja"_s
                                                 << 0 << written.arg(u"verbs.txt"_s, header) << u"～を織る"_s;
        QTest::newRow("UTF-16BE with BOM, tabs") << encoded(kTwoVerbs, QStringConverter::Utf16BE, true) << u"ja"_s
                                                 << 0 << written.arg(u"verbs.txt"_s, header) << u"～を織る"_s;
        QTest::newRow("UTF-16LE without BOM") << encoded(kTwoVerbs, QStringConverter::Utf16LE, false) << u"ja"_s
                                              << 0 << written.arg(u"verbs.txt"_s, header) << u"～を織る"_s;
        QTest::newRow("UTF-16BE without BOM") << encoded(kTwoVerbs, QStringConverter::Utf16BE, false) << u"ja"_s
                                              << 0 << written.arg(u"verbs.txt"_s, header) << u"～を織る"_s;
        // Without a header row the tool reports just "UTF-16".
        QTest::newRow("UTF-16LE without BOM, commas")
            << encoded(comma, QStringConverter::Utf16LE, false) << u"ja"_s << 0
            << written.arg(u"verbs.txt"_s, u"UTF-16"_s) << u"～を織る"_s;
        // The input has a half-width ~, but the expected first gloss has the full-width ～, so the
        // tool converts it when writing the lesson.
        QTest::newRow("half-width ~ in a meaning")
            << u"weave,wove,woven,~を織る\nslay,slew,slain,殺す\n"_s.toUtf8() << u"ja"_s << 0
            << written.arg(u"verbs.txt"_s, u"UTF-8"_s) << u"～を織る"_s;
        // A line break inside a quoted cell is refused with status 1; the message shows the break
        // as ↵.
        QTest::newRow("quoted cell with a line break")
            << u"weave,wove,woven,\"～を\r\n織る\"\r\n"_s.toUtf8() << u"ja"_s << 1
            << u"1 行目 D 列（意味）: 「～を↵織る」：セルの中に改行があります"_s << QString();
        // Forms with a capital letter are refused; the message names the cell, the letter and its
        // code point.
        QTest::newRow("capital letter")
            << u"Weave,wove,woven,織る\n"_s.toUtf8() << u"ja"_s << 1
            << u"1 行目 A 列（現在形）: 「Weave」に大文字 「W」(U+0057) があります。小文字で書いてください"_s << QString();
        QTest::newRow("capital letter, in English")
            << u"Weave,wove,woven,織る\n"_s.toUtf8() << u"en"_s << 1
            << u"row 1, column A (present form): \"Weave\" holds the capital letter \"W\" (U+0057); "
               "write the forms in small letters"_s << QString();
        // The second row differs from the first only in case and must be reported as the same verb
        // as row 1.
        QTest::newRow("duplicate by case")
            << u"swim,swam,swum,泳ぐ\nSwim,Swam,Swum,泳ぐ\n"_s.toUtf8() << u"ja"_s << 1
            << u"2 行目 A 列（現在形）: 「Swim」は 1 行目 A 列（現在形） の動詞と同じです"_s << QString();
        // Characters outside JIS X 0208 are refused with a suggested replacement where one is
        // given, as in the next rows.
        QTest::newRow("circled number")
            << u"go,went,gone,①行く\n"_s.toUtf8() << u"ja"_s << 1
            << u"「①」(U+2460) は機種依存文字（JIS X 0208 にない文字）です。代わりに １ または （１） と書いてください"_s
            << QString();
        QTest::newRow("parenthesised ideograph")
            << u"go,went,gone,㈱に行く\n"_s.toUtf8() << u"ja"_s << 1 << u"「㈱」(U+3231) は機種依存文字"_s
            << QString();
        QTest::newRow("variant kanji of a name")
            << u"go,went,gone,髙橋に行く\n"_s.toUtf8() << u"ja"_s << 1
            << u"「髙」(U+9AD9) は機種依存文字（JIS X 0208 にない文字）です。代わりに 高 と書いてください"_s << QString();
        // The message quotes the whole cell and then the character that cannot be stored.
        QTest::newRow("emoji, named whole")
            << u"go,went,gone,行く🍎\n"_s.toUtf8() << u"ja"_s << 1
            << u"「行く🍎」の 「🍎」(U+1F34E) はレッスンファイルに保存できない文字です"_s << QString();
        // "gone" in UTF-16LE takes 8 bytes and "x" adds a ninth, so the file holds NUL bytes but
        // has an odd length; the tool refuses it rather than guess.
        QTest::newRow("UTF-16 cut in a character")
            << QByteArray("g\0o\0n\0e\0x", 9) << u"ja"_s << 1
            << u"ファイルに NUL バイトがありますが、UTF-16 のテキストではありません"_s << QString();
    }

    void exportForms()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, language);
        QFETCH(int, status);
        QFETCH(QString, expected);
        QFETCH(QString, firstGloss);
        useLanguage(language);
        // Every row reads verbs.txt into lesson 2, which is written to fv2.dat.
        const QString file = source(u"verbs.txt"_s, bytes);
        Run run = import(file, 2);
        // With the temporary path replaced, the expected text does not depend on where the work
        // folder is.
        run.out.replace(file, u"verbs.txt"_s);
        QCOMPARE(run.status, status);
        QVERIFY2((status == 0 ? run.out : run.err).contains(expected), qPrintable(run.out + run.err));
        if (status != 0) {
            // One line a problem, each naming the file: no message broken over lines.
            const QStringList lines = run.err.split(u'\n', Qt::SkipEmptyParts);
            for (const QString &line : lines.first(lines.size() - 1))
                QVERIFY2(line.startsWith(file + u": "_s), qPrintable(line));
            // A refused file writes no lesson; init() emptied the folder, so a file here could
            // only come from this run.
            QVERIFY(!QFile::exists(userFolder + u"/Data/fv2.dat"_s));
            return;
        }
        // The lesson is read back from the user folder, and its first gloss shows what the tool
        // stored.
        const ParsedLesson lesson = readLessonFile(userFolder + u"/Data/fv2.dat"_s);
        QCOMPARE(lesson.outcome, ParsedLesson::Complete);
        QCOMPARE(lesson.verbs.first()[Gloss], firstGloss);
    }

    // Exports made by the spreadsheet programs themselves from one sheet.
    void realExports_data()
    {
        QTest::addColumn<QString>("name");
        // Rows exist for every export, even those whose program is missing, so each appears as
        // skipped rather than vanishing.
        for (const Export &e : kExports)
            QTest::newRow(qPrintable(e.name)) << e.name;
    }

    void realExports()
    {
        QFETCH(QString, name);
        // Exports are made once, in the first row run; kExports is not empty, so after makeExports
        // at least one hash has entries and later rows do not repeat the work.
        if (exported.isEmpty() && exportProblem.isEmpty())
            makeExports();
        if (exportProblem.contains(name)) {
            const QString problem = exportProblem[name];
            // A program that is not installed skips the row; any other export problem fails it.
            if (problem.endsWith(u"not installed"))
                QSKIP(qPrintable(problem));
            QFAIL(qPrintable(problem));
        }
        useLanguage(u"en"_s);
        // Each export must give the fixture's three verbs, in order, in lesson 4.
        const Run run = import(exported[name], 4);
        QVERIFY2(run.status == 0, qPrintable(run.err));
        QVERIFY2(run.out.startsWith(u"Lesson 4: 3 verbs (weave, slay, go) from "_s), qPrintable(run.out));
        QCOMPARE(readLessonFile(userFolder + u"/Data/fv4.dat"_s).verbs, kFixtureVerbs);
    }

    // The records start afresh only when the lesson's verbs change; counts
    // read right in English.
    void recordsNoteOnlyWhenTheVerbsChange()
    {
        useLanguage(u"en"_s);
        // one holds one verb; two holds that verb with a different gloss, plus a second verb.
        const QString one = source(u"one.csv"_s, u"weave,wove,woven,織る\n"_s.toUtf8());
        const QString two = source(u"two.csv"_s, u"weave,wove,woven,～を織る\nslay,slew,slain,殺す\n"_s.toUtf8());
        const QString note = u"The records of lesson 5 start afresh"_s;

        // The same file is imported twice: the note must appear the first time and not the second,
        // then appear again when the verbs change.
        Run run = import(one, 5);
        QCOMPARE(run.status, 0);
        // The count and its noun must agree in English: "1 verb", "2 verbs".
        QVERIFY2(run.out.contains(u": 1 verb (weave) from"_s), qPrintable(run.out));
        QVERIFY2(run.out.contains(note), qPrintable(run.out));
        run = import(one, 5);
        QVERIFY2(!run.out.contains(note), qPrintable(run.out));
        run = import(two, 5);
        QVERIFY2(run.out.contains(u": 2 verbs (weave, slay) from"_s), qPrintable(run.out));
        QVERIFY2(run.out.contains(note), qPrintable(run.out));

        // The program's own lesson imported again: its records go on.
        const QList<Verb> own = readLessonFile(lessonFilePath(programFolder(), 6)).verbs;
        QString text;
        for (const Verb &verb : own)
            text += QStringList(verb.begin(), verb.end()).join(u',') + u'\n';
        run = import(source(u"own.csv"_s, text.toUtf8()), 6);
        QVERIFY2(run.status == 0, qPrintable(run.err));
        QVERIFY2(!run.out.contains(u"start afresh"_s), qPrintable(run.out));
    }

    // Help on standard output with status 0; wrong words on standard error
    // with the usage and status 2; failed work 1.
    void helpAndWrongWords_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out");  // what standard output starts with
        QTest::addColumn<QString>("err");  // what standard error holds

        // The first line of the tool's general usage, expected on standard output for help and on
        // standard error for mistakes.
        const QString usage = u"usage: fukisoku-lesson encode PLAIN.txt OUT.dat\n"_s;
        QTest::newRow("--help") << QStringList{u"--help"_s} << u"C"_s << 0 << usage << QString();
        QTest::newRow("-h") << QStringList{u"-h"_s} << u"C"_s << 0 << usage << QString();
        QTest::newRow("--help in Japanese") << QStringList{u"--help"_s} << u"ja_JP.UTF-8"_s << 0
                                            << u"使い方: fukisoku-lesson encode PLAIN.txt OUT.dat\n"_s << QString();
        QTest::newRow("import --help")
            << QStringList{u"import"_s, u"--help"_s} << u"C"_s << 0
            << u"usage: fukisoku-lesson import FILE --lesson N [--system] [--speak|--no-speak]\n"
               "       fukisoku-lesson import --lesson N --remove [--system]\nMakes a spreadsheet"_s
            << QString();
        QTest::newRow("records -h") << QStringList{u"records"_s, u"-h"_s} << u"C"_s << 0
                                    << u"usage: fukisoku-lesson records [--csv"_s << QString();
        QTest::newRow("speak --help in Japanese")
            << QStringList{u"speak"_s, u"--lesson"_s, u"2"_s, u"--help"_s} << u"ja_JP.UTF-8"_s << 0
            << u"使い方: fukisoku-lesson speak --lesson N [--system]\nレッスン N の"_s << QString();
        // Unknown words give status 2 with the usage on standard error; records has a usage of its
        // own, so only "usage: " is checked for it.
        QTest::newRow("unknown option") << QStringList{u"--bogus"_s} << u"C"_s << 2 << QString()
                                        << u"unknown option --bogus\n"_s + usage;
        QTest::newRow("unknown option of a command")
            << QStringList{u"list"_s, u"--bogus"_s} << u"C"_s << 2 << QString() << usage;
        QTest::newRow("unknown option of records")
            << QStringList{u"records"_s, u"--bogus"_s} << u"C"_s << 2 << QString() << u"usage: "_s;
        QTest::newRow("unknown short option") << QStringList{u"-x"_s} << u"C"_s << 2 << QString() << usage;
        QTest::newRow("unknown command") << QStringList{u"bogus"_s} << u"C"_s << 2 << QString() << usage;
        QTest::newRow("no command") << QStringList{} << u"C"_s << 2 << QString() << usage;
        QTest::newRow("too many words") << QStringList{u"decode"_s, u"a"_s, u"b"_s} << u"C"_s << 2 << QString()
                                        << usage;
        // Lesson 9 is outside 1 to 6, so it is refused as a wrong word, status 2, with a Japanese
        // message.
        QTest::newRow("lesson out of range, in Japanese")
            << QStringList{u"import"_s, u"x.csv"_s, u"--lesson"_s, u"9"_s} << u"ja_JP.UTF-8"_s << 2 << QString()
            << u"--lesson にはレッスンの番号（1～6）を付けてください\n"_s;
        // Work that fails gives status 1, and the error names the file.
        QTest::newRow("failed work") << QStringList{u"decode"_s, u"/nonexistent/fv1.dat"_s} << u"C"_s << 1
                                     << QString() << u"/nonexistent/fv1.dat"_s;
    }

    void helpAndWrongWords()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, lang);
        QFETCH(int, status);
        QFETCH(QString, out);
        QFETCH(QString, err);
        const Run run = tool(args, lang);
        QCOMPARE(run.status, status);
        // An empty expected out always passes here; the check at the end then requires standard
        // output to be empty.
        QVERIFY2(run.out.startsWith(out), qPrintable(run.out));
        // Help must leave standard error empty; otherwise the expected error text must be
        // non-empty and found.
        if (status == 0)
            QCOMPARE(run.err, QString());
        else
            QVERIFY2(run.err.contains(err) && !err.isEmpty(), qPrintable(run.err));
        if (out.isEmpty())
            QCOMPARE(run.out, QString());
    }
};

// Runs the tests with a core application only, without a GUI.
QTEST_GUILESS_MAIN(TestLessonToolText)
#include "test_lesson_tool_text.moc"
