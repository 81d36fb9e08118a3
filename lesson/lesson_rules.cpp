#include "lesson/lesson_rules.h"

#include "core/cp932.h"

#include <QCoreApplication>
#include <QHash>

namespace {

// The context of these messages for translation.
struct LessonRules {
    Q_DECLARE_TR_FUNCTIONS(LessonRules)
};

QString hex(char32_t codePoint)
{
    return QString::number(codePoint, 16).toUpper().rightJustified(4, u'0');
}

// A character as a teacher sees it, with its code point: "①" (U+2460).
// A character beyond the BMP (an emoji) is named whole, never by half.
QString named(char32_t codePoint)
{
    return LessonRules::tr("\"%1\" (U+%2)").arg(QString::fromUcs4(&codePoint, 1), hex(codePoint));
}

// What to type instead of a common character that a lesson file cannot
// store: circled numbers, parenthesised and squared words, and the
// variant kanji of names. Empty when there is no such suggestion.
QString replacementOf(char32_t ch)
{
    static const QHash<char32_t, QString> replacements = {
        {U'\u3231', QStringLiteral("（株）")}, {U'\u3232', QStringLiteral("（有）")},
        {U'\u3239', QStringLiteral("（代）")}, {U'\u337F', QStringLiteral("株式会社")},
        {U'\u2116', QStringLiteral("Ｎｏ．")}, {U'\u2121', QStringLiteral("ＴＥＬ")},
        {U'\u9AD9', QStringLiteral("高")},   {U'\uFA11', QStringLiteral("崎")},
        {U'\u5F45', QStringLiteral("弥")},   {U'\u7E6B', QStringLiteral("繋")},
    };
    if (ch >= U'\u2460' && ch <= U'\u2473') {  // ① to ⑳, as full-width digits
        QString digits = QString::number(ch - U'\u2460' + 1);
        for (QChar &digit : digits)
            digit = QChar(digit.unicode() - u'0' + u'０');
        return LessonRules::tr("%1 or %2").arg(digits, QStringLiteral("（") + digits + QStringLiteral("）"));
    }
    if (ch >= U'\u2160' && ch <= U'\u2169') {  // Roman numerals Ⅰ to Ⅹ
        static const QStringList roman = {QStringLiteral("Ｉ"), QStringLiteral("ＩＩ"), QStringLiteral("ＩＩＩ"), QStringLiteral("ＩＶ"), QStringLiteral("Ｖ"),
                                          QStringLiteral("ＶＩ"), QStringLiteral("ＶＩＩ"), QStringLiteral("ＶＩＩＩ"), QStringLiteral("ＩＸ"), QStringLiteral("Ｘ")};
        return roman[int(ch - U'\u2160')];
    }
    return replacements.value(ch);
}

// ": write … instead" when there is a common replacement for `ch`.
QString suggestionFor(char32_t ch)
{
    const QString replacement = replacementOf(ch);
    return replacement.isEmpty() ? QString() : LessonRules::tr("; write %1 instead").arg(replacement);
}

// The cell as one line: a line break inside it shows as "↵".
QString oneLine(const QString &cell)
{
    QString line = cell;
    line.replace(QStringLiteral("\r\n"), QStringLiteral("↵"));
    line.replace(u'\n', u'↵');
    line.replace(u'\r', u'↵');
    return line;
}

bool hasLineBreak(const QString &cell)
{
    return cell.contains(u'\n') || cell.contains(u'\r');
}

bool isFullWidthLetter(QChar ch)
{
    return (ch >= u'Ａ' && ch <= u'Ｚ') || (ch >= u'ａ' && ch <= u'ｚ');
}

bool isFormCharacter(QChar ch)
{
    return (ch >= u'a' && ch <= u'z') || ch == u'\'' || ch == u'-';
}

} // namespace

