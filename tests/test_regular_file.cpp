// Opening a lesson or sound file: a file that another takes the place of
// after its type was looked up is judged by what was opened.

#include "testsupport.h"

#include "core/regular_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

// What takes a regular file's place at `path`.
using Swap = std::function<void(const QString &path)>;

} // namespace

Q_DECLARE_METATYPE(Swap)

class TestRegularFile : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

private slots:
    void swappedAfterTheLookUp_data()
    {
        QTest::addColumn<Swap>("swap");
        QTest::addColumn<int>("problem");
        QTest::addColumn<QByteArray>("bytes");  // what the opened file reads, when it opens

        QTest::newRow("named pipe") << Swap([](const QString &path) {
            QVERIFY(QFile::remove(path));
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        }) << int(OpenedFile::NotRegular) << QByteArray();
        QTest::newRow("folder") << Swap([](const QString &path) {
            QVERIFY(QFile::remove(path));
            QVERIFY(QDir().mkdir(path));
        }) << int(OpenedFile::Folder) << QByteArray();
        QTest::newRow("link to a device") << Swap([](const QString &path) {
            QVERIFY(QFile::remove(path));
            QVERIFY(QFile::link(u"/dev/zero"_s, path));
        }) << int(OpenedFile::NotRegular) << QByteArray();
        QTest::newRow("socket") << Swap([](const QString &path) {
            QVERIFY(QFile::remove(path));
            QVERIFY(testsupport::makeUnixSocket(path));
        }) << int(OpenedFile::CannotOpen) << QByteArray();
        QTest::newRow("removed") << Swap([](const QString &path) {
            QVERIFY(QFile::remove(path));
        }) << int(OpenedFile::Missing) << QByteArray();
        QTest::newRow("another regular file") << Swap([](const QString &path) {
            QVERIFY(QFile::remove(path));
            testsupport::writeFile(path, "the new one");
        }) << int(OpenedFile::None) << QByteArray("the new one");
    }

    void swappedAfterTheLookUp()
    {
        QFETCH(Swap, swap);
        QFETCH(int, problem);
        QFETCH(QByteArray, bytes);

        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-'));
        testsupport::writeFile(path, "a regular file");
        int swaps = 0;
        // An open that waits on the pipe stops the test here, naming the row.
        const testsupport::HangGuard guard(QTest::currentDataTag(), 10);
        const OpenedFile opened = openRegularFile(QFile::encodeName(path).constData(), [&] {
            ++swaps;
            swap(path);
        });
        QCOMPARE(swaps, 1);
        QCOMPARE(int(opened.problem), problem);
        QCOMPARE(opened.descriptor.isOpen(), problem == OpenedFile::None);
        if (opened.descriptor.isOpen())
            QCOMPARE(readAtMost(opened.descriptor.get(), 1024), std::optional<QByteArray>(bytes));
    }
};

QTEST_GUILESS_MAIN(TestRegularFile)
#include "test_regular_file.moc"
