/*
 * Escapes control and direction characters so that a terminal shows text instead of acting on it,
 * and caps a problem list with a count of the rest.
 */
#include "core/printable.h"

namespace {

bool isControl(char32_t c)
{
    // C0 controls, DEL and the C1 range.
    return c < 0x20 || c == 0x7f || (c >= 0x80 && c < 0xa0);
}

// Marks that turn the text after them around (or isolate it) on screen.
bool isDirectionMark(char32_t c)
{
    return (c >= 0x202a && c <= 0x202e) || (c >= 0x2066 && c <= 0x2069) || c == 0x200e || c == 0x200f
           || c == 0x061c;
}

}  // namespace

QString printableText(const QString &text)
{
    QString shown;
    shown.reserve(text.size());
    // toUcs4 joins surrogate pairs, so a character outside the BMP is copied whole rather than
    // split.
    for (const char32_t c : text.toUcs4()) {
        if (isControl(c))
            shown += QStringLiteral("\\x") + QString::number(uint(c), 16).rightJustified(2, u'0');
        else if (isDirectionMark(c))
            shown += QStringLiteral("\\u") + QString::number(uint(c), 16).rightJustified(4, u'0');
        else
            shown += QString::fromUcs4(&c, 1);
    }
    return shown;
}

QStringList shownProblems(const QStringList &problems, int shown)
{
    if (problems.size() <= shown)
        return problems;
    QStringList listed = problems.mid(0, shown);
    const qsizetype more = problems.size() - shown;
    // With 25 problems and shown at 20, this gives 20 lines and then "… and 5 more problems".
    listed << QStringLiteral("… and ") + QString::number(more)
                  + (more == 1 ? QStringLiteral(" more problem") : QStringLiteral(" more problems"));
    return listed;
}
