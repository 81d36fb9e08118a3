// The rows of the review after a test: exactly the answers the test marked
// wrong, in the order asked, each form with what was typed, the right form
// and its kind of mistake.

#include "windows/answer_review.h"

#include <QTest>

Q_DECLARE_METATYPE(QList<RunAnswer>)
Q_DECLARE_METATYPE(QList<ReviewRow>)

namespace {

// Fixture verbs index as [0] present, [1] past, [2] participle and [3] gloss, which is how row()
// reads them below; put has one form for all three.
const Verb go{"go", "went", "gone", "行く"};
const Verb take{"take", "took", "taken", "取る"};
const Verb put{"put", "put", "put", "置く"};

RunAnswer answered(const Verb &verb, const char *present, const char *past, const char *participle)
{
    return {verb, {QString::fromUtf8(present), QString::fromUtf8(past), QString::fromUtf8(participle)}};
}

// Typed forms equal the verb's own forms, so this answer is marked right and must give no review
// row.
RunAnswer rightly(const Verb &verb)
{
    return {verb, formsOf(verb)};
}

using K = MistakeKind;

// Builds an expected row: question is the answer's 1-based place in the asking order, and each
// form pairs what was typed with the verb's right form and the mistake kind expected for it.
ReviewRow row(int question, const Verb &verb, const RunAnswer &answer, K present, K past, K participle)
{
    return {question, verb[3],
            {ReviewForm{answer.typed.present, verb[0], present}, ReviewForm{answer.typed.past, verb[1], past},
             ReviewForm{answer.typed.participle, verb[2], participle}}};
}

} // namespace

class TestAnswerReview : public QObject
{
    Q_OBJECT

private slots:
    void rows_data()
    {
        QTest::addColumn<QList<RunAnswer>>("answers");
        QTest::addColumn<QList<ReviewRow>>("rows");

        // Both cases expect an empty list, because only answers with a wrong form get a row.
        QTest::newRow("no answers") << QList<RunAnswer>{} << QList<ReviewRow>{};
        QTest::newRow("all right") << QList<RunAnswer>{rightly(go), rightly(take), rightly(put)}
                                   << QList<ReviewRow>{};

        const RunAnswer goed = answered(go, "go", "goed", "gone");
        // The wrong answer is asked second, so its row is numbered 2 even though it is the only
        // row.
        QTest::newRow("one wrong form among right answers")
            << QList<RunAnswer>{rightly(take), goed, rightly(put)}
            << QList<ReviewRow>{row(2, go, goed, K::None, K::Regularised, K::None)};

        const RunAnswer blank = answered(take, "", "", "");
        // Leading space gives Spaces, "Went" gives Capitals, and the past form typed as participle
        // gives Swapped: each form gets its own kind.
        const RunAnswer mixed = answered(go, " go", "Went", "went");
        QTest::newRow("every form wrong, each named")
            << QList<RunAnswer>{blank, rightly(put), mixed}
            << QList<ReviewRow>{row(1, take, blank, K::Blank, K::Blank, K::Blank),
                                row(3, go, mixed, K::Spaces, K::Capitals, K::Swapped)};

        // Marking is exact: a near miss or a capital is still a wrong answer.
        const RunAnswer nearMiss = answered(take, "take", "took", "takken");
        const RunAnswer capital = answered(put, "Put", "put", "put");
        QTest::newRow("near misses are wrong answers")
            << QList<RunAnswer>{nearMiss, capital}
            << QList<ReviewRow>{row(1, take, nearMiss, K::None, K::None, K::Spelling),
                                row(2, put, capital, K::Capitals, K::None, K::None)};

        // "walked" is none of go's forms (OtherWord); in the next answer the past repeats the
        // present (PresentKept).
        const RunAnswer other = answered(go, "go", "went", "walked");
        const RunAnswer kept = answered(take, "take", "take", "taken");
        QTest::newRow("order of asking kept")
            << QList<RunAnswer>{other, rightly(put), kept}
            << QList<ReviewRow>{row(1, go, other, K::None, K::None, K::OtherWord),
                                row(3, take, kept, K::None, K::PresentKept, K::None)};
    }
    void rows()
    {
        QFETCH(QList<RunAnswer>, answers);
        QFETCH(QList<ReviewRow>, rows);
        const QList<ReviewRow> actual = reviewRows(answers);
        // Checked first so that the index loop below never reads past the end of actual.
        QCOMPARE(actual.size(), rows.size());
        for (int i = 0; i < rows.size(); ++i) {
            QCOMPARE(actual[i].question, rows[i].question);
            QCOMPARE(actual[i].gloss, rows[i].gloss);
            // Field-by-field checks make a failure name the exact field; the kind is cast to int
            // so QCOMPARE can compare and print it.
            for (int k = 0; k < 3; ++k) {
                QCOMPARE(actual[i].forms[k].typed, rows[i].forms[k].typed);
                QCOMPARE(actual[i].forms[k].right, rows[i].forms[k].right);
                QCOMPARE(int(actual[i].forms[k].kind), int(rows[i].forms[k].kind));
            }
        }
        // The whole-row equality last also covers anything ReviewRow's operator== compares beyond
        // the checked fields.
        QVERIFY(actual == rows);
    }

    void typedFormsAsShown_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("plain") << "went" << "went";
        QTest::newRow("empty") << "" << "（空欄）";
        // Each space, at either end or inside, is shown as U+2423 so it stays visible.
        QTest::newRow("spaces") << " went " << "\u2423went\u2423";
        QTest::newRow("space inside") << "sou ght" << "sou\u2423ght";
        QTest::newRow("only a space") << " " << "\u2423";
    }
    void typedFormsAsShown()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QCOMPARE(shownTyped(typed), shown);
    }
};

QTEST_MAIN(TestAnswerReview)
#include "test_answer_review.moc"
