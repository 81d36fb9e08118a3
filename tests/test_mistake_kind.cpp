// The kinds of mistake the review after a test names.

#include "windows/mistake_kind.h"

#include <QTest>

// Lets MistakeKind be the type of a QTest data column.
Q_DECLARE_METATYPE(MistakeKind)

namespace {

Verb verb(const char *present, const char *past, const char *participle)
{
    // Every test verb gets the same meaning cell; only the three English forms vary from row to
    // row.
    return Verb{QString::fromUtf8(present), QString::fromUtf8(past), QString::fromUtf8(participle),
                QStringLiteral("意味")};
}

}  // namespace

// Table-driven tests of mistakeKind and oneLetterApart, plus a check that every kind has its own
// text.
class TestMistakeKind : public QObject
{
    Q_OBJECT

private slots:
    void kinds_data();
    void kinds();
    void oneLetter_data();
    void oneLetter();
    void everyKindHasAText();
};

void TestMistakeKind::kinds_data()
{
    QTest::addColumn<Verb>("verb");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<MistakeKind>("kind");

    const Verb go = verb("go", "went", "gone");
    const Verb teach = verb("teach", "taught", "taught");
    const Verb come = verb("come", "came", "come");
    const Verb take = verb("take", "took", "taken");
    const Verb cut = verb("cut", "cut", "cut");
    const Verb fly = verb("fly", "flew", "flown");
    const Verb seek = verb("seek", "sought", "sought");

    // The column is passed as an int made from the Past, Participle or Present value.
    QTest::newRow("right") << go << int(Past) << "went" << MistakeKind::None;
    QTest::newRow("blank") << go << int(Past) << "" << MistakeKind::Blank;
    QTest::newRow("only spaces") << go << int(Participle) << "  " << MistakeKind::Blank;
    QTest::newRow("space after") << go << int(Past) << "went " << MistakeKind::Spaces;
    QTest::newRow("space inside") << seek << int(Past) << "sou ght" << MistakeKind::Spaces;
    // The ideographic space U+3000 also counts as a space.
    QTest::newRow("full-width space") << seek << int(Past) << "sought\u3000" << MistakeKind::Spaces;
    QTest::newRow("capital") << go << int(Past) << "Went" << MistakeKind::Capitals;
    // When both capitals and spaces differ, the kind named is Capitals.
    QTest::newRow("capitals and a space") << go << int(Past) << " WENT" << MistakeKind::Capitals;
    QTest::newRow("goed") << go << int(Past) << "goed" << MistakeKind::Regularised;
    // These five rows show the regular forms that are recognised: plain -ed, -d after a final e, y
    // changed to -ied, and a doubled last letter.
    QTest::newRow("teached") << teach << int(Participle) << "teached" << MistakeKind::Regularised;
    QTest::newRow("taked (e + d)") << take << int(Past) << "taked" << MistakeKind::Regularised;
    QTest::newRow("flied (y → ied)") << fly << int(Past) << "flied" << MistakeKind::Regularised;
    QTest::newRow("cutted (doubled)") << cut << int(Past) << "cutted" << MistakeKind::Regularised;
    QTest::newRow("gone for went") << go << int(Past) << "gone" << MistakeKind::Swapped;
    QTest::newRow("went for gone") << go << int(Participle) << "went" << MistakeKind::Swapped;
    QTest::newRow("present kept") << go << int(Past) << "go" << MistakeKind::PresentKept;
    QTest::newRow("present kept, participle") << take << int(Participle) << "take" << MistakeKind::PresentKept;
    // come–came–come: "come" is both the present and the participle.
    QTest::newRow("tie: present over swapped") << come << int(Past) << "come" << MistakeKind::PresentKept;
    QTest::newRow("letter missing") << seek << int(Past) << "sougt" << MistakeKind::Spelling;
    QTest::newRow("letter added") << seek << int(Past) << "soughte" << MistakeKind::Spelling;
    QTest::newRow("letter doubled") << take << int(Participle) << "takken" << MistakeKind::Spelling;
    // "sougth" is "sought" with its last two letters swapped, which counts as one letter apart.
    QTest::newRow("letters swapped") << seek << int(Participle) << "sougth" << MistakeKind::Spelling;
    // "thaught" is "taught" with one letter added.
    QTest::newRow("letter changed") << teach << int(Past) << "thaught" << MistakeKind::Spelling;
    QTest::newRow("present misspelt") << seek << int(Present) << "seak" << MistakeKind::Spelling;
    // Made regular is named as such even when it is also near the right form.
    QTest::newRow("tie: regular over spelling") << cut << int(Past) << "cuted" << MistakeKind::Regularised;
    QTest::newRow("another word") << go << int(Past) << "walked" << MistakeKind::OtherWord;
    // Two characters added is more than one letter apart, so the typed form counts as another
    // word.
    QTest::newRow("two letters away") << seek << int(Past) << "soughtt!" << MistakeKind::OtherWord;
    QTest::newRow("vowel changed") << seek << int(Past) << "saught" << MistakeKind::Spelling;
    QTest::newRow("seeked") << seek << int(Past) << "seeked" << MistakeKind::Regularised;
    // In the present column a regular past form is not counted as made regular. "goed" is also two
    // letters from "go", so it counts as another word.
    QTest::newRow("present for present is no regular form") << go << int(Present) << "goed"
                                                          << MistakeKind::OtherWord;
}

void TestMistakeKind::kinds()
{
    QFETCH(Verb, verb);
    QFETCH(int, column);
    QFETCH(QString, typed);
    QFETCH(MistakeKind, kind);
    QCOMPARE(mistakeKind(typed, column, verb), kind);
}

void TestMistakeKind::oneLetter_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("apart");
    QTest::newRow("same") << "went" << "went" << false;
    QTest::newRow("added at the end") << "went" << "wents" << true;
    QTest::newRow("added at the start") << "went" << "swent" << true;
    QTest::newRow("missing in the middle") << "thought" << "thougt" << true;
    QTest::newRow("swapped at the end") << "thought" << "thougth" << true;
    // "thgouht" moves letters over more than one place, so it is not one letter apart from
    // "thought".
    QTest::newRow("swapped apart") << "thought" << "thgouht" << false;
    QTest::newRow("two changed") << "went" << "wnnd" << false;
    QTest::newRow("two added") << "went" << "wentss" << false;
    // An empty string and a single letter are one letter apart.
    QTest::newRow("empty and one") << "" << "a" << true;
}

void TestMistakeKind::oneLetter()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, apart);
    QCOMPARE(oneLetterApart(a, b), apart);
    // Checked in both orders, so the relation must be symmetric.
    QCOMPARE(oneLetterApart(b, a), apart);
}

void TestMistakeKind::everyKindHasAText()
{
    QVERIFY(mistakeKindText(MistakeKind::None).isEmpty());
    QSet<QString> texts;
    for (MistakeKind kind : {MistakeKind::Blank, MistakeKind::Spaces, MistakeKind::Capitals,
                             MistakeKind::PresentKept, MistakeKind::Swapped, MistakeKind::Regularised,
                             MistakeKind::Spelling, MistakeKind::OtherWord})
        texts.insert(mistakeKindText(kind));
    // Eight kinds giving eight distinct texts shows that no two kinds share a text.
    QCOMPARE(texts.size(), 8);
    QVERIFY(!texts.contains(QString()));
}

QTEST_GUILESS_MAIN(TestMistakeKind)
#include "test_mistake_kind.moc"
