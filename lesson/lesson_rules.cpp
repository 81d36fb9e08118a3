#include "lesson/lesson_rules.h"

#include "core/cp932.h"

#include <QHash>

namespace {

// "x" (U+0078), with the character itself as it is.
QString named(QChar ch)
{
    return QStringLiteral("\"%1\" (U+%2)").arg(QString(ch), QString::number(ch.unicode(), 16).toUpper().rightJustified(4, u'0'));
}

bool isFullWidthLetter(QChar ch)
{
    return (ch >= u'Ａ' && ch <= u'Ｚ') || (ch >= u'ａ' && ch <= u'ｚ');
}

bool isFormCharacter(QChar ch)
{
    return (ch >= u'a' && ch <= u'z') || (ch >= u'A' && ch <= u'Z') || ch == u'\'' || ch == u'-';
}

} // namespace

QString formFault(const QString &form)
{
    if (form.isEmpty())
        return QStringLiteral("empty; every verb needs its three forms");
    if (form.front().isSpace() || form.back().isSpace())
        return QStringLiteral("\"%1\" has a space before or after the word; remove it, since a learner "
                              "types the word alone").arg(form);
    for (QChar ch : form) {
        if (ch.isDigit())
            return QStringLiteral("\"%1\" holds the digit %2; a form is letters only").arg(form, named(ch));
        if (isFullWidthLetter(ch))
            return QStringLiteral("\"%1\" holds the full-width letter %2; type the word in half-width "
                                  "letters (半角), which is what a learner types").arg(form, named(ch));
        if (ch.isSpace())
            return QStringLiteral("\"%1\" holds a space; one word a cell, since no learner could type "
                                  "the space as it is here").arg(form);
        if (!isFormCharacter(ch))
            return QStringLiteral("\"%1\" holds %2; a form is English letters, with an apostrophe or "
                                  "hyphen at most").arg(form, named(ch));
    }
    if (form.size() > kMaxFormLetters)
        return QStringLiteral("\"%1\" has %2 letters; a form has at most %3, so that it reads on the "
                              "flash card").arg(form).arg(form.size()).arg(kMaxFormLetters);
    return QString();
}

bool isJisX0208(QChar ch)
{
    const std::optional<std::int16_t> code = cp932::codeOf(ch);
    if (!code || *code >= 0)
        return false;  // no CP932 character, or a single-byte one
    const unsigned lead = (unsigned(*code) & 0xFFFFu) >> 8;
    // Rows 1-8 and 16-84 of JIS X 0208; row 13 (0x87) is NEC's, 0xED and up IBM's.
    const bool jisRow = (lead >= 0x81 && lead <= 0x84) || (lead >= 0x88 && lead <= 0x9F)
                        || (lead >= 0xE0 && lead <= 0xEA);
    return jisRow && cp932::charOf(*code) == ch;
}

QString glossFault(const QString &gloss)
{
    if (gloss.isEmpty())
        return QStringLiteral("empty; every verb needs its meaning");
    if (gloss.size() > kMaxGlossLength)
        return QStringLiteral("\"%1\" has %2 characters; a meaning has at most %3, so that it fits "
                              "the windows").arg(gloss, QString::number(gloss.size()), QString::number(kMaxGlossLength));
    for (QChar ch : gloss) {
        if (isJisX0208(ch))
            continue;
        if (const QChar neighbour = withStoredNeighbours(QString(ch)).front(); neighbour != ch)
            return QStringLiteral("\"%1\" holds %2, which a lesson file gives back as %3; use that")
                .arg(gloss, named(ch), named(neighbour));
        const std::optional<std::int16_t> code = cp932::codeOf(ch);
        if (!code)
            return QStringLiteral("\"%1\" holds %2, which has no stored form in a lesson file")
                .arg(gloss, named(ch));
        if (cp932::charOf(*code) != ch)
            return QStringLiteral("\"%1\" holds %2, which a lesson file gives back as %3; use that")
                .arg(gloss, named(ch), named(cp932::charOf(*code).value_or(QChar())));
        if (*code >= 0)
            return QStringLiteral("\"%1\" holds the half-width %2; use its full-width (全角) form")
                .arg(gloss, named(ch));
        return QStringLiteral("\"%1\" holds %2, a code page 932 extension that is not in JIS X 0208")
            .arg(gloss, named(ch));
    }
    return QString();
}

QString verbCountFault(qsizetype count)
{
    if (count >= 1 && count <= kMaxWords)
        return QString();
    return QStringLiteral("%1 verbs; a lesson has 1 to %2").arg(count).arg(kMaxWords);
}

QStringList lessonFaults(const QList<Verb> &verbs, const CellPlace &place)
{
    QStringList faults;
    QHash<QString, qsizetype> firstVerbOf;
    for (qsizetype v = 0; v < verbs.size(); ++v) {
        for (int column : {Present, Past, Participle}) {
            const QString fault = formFault(verbs[v][column]);
            if (!fault.isEmpty())
                faults << place(v, column) + QStringLiteral(": ") + fault;
        }
        const QString &present = verbs[v][Present];
        if (firstVerbOf.contains(present))
            faults << QStringLiteral("%1: \"%2\" is already the verb at %3")
                          .arg(place(v, Present), present, place(firstVerbOf[present], Present));
        else if (!present.isEmpty())
            firstVerbOf.insert(present, v);
        const QString fault = glossFault(verbs[v][Gloss]);
        if (!fault.isEmpty())
            faults << place(v, Gloss) + QStringLiteral(": ") + fault;
    }
    return faults;
}

QString withStoredNeighbours(const QString &text)
{
    // The JIS forms of these characters and the ones code page 932 gives back
    // for the same codes.
    static const QHash<QChar, QChar> neighbours = {
        {u'\u301C', u'\uFF5E'},  // wave dash → full-width tilde
        {u'\u2016', u'\u2225'},  // double vertical line → parallel to
        {u'\u2212', u'\uFF0D'},  // minus sign → full-width hyphen-minus
        {u'\u2014', u'\u2015'},  // em dash → horizontal bar
        {u'\u00A2', u'\uFFE0'},  // cent sign
        {u'\u00A3', u'\uFFE1'},  // pound sign
        {u'\u00AC', u'\uFFE2'},  // not sign
        {u'\u00A6', u'\uFFE4'},  // broken bar
    };
    QString mapped = text;
    for (QChar &ch : mapped) {
        if (const auto found = neighbours.constFind(ch); found != neighbours.constEnd()) {
            ch = *found;
            continue;
        }
        // Any other character that CP932 stores under another's code.
        if (ch.unicode() < 0x80)
            continue;
        if (const std::optional<std::int16_t> code = cp932::codeOf(ch))
            if (const std::optional<QChar> back = cp932::charOf(*code); back && *back != ch)
                ch = *back;
    }
    return mapped;
}
