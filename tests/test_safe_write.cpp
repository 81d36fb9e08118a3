// The one way files are written: whole or not at all, never through a link,
// never over what is not a regular file.

#include "testsupport.h"

#include "core/safe_write.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// A path that cannot be opened reads as empty bytes, so a check for expected contents fails
// instead of stopping the test.
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Fixtures are written with QFile directly, so setting them up never goes through the code under
// test; a failed QVERIFY here returns only from this helper, and the test goes on with the failure
// recorded.
void writePlain(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The names in `folder` that the writer may have left behind.
QStringList leftovers(const QString &folder)
{
    // Only names beginning with a dot are kept, so the destination and the fixtures, whose names
    // never start with one, can't appear; Hidden and System make dot-files and non-regular entries
    // visible at all.
    return QDir(folder).entryList(QDir::Hidden | QDir::Files | QDir::System | QDir::NoDotAndDotDot)
        .filter(QRegularExpression(QStringLiteral("^\\.")));
}

}  // namespace

class TestSafeWrite : public QObject
{
    Q_OBJECT

private slots:
    void destinations_data();
    void destinations();
    void folderThatIsALinkIsRefused();
    void linkFurtherUpThePathIsFollowed();
    void existingFileKeptUnlessReplacing();
    void neverOverAProtectedFile();
    void permissionsWhateverTheUmask();
    void uncommittedWriteLeavesTheOldFile();
    void fullDiskLeavesTheOldFile();
};

// Each row names what stands at the destination before the write, whether the new bytes must land
// there, and a phrase the refusal must contain; rows that write expect no phrase.
void TestSafeWrite::destinations_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("written");
    QTest::addColumn<QString>("reason");

    QTest::newRow("missing file") << "missing" << true << "";
    QTest::newRow("regular file") << "regular" << true << "";
    QTest::newRow("link to an outside file") << "link to file" << false << "is a symbolic link";
    QTest::newRow("link to a folder") << "link to folder" << false << "is a symbolic link";
    QTest::newRow("dangling link") << "dangling link" << false << "is a symbolic link";
    QTest::newRow("named pipe") << "pipe" << false << "is not a regular file";
    QTest::newRow("folder") << "folder" << false << "is a folder";
}

// Whatever stands at the destination, a file outside the folder (where a
// link points) keeps its bytes, and a refusal names the destination.
void TestSafeWrite::destinations()
{
    QFETCH(QString, kind);
    QFETCH(bool, written);
    QFETCH(QString, reason);

    // Each row gets a fresh root holding the destination folder and, beside it, an outside folder
    // whose one file is what the links point at or near.
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString folder = root.filePath(QStringLiteral("data"));
    const QString outside = root.filePath(QStringLiteral("outside"));
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(QDir().mkpath(outside));
    const QString outsideFile = outside + QStringLiteral("/precious");
    writePlain(outsideFile, "precious bytes");
    const QString destination = folder + QStringLiteral("/fv1.dat");
    const QByteArray destinationName = QFile::encodeName(destination);

    // The "missing" kind matches no branch, so nothing stands at the destination; the dangling
    // link points to outside/new, which doesn't exist, so following it would add a second file to
    // outside, which the listing check below would catch.
    if (kind == QLatin1String("regular"))
        writePlain(destination, "old lesson");
    else if (kind == QLatin1String("link to file"))
        QVERIFY(::symlink(QFile::encodeName(outsideFile).constData(), destinationName.constData()) == 0);
    else if (kind == QLatin1String("link to folder"))
        QVERIFY(::symlink(QFile::encodeName(outside).constData(), destinationName.constData()) == 0);
    else if (kind == QLatin1String("dangling link"))
        QVERIFY(::symlink(QFile::encodeName(outside + QStringLiteral("/new")).constData(),
                          destinationName.constData()) == 0);
    else if (kind == QLatin1String("pipe"))
        QVERIFY(::mkfifo(destinationName.constData(), 0600) == 0);
    else if (kind == QLatin1String("folder"))
        QVERIFY(QDir().mkpath(destination));

    // An empty string means the write happened; otherwise the tests expect a message that starts
    // with the destination and ": ".
    const QString problem = writeFileSafely(destination, "new lesson");

    // These three checks hold for every row: the outside file is untouched, outside still lists
    // only it, and the data folder holds no dot-named leftovers.
    QCOMPARE(contents(outsideFile), QByteArray("precious bytes"));
    QCOMPARE(QDir(outside).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList{"precious"});
    QCOMPARE(leftovers(folder), QStringList());
    if (written) {
        QCOMPARE(problem, QString());
        QCOMPARE(contents(destination), QByteArray("new lesson"));
    } else {
        QVERIFY2(problem.startsWith(destination + QStringLiteral(": ")), qPrintable(problem));
        QVERIFY2(problem.contains(reason), qPrintable(problem));
        // lstat examines the link itself rather than its target, so this confirms that what stood
        // there was not replaced by a regular file.
        struct stat status;
        QVERIFY(::lstat(destinationName.constData(), &status) == 0);
        QVERIFY(!S_ISREG(status.st_mode));
    }
}

