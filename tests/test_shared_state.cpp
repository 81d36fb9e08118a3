/*
 * Checks the shared word table and globals: they start empty, StartUp sets the sound folder and
 * working folder from the program folder, and the shuffle exchanges whole rows. shuffleRows takes
 * its random numbers from a function the caller passes in, so fixed draws give an exact expected
 * order. ShuffleWords on the global table is checked for keeping rows whole and for varying
 * between calls.
 */
#include "core/shared_state.h"
#include "core/shuffle.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <deque>

namespace {

// Fills rows 0..20 so that every cell names its own place: "c<column>r<row>".
WordTableType numberedTable()
{
    WordTableType table;
    for (int row = 0; row < kWordRows; ++row)
        for (int column = 0; column < kWordColumns; ++column)
            table(column, row) = QStringLiteral("c%1r%2").arg(column).arg(row);
    return table;
}

// The original row that each row of `table` now holds, read from column 0.
int originalRow(const WordTableType &table, int row)
{
    // Column 0 always begins with the three characters "c0r", so the rest is the row: "c0r12"
    // gives 12.
    return table(0, row).mid(3).toInt();
}

} // namespace

class SharedStateTest : public QObject
{
    Q_OBJECT

private slots:
    // Clears the globals a test writes, so that none of them carries into the next test.
    void cleanup() { resetSharedState(); setProgramFolder(QString()); }

    void startsEmpty()
    {
        QCOMPARE(WordCount, 0);
        QVERIFY(LessonTitle.isEmpty());
        QVERIFY(LessonFile.isEmpty());
        QCOMPARE(WordTable, WordTableType());
    }

    void startUpSetsSoundDirAndCurrentFolder()
    {
        QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/program folder é 不規則-XXXXXX"));
        QVERIFY(dir.isValid());
        setProgramFolder(dir.path());
        StartUp();
        QCOMPARE(SoundDir, dir.path() + QStringLiteral("/MDA/"));
        // Compared as canonical paths, so a temporary folder reached through a symbolic link still
        // matches.
        QCOMPARE(QDir::currentPath(), QDir(dir.path()).canonicalPath());
    }

    // The exchanges follow the random numbers exactly: a = floor(n*r)+1, b likewise.
    void shuffleExchangesTheDrawnRows_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<double>>("draws");
        QTest::addColumn<QList<int>>("expectedOrder");  // original row now in rows 1..count

        QTest::newRow("no verbs") << 0 << QList<double>{} << QList<int>{};
        // With one verb, a = floor(1 * 0.9) + 1 = 1 and b = floor(1 * 0.1) + 1 = 1, so the row
        // swaps with itself.
        QTest::newRow("one verb stays") << 1 << QList<double>{0.9, 0.1} << QList<int>{1};
        // 3 verbs: swap(1,3), swap(2,2), swap(3,1)
        QTest::newRow("three") << 3 << QList<double>{0.0, 0.99, 0.5, 0.4, 0.7, 0.2}
                               << QList<int>{1, 2, 3};
        // 4 verbs: swap(1,2), swap(2,3), swap(4,4), swap(1,4)
        QTest::newRow("four") << 4 << QList<double>{0.1, 0.3, 0.4, 0.6, 0.9, 0.8, 0.0, 0.75}
                              << QList<int>{4, 3, 1, 2};
    }

    void shuffleExchangesTheDrawnRows()
    {
        QFETCH(int, count);
        QFETCH(QList<double>, draws);
        QFETCH(QList<int>, expectedOrder);

        WordTableType table = numberedTable();
        std::deque<double> pending(draws.begin(), draws.end());
        // Hands out the draws in order; running out ends the test at once, and the check after the
        // call catches any draws left over.
        shuffleRows(table, count, [&] {
            if (pending.empty())
                qFatal("more random numbers drawn than two per verb");
            const double r = pending.front();
            pending.pop_front();
            return r;
        });

        QVERIFY2(pending.empty(), "exactly two draws per verb");
        // For the "four" row, draws 0.1 and 0.3 give floor(0.4)+1 = 1 and floor(1.2)+1 = 2. The
        // four swaps turn rows 1,2,3,4 into 2,1,3,4, then 2,3,1,4, then leave it unchanged, then
        // give 4,3,1,2.
        for (int row = 1; row <= count; ++row)
            QCOMPARE(originalRow(table, row), expectedOrder[row - 1]);
    }

    void shuffleKeepsVerbsWholeAndOtherRowsUntouched()
    {
        const WordTableType before = numberedTable();
        for (int count : {2, 7, 20}) {
            // Each count starts again from the numbered table, not from the previous count's
            // shuffle.
            WordTable = before;
            WordCount = count;
            ShuffleWords();
            QList<int> seen;
            for (int row = 1; row <= count; ++row) {
                const int original = originalRow(WordTable, row);
                for (int column = 0; column < kWordColumns; ++column)
                    QCOMPARE(WordTable(column, row), before(column, original));
                seen << original;
            }
            // Sorted, the original rows must read 1..count once each, so no row was copied twice
            // while another was lost.
            std::sort(seen.begin(), seen.end());
            for (int row = 1; row <= count; ++row)
                QCOMPARE(seen[row - 1], row);
            for (int row : {0})
                for (int column = 0; column < kWordColumns; ++column)
                    QCOMPARE(WordTable(column, row), before(column, row));
            for (int row = count + 1; row < kWordRows; ++row)
                for (int column = 0; column < kWordColumns; ++column)
                    QCOMPARE(WordTable(column, row), before(column, row));
        }
    }

    void shuffleSeedsAfreshEachCall()
    {
        WordTable = numberedTable();
        WordCount = 20;
        QSet<QString> orders;
        for (int i = 0; i < 5; ++i) {
            ShuffleWords();
            QString order;
            for (int row = 1; row <= 20; ++row)
                order += WordTable(0, row) + u' ';
            orders.insert(order);
        }
        QVERIFY2(orders.size() > 1, "five shuffles of 20 verbs all gave the same order");
    }
};

QTEST_GUILESS_MAIN(SharedStateTest)
#include "test_shared_state.moc"
