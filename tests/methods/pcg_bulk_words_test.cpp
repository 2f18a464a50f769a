// The PCG methods' words in bulk against pcg-cpp's engines of the same seed and key, at
// counts that leave every number of lanes over on every path (the suite runs again under
// each instruction-set cap), as words and as the values of the 53-bit rules; each run
// leaves the state where the reference engine stands, so the next draw agrees too.
#include "methods/pcg/pcg_bulk_words.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <pcg_random.hpp>
#include <vector>

#include "engine/bulk_convert.h"

namespace {

constexpr size_t kCounts[] = {0, 1, 2, 3, 4, 7, 8, 15, 16, 17, 31, 32, 33, 63, 64, 65, 1001};

// A state seeded with `seed` and keyed with `key`, as the method's slots leave it.
template <class W>
typename Pcg<W>::State seeded(W seed, W key) {
    typename Pcg<W>::State s;
    Pcg<W>::seed(s, seed);
    Pcg<W>::key(s, key);
    return s;
}

template <class W, class Reference>
void expect_words_of_reference(W seed, W key) {
    typename Pcg<W>::State s = seeded<W>(seed, key);
    Reference reference(seed, key);
    for (const size_t count : kCounts) {
        std::vector<W> words(count + 1, 7);
        PcgBulkWords<W>::words(s, words.data(), count);
        EXPECT_EQ(words.back(), W{7}) << "nothing beyond the words";
        for (size_t i = 0; i < count; ++i) ASSERT_EQ(words[i], reference()) << count << ", " << i;
        ASSERT_EQ(Pcg<W>::step(s), reference()) << "after " << count;
    }
}

TEST(PcgBulkWords, AreThePublishedEnginesWords) {
    expect_words_of_reference<uint64_t, pcg64_once_insecure>(42, 54);
    expect_words_of_reference<uint64_t, pcg64_once_insecure>(~uint64_t{0}, 0x7FFFFFFFFFFFFFFF);
    expect_words_of_reference<uint32_t, pcg32_once_insecure>(42, 54);
    expect_words_of_reference<uint32_t, pcg32_once_insecure>(7, 0x7FFFFFFF);
}

template <class Rule>
void expect_values_of_reference() {
    Pcg64i::State s = seeded<uint64_t>(20260101, 1001);
    pcg64_once_insecure reference(20260101, 1001);
    for (const size_t count : kCounts) {
        std::vector<double> values(count + 1, 7.0);
        PcgBulkWords<uint64_t>::values<Rule>(s, values.data(), count);
        EXPECT_EQ(values.back(), 7.0) << "nothing beyond the values";
        for (size_t i = 0; i < count; ++i) {
            ASSERT_EQ(std::bit_cast<uint64_t>(values[i]),
                      std::bit_cast<uint64_t>(unit53::of_word<Rule>(reference())))
                << count << ", " << i;
        }
    }
}

TEST(PcgBulkWords, ValuesAreTheRulesOfThePublishedWords) {
    expect_values_of_reference<unit53::ClosedOpen>();
    expect_values_of_reference<unit53::OpenOdd>();
    expect_values_of_reference<unit53::OpenClosed>();
    expect_values_of_reference<unit53::ClosedEven>();
}

}  // namespace