// Here the last folder of the path is itself a link; the refusal must say so, and outside must
// stay wholly empty, hidden names included, so nothing was created through the link.
void TestSafeWrite::folderThatIsALinkIsRefused()
{
    QTemporaryDir root;
    const QString outside = root.filePath(QStringLiteral("outside"));
    QVERIFY(QDir().mkpath(outside));
    const QString linkedFolder = root.filePath(QStringLiteral("Data"));
    QVERIFY(::symlink(QFile::encodeName(outside).constData(), QFile::encodeName(linkedFolder).constData()) == 0);

    const QString problem = writeFileSafely(linkedFolder + QStringLiteral("/fv1.dat"), "lesson");

    QVERIFY2(problem.contains(QStringLiteral("its folder is a symbolic link")), qPrintable(problem));
    QCOMPARE(QDir(outside).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}

// The user's own ~/.local/share may be a link: only the last folder counts.
void TestSafeWrite::linkFurtherUpThePathIsFollowed()
{
    QTemporaryDir root;
    const QString real = root.filePath(QStringLiteral("real"));
    QVERIFY(QDir().mkpath(real));
    const QString share = root.filePath(QStringLiteral("share"));
    QVERIFY(::symlink(QFile::encodeName(real).constData(), QFile::encodeName(share).constData()) == 0);

    // Neither fukisoku nor Data exists beforehand; the write creates them, and because share is a
    // link they land under real.
    QCOMPARE(writeFileSafely(share + QStringLiteral("/fukisoku/Data/fv1.dat"), "lesson"), QString());
    QCOMPARE(contents(real + QStringLiteral("/fukisoku/Data/fv1.dat")), QByteArray("lesson"));
}

void TestSafeWrite::existingFileKeptUnlessReplacing()
{
    QTemporaryDir root;
    const QString path = root.filePath(QStringLiteral("records.csv"));
    writePlain(path, "earlier export");
    // With mayReplace false an existing file is refused and kept, while a new name in the same
    // folder is still written.
    SafeWriteOptions options;
    options.mayReplace = false;

    const QString problem = writeFileSafely(path, "new export", options);

    QVERIFY2(problem.contains(QStringLiteral("already exists")), qPrintable(problem));
    QCOMPARE(contents(path), QByteArray("earlier export"));
    QCOMPARE(writeFileSafely(root.filePath(QStringLiteral("other.csv")), "new export", options), QString());
}

// Compared as files, not names: a hard link to the protected file is refused too.
void TestSafeWrite::neverOverAProtectedFile()
{
    QTemporaryDir root;
    const QString database = root.filePath(QStringLiteral("records.sqlite3"));
    writePlain(database, "every answer");
    const QString otherName = root.filePath(QStringLiteral("export.csv"));
    QVERIFY(::link(QFile::encodeName(database).constData(), QFile::encodeName(otherName).constData()) == 0);
    SafeWriteOptions options;
    // fileIdentity returns an optional, dereferenced here because the database exists; the loop
    // then tries the database's own name and the hard link's, and both must be refused.
    options.neverReplace = {*fileIdentity(database)};

    for (const QString &path : {database, otherName}) {
        const QString problem = writeFileSafely(path, "csv", options);
        QVERIFY2(problem.contains(QStringLiteral("must not replace")), qPrintable(problem));
    }
    QCOMPARE(contents(database), QByteArray("every answer"));
}

// Files every user must read are readable by every user, even when the one
// who writes them has a strict umask.
void TestSafeWrite::permissionsWhateverTheUmask()
{
    QTemporaryDir root;
    // Under umask 077 a new file would get 0600 and a new folder 0700 unless the writer sets modes
    // itself; the old mask is put back before any QCOMPARE, since a failing one returns at once
    // and would leave the strict mask on the process.
    const mode_t oldMask = ::umask(077);
    SafeWriteOptions options;
    options.permissions = 0644;
    options.folderPermissions = 0755;
    const QString path = root.filePath(QStringLiteral("fukisoku/Data/fv1.dat"));
    const QString problem = writeFileSafely(path, "lesson", options);
    const QString privatePath = root.filePath(QStringLiteral("private/fv1.dat"));
    // With default options and the same umask this file is expected at 0600, so the wider mode
    // above comes from the explicit permissions.
    const QString privateProblem = writeFileSafely(privatePath, "lesson");
    ::umask(oldMask);
    QCOMPARE(problem, QString());
    QCOMPARE(privateProblem, QString());

    struct stat status;
    QVERIFY(::stat(QFile::encodeName(path).constData(), &status) == 0);
    QCOMPARE(status.st_mode & 07777, mode_t(0644));
    // Both folders the write created must carry folderPermissions; the temporary root, which
    // existed before, is not checked.
    for (const char *folder : {"fukisoku", "fukisoku/Data"}) {
        QVERIFY(::stat(QFile::encodeName(root.filePath(QLatin1String(folder))).constData(), &status) == 0);
        QCOMPARE(status.st_mode & 07777, mode_t(0755));
    }
    QVERIFY(::stat(QFile::encodeName(privatePath).constData(), &status) == 0);
    QCOMPARE(status.st_mode & 07777, mode_t(0600));
}

void TestSafeWrite::uncommittedWriteLeavesTheOldFile()
{
    QTemporaryDir root;
    const QString path = root.filePath(QStringLiteral("fv2.dat"));
    writePlain(path, "old");
    {
        // The writer is opened and half written but never committed; leaving this scope destroys
        // it, and the old bytes must remain with no leftover beside them.
        SafeFileWriter writer(path);
        QVERIFY(writer.open());
        QVERIFY(writer.write("half of the new"));
    }
    QCOMPARE(contents(path), QByteArray("old"));
    QCOMPARE(leftovers(root.path()), QStringList());
}

// A file size limit fails the write as a full disk does (EFBIG for ENOSPC).
void TestSafeWrite::fullDiskLeavesTheOldFile()
{
    QTemporaryDir root;
    const QString path = root.filePath(QStringLiteral("records.csv"));
    writePlain(path, "earlier export");
    QString problem;
    {
        // The limit holds only inside this scope, so the checks below run without it; isSet is
        // checked first because an unset limit would let the 100000 bytes, far over 4096, be
        // written.
        const testsupport::FileSizeLimit fullDisk(4096);
        QVERIFY(fullDisk.isSet());
        problem = writeFileSafely(path, QByteArray(100000, 'x'));
    }

    // A failed write must still name the path and say the file was kept, and the old bytes and
    // empty leftover list confirm it.
    QVERIFY2(problem.startsWith(path + QStringLiteral(": ")), qPrintable(problem));
    QVERIFY2(problem.contains(QStringLiteral("left as it was")), qPrintable(problem));
    QCOMPARE(contents(path), QByteArray("earlier export"));
    QCOMPARE(leftovers(root.path()), QStringList());
}

QTEST_GUILESS_MAIN(TestSafeWrite)
#include "test_safe_write.moc"
