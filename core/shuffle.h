#pragma once

#include <functional>

class WordTableType;

// A source of uniform random numbers in [0, 1).
using RandomSource = std::function<double()>;

// Makes exactly `count` exchanges of two rows of 1..count, each drawn
// independently from `random`; the four cells of a row move together.
// Row 0 and the rows above `count` are never touched. The result is not a
// uniform permutation: this exchange scheme is the one the drills use.
void shuffleRows(WordTableType &table, int count, const RandomSource &random);

// Shuffles rows 1 to WordCount of WordTable in place, seeding a fresh
// generator from the clock on every call.
void ShuffleWords();

// For tests: while `source` is set, ShuffleWords draws from it instead of a
// clock-seeded generator; an empty source goes back to the clock.
void setShuffleSourceForTests(RandomSource source);
