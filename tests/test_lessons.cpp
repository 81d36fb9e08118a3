// The six lessons' names: the file of each lesson, its number back from the
// file, and its title in the menu.

#include "lesson/lessons.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestLessons : public QObject
{
    Q_OBJECT

private slots:
    void lessonNumbers_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("number");
        QTest::newRow("fv1") << "fv1" << 1;
        QTest::newRow("fv6") << "fv6" << 6;
        QTest::newRow("fv7") << "fv7" << 0;
        QTest::newRow("other") << "mine" << 0;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("path of a lesson file") << "/usr/lib/fukisoku/Data/fv3.dat" << 3;
        QTest::newRow("path of another file") << "/usr/lib/fukisoku/Data/fv3.txt" << 0;
        QTest::newRow("a folder named like a lesson") << "fv3/x.dat" << 0;
        QTest::newRow("fv0") << "Data/fv0.dat" << 0;
        QTest::newRow("fv10") << "Data/fv10.dat" << 0;
    }
    void lessonNumbers()
    {
        QFETCH(QString, file);
        QFETCH(int, number);
        QCOMPARE(lessonNumber(file), number);
    }

    // Each lesson's file and title, as the menu and the lesson tool name them,
    // and its number read back from both forms of its file.
    void everyLessonIsNamedOnce()
    {
        QCOMPARE(lessonCount, 6);
        QStringList titles;
        for (int n = 1; n <= lessonCount; ++n) {
            QCOMPARE(lessonFileName(n), u"fv%1"_s.arg(n));
            QCOMPARE(lessonFilePath(u"/p"_s, n), u"/p/Data/fv%1.dat"_s.arg(n));
            QCOMPARE(lessonNumber(lessonFileName(n)), n);
            QCOMPARE(lessonNumber(lessonFilePath(u"/p"_s, n)), n);
            titles << lessonTitle(n);
        }
        QCOMPARE(titles, (QStringList{u"Ｌｅｓｓｏｎ １"_s, u"Ｌｅｓｓｏｎ ２"_s, u"Ｌｅｓｓｏｎ ３"_s,
                                      u"Ｌｅｓｓｏｎ ４"_s, u"Ｌｅｓｓｏｎ ５"_s, u"Ｌｅｓｓｏｎ ６"_s}));
    }
};

QTEST_GUILESS_MAIN(TestLessons)
#include "test_lessons.moc"
