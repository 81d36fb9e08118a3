#include "lesson/unscramble.h"

#include "core/cp932.h"

#include <array>

namespace {

using R = UnscrambleRule;

constexpr std::int16_t code(unsigned pattern)
{
    return std::int16_t(pattern & 0xFFFF);
}

// Double-byte codes are negative and grow with the lead byte, so a shift by a
// whole lead byte (a multiple of 256) moves a row of characters onto another
// row with every trail byte intact. The stored forms come from the full kanji
// rows and the user-defined rows F0..F9, which have a character for every
// trail byte; the plain rows 81..84 (symbols, kana, Greek, Cyrillic), 88..9F
// and E0..EA (kanji) are all reached.
constexpr std::array<UnscrambleRule, kUnscrambleRuleCount> kRules{{
    // 1: single-byte characters: stored 21..7F stand for 20..7E
    {R::Above, -1, 0, R::Shift, -1, 0},
    // 2: user-defined rows F6..F9 stand for rows 81..84
    {R::Between, code(0xF5FC), code(0xFA00), R::Shift, -0x7500, 0},
    // 3: below F6 a row stands for the row before it (99..9F for 98..9E)
    {R::Below, 0, code(0xF600), R::Shift, -0x100, 0},
    // 4: row E0 stands for row 9F, across the gap of single-byte kana
    {R::Between, code(0xDFFC), code(0xE100), R::Shift, -0x4100, 0},
    // 5: rows F0..F3 stand for rows 8C..8F (only F0 and F1 are needed there)
    {R::Between, code(0xEFFC), code(0xF400), R::Shift, -0x6400, 0},
    // 6: row F3 stands for the partial row EA instead
    {R::Between, code(0xF2FC), code(0xF400), R::Shift, -0x900, 0},
    // 7, 8: rows E1..E9 in two blocks: E1..E5 for E4..E8, E6..E9 for E0..E3
    {R::Between, code(0xE0FC), code(0xE600), R::Shift, 0x300, 0},
    {R::Between, code(0xE5FC), code(0xEA00), R::Shift, -0x600, 0},
    // 9: row F4 stands for row E9
    {R::Between, code(0xF3FC), code(0xF500), R::Shift, -0xB00, 0},
    // 10, 11: rows 9A and 9C trade places: 9A for 9B, 9C for 99
    {R::Between, code(0x99FC), code(0x9B00), R::Shift, 0x100, 0},
    {R::Between, code(0x9BFC), code(0x9D00), R::Shift, -0x300, 0},
    // 12: the last kanji of level 1 (9840..9872) stand for themselves
    {R::Between, code(0x983F), code(0x9873), R::Keep, 0, 0},
    // 13: below 98 a row stands for the row after it (8D..97 for 8E..98)
    {R::Below, 0, code(0x9800), R::Shift, 0x100, 0},
    // 14: below 8D a row stands for the row before it (89..8C for 88..8B)
    {R::Below, 0, code(0x8D00), R::Shift, -0x100, 0},
    // 15, 16: the ideographic space and the wave dash stand for themselves
    {R::Equals, code(0x8140), 0, R::Keep, 0, 0},
    {R::Equals, code(0x8160), 0, R::Keep, 0, 0},
    // 17, 18: the ideographic comma and full stop stand for each other
    {R::Equals, code(0x8141), 0, R::Replace, 0, code(0x8142)},
    {R::Equals, code(0x8142), 0, R::Replace, 0, code(0x8141)},
    // 19..26: eight punctuation marks that stand for others
    {R::Equals, code(0x8145), 0, R::Replace, 0, code(0x8169)},  // ・ for （
    {R::Equals, code(0x8146), 0, R::Replace, 0, code(0x816A)},  // ： for ）
    {R::Equals, code(0x8147), 0, R::Replace, 0, code(0x815E)},  // ； for ／
    {R::Equals, code(0x8148), 0, R::Replace, 0, code(0x8145)},  // ？ for ・
    {R::Equals, code(0x8149), 0, R::Replace, 0, code(0x8146)},  // ！ for ：
    {R::Equals, code(0x814A), 0, R::Replace, 0, code(0x8148)},  // ゛ for ？
    {R::Equals, code(0x814B), 0, R::Replace, 0, code(0x8149)},  // ゜ for ！
    {R::Equals, code(0x814C), 0, R::Replace, 0, code(0x8147)},  // ´ for ；
}};

bool isForbiddenStoredCode(std::int16_t c)
{
    return c == 0x00 || c == 0x0A || c == 0x0D || c == 0x1A;
}

// Every stored character that the writer may use, for each plain character.
struct StoredForms {
    std::array<char16_t, 65536> forPlain{};  // 0 where there is none

