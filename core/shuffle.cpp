/*
 * Swaps pairs of word-table rows, drawing from a test source when set or otherwise from a
 * clock-seeded Mersenne Twister.
 */
#include "core/shuffle.h"

#include "core/shared_state.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <random>
#include <utility>

void shuffleRows(WordTableType &table, int count, const RandomSource &random)
{
    for (int n = 0; n < count; ++n) {
        // A draw in [0, 1) times count, floored, plus one gives 1..count; e.g. count 20 and 0.97
        // give row 20. a may equal b, making a swap that changes nothing.
        const int a = int(std::floor(count * random())) + 1;
        const int b = int(std::floor(count * random())) + 1;
        for (int column = 0; column < kWordColumns; ++column)
            std::swap(table(column, a), table(column, b));
    }
}

namespace {
RandomSource testSource;
}

void setShuffleSourceForTests(RandomSource source)
{
    testSource = std::move(source);
}

void ShuffleWords()
{
    if (testSource) {
        shuffleRows(WordTable, WordCount, testSource);
        return;
    }
    const auto seed = std::chrono::steady_clock::now().time_since_epoch().count()
                      ^ std::chrono::system_clock::now().time_since_epoch().count();
    std::mt19937_64 generator(static_cast<std::uint64_t>(seed));
    // The top 53 bits of a draw give a double in [0, 1) that never rounds up to 1.
    shuffleRows(WordTable, WordCount, [&] { return double(generator() >> 11) * 0x1.0p-53; });
}
