// A real install into a staging folder, as `cmake --install` lays it out:
// the program folder PREFIX/lib/fukisoku with Data/ and MDA/, the link
// PREFIX/bin/fukisoku, the desktop entry, the icons and the metainfo. The
// installed lessons and sounds pass the lesson tool's check, the desktop
// files pass their validators, and the program started through the link
// takes the program folder, not the link's folder, as its own.

#include "testsupport.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

struct Run {
    int exitCode = -1;
    QString output;  // standard output and error together
};

Run run(const QString &program, const QStringList &arguments, int timeoutMs = 120000)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    Run result;
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        result.output = u"%1 did not finish"_s.arg(program);
        return result;
    }
    result.output = QString::fromUtf8(process.readAll());
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return result;
}

// The folder a running process has made its current folder.
QString currentFolderOf(qint64 pid)
{
    return QFileInfo(u"/proc/%1/cwd"_s.arg(pid)).symLinkTarget();
}

QString tool(const QString &name)
{
    return QStandardPaths::findExecutable(name);
}

} // namespace

class InstallTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> stage;
    QString programFolder;

private slots:
    void initTestCase()
    {
        stage = std::make_unique<QTemporaryDir>();
        QVERIFY(stage->isValid());
        const Run install = run(QStringLiteral(FUKISOKU_CMAKE_COMMAND),
                                {u"--install"_s, testsupport::builtProgramFolder(), u"--prefix"_s, stage->path()});
        QVERIFY2(install.exitCode == 0, qPrintable(install.output));
        programFolder = stage->filePath(u"lib/fukisoku"_s);
    }

    void programFolderHoldsProgramLessonsAndSounds()
    {
        for (const QString &program : {u"fukisoku"_s, u"fukisoku-lesson"_s})
            QVERIFY2(QFileInfo(programFolder + u'/' + program).isExecutable(), qPrintable(program));
        const QStringList built = QDir(testsupport::builtProgramFolder() + u"/MDA"_s).entryList(QDir::Files);
        QVERIFY(!built.isEmpty());
        QCOMPARE(QDir(programFolder + u"/MDA"_s).entryList(QDir::Files), built);

        // What `fukisoku-lesson speak` speaks a teacher's new words with.
        QVERIFY(QFileInfo(programFolder + u"/speak-words"_s).isExecutable());
        QVERIFY(QFileInfo(programFolder + u"/respellings.txt"_s).isFile());

        // Every lesson loads whole and every spoken form and cue has its sound.
        const Run check = run(programFolder + u"/fukisoku-lesson"_s, {u"check"_s, programFolder});
        QVERIFY2(check.exitCode == 0, qPrintable(check.output));
    }

    void binLinkLeadsToTheProgram()
    {
        const QString link = stage->filePath(u"bin/fukisoku"_s);
        QVERIFY(QFileInfo(link).isSymLink());
        // Relative, so that the tree can move whole (DESTDIR, a package).
        QCOMPARE(QString::fromStdString(std::filesystem::read_symlink(QFile::encodeName(link).toStdString()).string()),
                 u"../lib/fukisoku/fukisoku"_s);
        QCOMPARE(QFileInfo(link).canonicalFilePath(), QFileInfo(programFolder + u"/fukisoku"_s).canonicalFilePath());
    }

    // Teachers run the lesson tool through its link; it finds the program's
    // lessons beside its real self.
    void lessonToolLinkFindsTheProgramFolder()
    {
        const QString link = stage->filePath(u"bin/fukisoku-lesson"_s);
        QVERIFY(QFileInfo(link).isSymLink());
        const Run list = run(link, {u"list"_s});
        QVERIFY2(list.exitCode == 0, qPrintable(list.output));
        QVERIFY2(list.output.contains(u"lesson 1: the program's, "_s + programFolder + u"/Data/fv1.dat"_s),
                 qPrintable(list.output));
    }

    // The menu's start-up makes the program folder the current folder, so
    // the folder a freshly started program stands in shows which one it found.
    void programStartedThroughTheLinkFindsItsFolder()
    {
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        environment.insert(u"SDL_AUDIODRIVER"_s, u"dummy"_s);
        program.setProcessEnvironment(environment);
        program.setWorkingDirectory(stage->path());
        program.start(stage->filePath(u"bin/fukisoku"_s), {});
        QVERIFY(program.waitForStarted());
        QTRY_COMPARE_WITH_TIMEOUT(currentFolderOf(program.processId()), QFileInfo(programFolder).canonicalFilePath(),
                                  30000);
        QCOMPARE(program.state(), QProcess::Running);
        program.terminate();  // SIGTERM ends it at once
        QVERIFY(program.waitForFinished(10000));
        QCOMPARE(program.exitStatus(), QProcess::CrashExit);
    }

    void desktopEntryAndMetainfoAreValid()
    {
        const QString share = stage->filePath(u"share"_s);
        const QString entry = share + u"/applications/fukisoku.desktop"_s;
        const QString metainfo = share + u"/metainfo/fukisoku.metainfo.xml"_s;
        for (const QString &size : {u"32x32"_s, u"48x48"_s, u"64x64"_s, u"128x128"_s, u"256x256"_s})
            QVERIFY2(QFileInfo::exists(share + u"/icons/hicolor/"_s + size + u"/apps/fukisoku.png"_s), qPrintable(size));
        QVERIFY(QFileInfo::exists(share + u"/icons/hicolor/scalable/apps/fukisoku.svg"_s));

        QVERIFY2(!tool(u"desktop-file-validate"_s).isEmpty(), "desktop-file-validate is missing: run scripts/setup");
        const Run desktop = run(tool(u"desktop-file-validate"_s), {entry});
        QVERIFY2(desktop.exitCode == 0 && desktop.output.isEmpty(), qPrintable(desktop.output));

        QVERIFY2(!tool(u"appstreamcli"_s).isEmpty(), "appstreamcli is missing: run scripts/setup");
        // The component id is the package name, not a reversed domain name:
        // the program has no web domain of its own to take one from.
        const Run appstream = run(tool(u"appstreamcli"_s), {u"validate"_s, u"--no-net"_s, u"--pedantic"_s,
                                                            u"--override=cid-desktopapp-is-not-rdns=info"_s, metainfo});
        QVERIFY2(appstream.exitCode == 0, qPrintable(appstream.output));
    }
};

QTEST_GUILESS_MAIN(InstallTest)
#include "test_install.moc"