QString formFault(const QString &form)
{
    if (form.isEmpty())
        return LessonRules::tr("empty; every verb needs its three forms");
    if (hasLineBreak(form))
        return LessonRules::tr("\"%1\": there is a line break inside the cell; one word a cell").arg(oneLine(form));
    if (form.front().isSpace() || form.back().isSpace())
        return LessonRules::tr("\"%1\" has a space before or after the word; remove it, since a learner "
                               "types the word alone").arg(form);
    for (const char32_t codePoint : form.toUcs4()) {
        const QChar ch = codePoint <= 0xFFFF ? QChar(char16_t(codePoint)) : QChar();
        if (ch.isDigit())
            return LessonRules::tr("\"%1\" holds the digit %2; a form is letters only").arg(form, named(codePoint));
        if (isFullWidthLetter(ch))
            return LessonRules::tr("\"%1\" holds the full-width letter %2; type the word in half-width "
                                   "letters (半角), which is what a learner types").arg(form, named(codePoint));
        if (ch >= u'A' && ch <= u'Z')
            return LessonRules::tr("\"%1\" holds the capital letter %2; write the forms in small letters, "
                                   "as a learner types them").arg(form, named(codePoint));
        if (ch.isSpace())
            return LessonRules::tr("\"%1\" holds a space; one word a cell, since no learner could type "
                                   "the space as it is here").arg(form);
        if (!isFormCharacter(ch))
            return LessonRules::tr("\"%1\" holds %2; a form is English letters, with an apostrophe or "
                                   "hyphen at most").arg(form, named(codePoint));
    }
    if (form.size() > kMaxFormLetters)
        return LessonRules::tr("\"%1\" has %2 letters; a form has at most %3, so that it reads on the "
                               "flash card").arg(form, QString::number(form.size()), QString::number(kMaxFormLetters));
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
        return LessonRules::tr("empty; every verb needs its meaning");
    if (hasLineBreak(gloss))
        return LessonRules::tr("\"%1\": there is a line break inside the cell; write the meaning on one line")
            .arg(oneLine(gloss));
    const QList<uint> codePoints = gloss.toUcs4();
    if (codePoints.size() > kMaxGlossLength)
        return LessonRules::tr("\"%1\" has %2 characters; a meaning has at most %3, so that it fits "
                               "the windows").arg(gloss, QString::number(codePoints.size()), QString::number(kMaxGlossLength));
    for (const char32_t codePoint : codePoints) {
        if (codePoint > 0xFFFF)
            return LessonRules::tr("\"%1\" holds %2, which has no stored form in a lesson file")
                .arg(gloss, named(codePoint));
        const QChar ch{char16_t(codePoint)};
        if (isJisX0208(ch))
            continue;
        if (const QChar neighbour = withStoredNeighbours(QString(ch)).front(); neighbour != ch)
            return LessonRules::tr("\"%1\" holds %2, which a lesson file gives back as %3; use that")
                .arg(gloss, named(codePoint), named(neighbour.unicode()));
        const std::optional<std::int16_t> code = cp932::codeOf(ch);
        if (!code)
            return LessonRules::tr("\"%1\" holds %2, which has no stored form in a lesson file")
                       .arg(gloss, named(codePoint))
                   + suggestionFor(codePoint);
        if (cp932::charOf(*code) != ch)
            return LessonRules::tr("\"%1\" holds %2, which a lesson file gives back as %3; use that")
                .arg(gloss, named(codePoint), named(cp932::charOf(*code).value_or(QChar()).unicode()));
        if (*code >= 0)
            return LessonRules::tr("\"%1\" holds the half-width %2; use its full-width (全角) form")
                .arg(gloss, named(codePoint));
        return LessonRules::tr("\"%1\" holds %2, a code page 932 extension that is not in JIS X 0208")
                   .arg(gloss, named(codePoint))
               + suggestionFor(codePoint);
    }
    return QString();
}

QString verbCountFault(qsizetype count)
{
    if (count >= 1 && count <= kMaxWords)
        return QString();
    return LessonRules::tr("%n verbs; a lesson has 1 to %1", nullptr, int(count)).arg(kMaxWords);
}

QStringList lessonFaults(const QList<Verb> &verbs, const CellPlace &place)
{
    QStringList faults;
    // Present forms compared as a learner would read them: "Swim" is "swim".
    QHash<QString, qsizetype> firstVerbOf;
    for (qsizetype v = 0; v < verbs.size(); ++v) {
        for (int column : {Present, Past, Participle}) {
            const QString fault = formFault(verbs[v][column]);
            if (!fault.isEmpty())
                faults << place(v, column) + QStringLiteral(": ") + fault;
        }
        const QString &present = verbs[v][Present];
        const QString key = present.toLower();
        if (firstVerbOf.contains(key))
            faults << place(v, Present) + QStringLiteral(": ")
                          + LessonRules::tr("\"%1\" is already the verb at %2")
                                .arg(oneLine(present), place(firstVerbOf[key], Present));
        else if (!present.isEmpty())
            firstVerbOf.insert(key, v);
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
