/*
 * Sorts a wrong answer into one kind by trying the kinds in a fixed order, each test stopping at
 * the first that fits. The later tests work on a trimmed copy of the typed text. The helpers
 * supply the last two checks: the made-regular spellings and the one-letter distance.
 * mistakeKindText turns a kind into the learner's label.
 */
#include "windows/mistake_kind.h"

#include <QStringList>

namespace {

bool isVowel(QChar c)
{
    // Only a, e, i, o and u, in either case; y counts as a consonant here.
    return QStringLiteral("aeiou").contains(c.toLower());
}

// The spellings a learner gives a verb made regular: walk → walked,
// take → taked, carry → carried, cut → cutted; and "goed" beside "went".
QStringList regularPastForms(const QString &present)
{
    // The plain "ed" spelling comes first and is kept even for an empty present.
    QStringList forms{present + QStringLiteral("ed")};
    if (present.isEmpty())
        return forms;
    const QChar last = present.back();
    if (last == u'e')
        forms << present + u'd';
    // Only after a consonant, so carry gives carried while play gives just played.
    if (last == u'y' && present.size() > 1 && !isVowel(present.at(present.size() - 2)))
        forms << present.chopped(1) + QStringLiteral("ied");
    // Doubling the last consonant, as in stop → stopped and cut → cutted; w, y and x are never
    // doubled.
    if (!isVowel(last) && last != u'w' && last != u'y' && last != u'x')
        forms << present + last + QStringLiteral("ed");
    return forms;
}

}  // namespace

bool oneLetterApart(const QString &a, const QString &b)
{
    if (a == b)
        return false;
    const qsizetype sizeA = a.size();
    const qsizetype sizeB = b.size();
    if (qAbs(sizeA - sizeB) > 1)
        return false;
    qsizetype start = 0;
    // After this loop, start is the first index where the two strings differ.
    while (start < sizeA && start < sizeB && a.at(start) == b.at(start))
        ++start;
    if (sizeA == sizeB) {
        // One letter changed, or two letters side by side swapped.
        if (a.mid(start + 1) == b.mid(start + 1))
            return true;
        // Example: "wnet" against "went" differ from index 1, and index 1 and index 2 are swapped
        // with the rest equal, so the result is true.
        return start + 1 < sizeA && a.at(start) == b.at(start + 1) && a.at(start + 1) == b.at(start)
               && a.mid(start + 2) == b.mid(start + 2);
    }
    // One letter added or missing (a doubled letter is one added).
    const QString &longer = sizeA > sizeB ? a : b;
    const QString &shorter = sizeA > sizeB ? b : a;
    // Example: "runn" against "run" gives start 3, and both remainders are empty, so the result is
    // true.
    return longer.mid(start + 1) == shorter.mid(start);
}

MistakeKind mistakeKind(const QString &typed, int column, const Verb &verb)
{
    const QString &right = verb.at(column);
    if (typed == right)
        return MistakeKind::None;
    // simplified() trims the ends and collapses inner runs of spaces, so " went " compares as
    // "went".
    const QString bare = typed.simplified();
    if (bare.isEmpty())
        return MistakeKind::Blank;
    QString squeezed = typed;
    squeezed.remove(u' ');
    // The full-width space is removed too, as Japanese input can type one.
    squeezed.remove(u'\u3000');
    if (squeezed == right || bare == right)
        return MistakeKind::Spaces;
    if (bare.compare(right, Qt::CaseInsensitive) == 0)
        return MistakeKind::Capitals;
    const QString present = verb.at(Present);
    if (column != Present) {
        if (bare == present)
            return MistakeKind::PresentKept;
        const int other = column == Past ? Participle : Past;
        if (bare == verb.at(other))
            return MistakeKind::Swapped;
        if (regularPastForms(present).contains(bare))
            return MistakeKind::Regularised;
    }
    if (oneLetterApart(bare, right))
        return MistakeKind::Spelling;
    return MistakeKind::OtherWord;
}

QString mistakeKindText(MistakeKind kind)
{
    switch (kind) {
    case MistakeKind::None:
        return QString();
    case MistakeKind::Blank:
        return QStringLiteral("空欄");
    case MistakeKind::Spaces:
        return QStringLiteral("よけいな空白");
    case MistakeKind::Capitals:
        return QStringLiteral("大文字と小文字のまちがい");
    case MistakeKind::PresentKept:
        return QStringLiteral("現在形のまま");
    case MistakeKind::Swapped:
        return QStringLiteral("過去形と過去分詞が逆");
    case MistakeKind::Regularised:
        return QStringLiteral("規則変化にしてしまった");
    case MistakeKind::Spelling:
        return QStringLiteral("つづりのまちがい");
    case MistakeKind::OtherWord:
        return QStringLiteral("別の語");
    }
    return QString();
}