    StoredForms()
    {
        // Prefer a stored form other than the character itself; among those,
        // the one with the lowest code.
        std::array<char16_t, 65536> self{};
        for (int value = -32768; value <= 32767; ++value) {
            const auto stored = std::int16_t(value);
            if (isForbiddenStoredCode(stored) || !cp932::roundTrips(stored))
                continue;
            const auto plainCode = unscrambleCode(stored);
            if (!plainCode || *plainCode < -32768 || *plainCode > 32767)
                continue;
            const auto plain = cp932::charOf(std::int16_t(*plainCode));
            if (!plain)
                continue;
            const char16_t storedChar = cp932::charOf(stored)->unicode();
            auto &slot = (storedChar == plain->unicode()) ? self : forPlain;
            if (slot[plain->unicode()] == 0)
                slot[plain->unicode()] = storedChar;
        }
        for (size_t u = 0; u < forPlain.size(); ++u)
            if (forPlain[u] == 0)
                forPlain[u] = self[u];
    }
};

const StoredForms &storedForms()
{
    static const StoredForms instance;
    return instance;
}

} // namespace

bool UnscrambleRule::holds(std::int16_t c) const
{
    switch (test) {
    case Above:
        return c > low;
    case Between:
        return c > low && c < high;
    case Below:
        return c < high;
    case Equals:
        return c == low;
    }
    return false;
}

int UnscrambleRule::produce(std::int16_t c) const
{
    switch (effect) {
    case Shift:
        return c + offset;
    case Keep:
        return c;
    case Replace:
        return replacement;
    }
    return c;
}

const UnscrambleRule *unscrambleRules()
{
    return kRules.data();
}

std::optional<int> unscrambleCode(std::int16_t c)
{
    std::optional<int> out;
    for (const UnscrambleRule &rule : kRules)
        if (rule.holds(c))
            out = rule.produce(c);
    return out;
}

QString UnscrambleLine(const QString &line)
{
    QString acc;
    acc.reserve(line.size());
    std::optional<QChar> out;  // the output of the rule that held last, kept across characters
    for (const QChar ch : line) {
        if (const auto c = cp932::codeOf(ch)) {
            if (const auto plain = unscrambleCode(*c)) {
                // Every shift keeps CP932 codes inside 16 bits; a code that
                // names no character shows as the replacement character.
                out = cp932::charOf(std::int16_t(*plain)).value_or(QChar::ReplacementCharacter);
            }
        }
        if (out)
            acc += *out;
    }
    return acc;
}

std::optional<QChar> storedFormOf(QChar plain)
{
    const char16_t stored = storedForms().forPlain[plain.unicode()];
    if (stored == 0)
        return std::nullopt;
    return QChar(stored);
}

std::optional<QString> ScrambleLine(const QString &plain, qsizetype *badIndex)
{
    QString stored;
    stored.reserve(plain.size());
    for (qsizetype i = 0; i < plain.size(); ++i) {
        const auto form = storedFormOf(plain[i]);
        if (!form) {
            if (badIndex)
                *badIndex = i;
            return std::nullopt;
        }
        stored += *form;
    }
    return stored;
}
