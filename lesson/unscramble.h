#pragma once

#include <QString>

#include <cstdint>
#include <optional>

// Lesson files store every line scrambled by a per-character substitution.
// Each stored character is run through a fixed, ordered list of 26 rules on
// its code-page-932 code (see core/cp932.h); every rule that holds sets the
// output character, so the last rule that holds decides.

// Turns one stored line (without its terminator) back into plain text.
// A stored character that falls under no rule repeats the output of the
// nearest earlier character of the line, or adds nothing at its start.
QString UnscrambleLine(const QString &line);

// The plain code that a stored character of code `code` stands for, or
// nothing when no rule holds for it.
std::optional<int> unscrambleCode(std::int16_t code);

// The stored character the lesson writer uses for `plain`, or nothing when
// `plain` has no stored form. A stored form is always a CP932 character that
// survives a trip through Unicode and is never NUL, CR, LF or end-of-file (0x1A).
std::optional<QChar> storedFormOf(QChar plain);

// Scrambles a whole plain line; nothing when a character has no stored form,
// and then `badIndex` (if given) receives the index of the first such character.
std::optional<QString> ScrambleLine(const QString &plain, qsizetype *badIndex = nullptr);

// The rule list itself, for tests and tools.
struct UnscrambleRule {
    enum Test { Above, Between, Below, Equals };
    enum Effect { Shift, Keep, Replace };
    Test test;
    std::int16_t low;   // Above, Between: the lower bound; Equals: the character's code
    std::int16_t high;  // Between, Below: the upper bound (bounds are exclusive)
    Effect effect;
    int offset;              // Shift: plain = stored + offset
    std::int16_t replacement;  // Replace: the plain character's code

    bool holds(std::int16_t code) const;
    int produce(std::int16_t code) const;
};

// The 26 rules in the order they are tested.
const UnscrambleRule *unscrambleRules();
constexpr int kUnscrambleRuleCount = 26;
