// The bounded integers: the map enumerated whole at 8 and 16 bits, where every value of
// every range must come from exactly floor(2^W / s) first words (a modulo reduction does
// not), the refused words counted; crafted 64-bit words on the threshold and below it; and
// the narrow ranges' vector paths against the reference on words that put them to the test.
#include "variates/bounded_integers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/processor_features.h"

namespace {

using variates::bounded_below;
using variates::DoubleWidthOf;
using variates::Uint128;

// A word source that notes it was asked (the first word was refused) and gives the word
// of all ones, which every range accepts: its product's low half 2^W - s is at least the
// threshold (2^W - s) mod s.
template <class Word>
struct NotedRedraw {
    bool* asked;
    Word operator()() const {
        *asked = true;
        return static_cast<Word>(~Word{0});
    }
};

// Every first word of width W for each of the ranges: the accepted words spread evenly
// over the values, and exactly 2^W mod s words are refused.
template <class Word>
void expect_ranges_exact(const std::vector<DoubleWidthOf<Word>>& ranges) {
    using Wide = DoubleWidthOf<Word>;
    constexpr Wide kWords = Wide{1} << (8 * sizeof(Word));
    std::vector<uint32_t> hits;
    bool modulo_biased_somewhere = false;
    for (const Wide range : ranges) {
        hits.assign(static_cast<size_t>(range), 0);
        std::vector<uint32_t> modulo_hits(static_cast<size_t>(range), 0);
        Wide refused = 0;
        for (Wide first = 0; first < kWords; ++first) {
            const auto word = static_cast<Word>(first);
            modulo_hits[static_cast<size_t>(first % range)]++;
            bool asked = false;
            const Word value = bounded_below<Word>(word, range, NotedRedraw<Word>{&asked});
            if (asked) {
                ++refused;
                continue;
            }
            ASSERT_LT(Wide{value}, range);
            hits[value]++;
        }
        const auto even = static_cast<uint32_t>(kWords / range);
        for (Wide v = 0; v < range; ++v) {
            ASSERT_EQ(hits[static_cast<size_t>(v)], even) << "range " << uint64_t(range);
            modulo_biased_somewhere |= modulo_hits[static_cast<size_t>(v)] != even;
        }
        ASSERT_EQ(refused, kWords % range) << "range " << uint64_t(range);
    }
    // The same words reduced modulo the range are not even: the test tells the two apart.
    EXPECT_TRUE(modulo_biased_somewhere);
}

TEST(BoundedIntegers, EveryRangeOfEightBitWordsIsExactlyEven) {
    std::vector<uint16_t> every(256);
    for (uint16_t s = 1; s <= 256; ++s) every[s - 1] = s;
    expect_ranges_exact<uint8_t>(every);
}

TEST(BoundedIntegers, RangesOfSixteenBitWordsAreExactlyEven) {
    // The small ranges, those about a third and a half of the words (most refused words),
    // the odd ones near the top and the whole; all 2^16 words each.
    std::vector<uint32_t> ranges;
    for (uint32_t s = 1; s <= 64; ++s) ranges.push_back(s);
    for (const uint32_t s :
         {1000u, 21845u, 21846u, 32767u, 32768u, 32769u, 43690u, 65521u, 65535u, 65536u})
        ranges.push_back(s);
    expect_ranges_exact<uint16_t>(ranges);
}

// A refused first word takes its replacement from a word source, until one is accepted.
TEST(BoundedIntegers, ARefusedWordIsReplacedUntilOneIsAccepted) {
    // Range 3 of 8-bit words: 256 mod 3 = 1 word refused, word 0 (low half 0 < 1).
    std::vector<uint8_t> redraws = {0, 0, 200};
    size_t next = 0;
    const uint8_t value = bounded_below<uint8_t>(0, 3, [&] { return redraws[next++]; });
    EXPECT_EQ(next, 3u);
    EXPECT_EQ(value, (200 * 3) >> 8);
}

// The inverse of an odd word modulo 2^64, by Newton's iteration.
uint64_t inverse_of(uint64_t odd) {
    uint64_t x = odd;
    for (int i = 0; i < 6; ++i) x *= 2 - odd * x;
    return x;
}

TEST(BoundedIntegers, SixtyFourBitWordsAtTheThreshold) {
    // For each (odd) range s, the word whose product's low half is exactly the threshold
    // 2^64 mod s is accepted, the word just below it refused and replaced from its own
    // extension, and word 0 (low half 0) refused too.
    const uint64_t kRanges[] = {
        3, 999, 0xFFFFFFFFULL, 0x100000001ULL, (uint64_t{1} << 63) + 1, UINT64_MAX};
    for (const uint64_t s : kRanges) {
        const uint64_t threshold = (0 - s) % s;
        const uint64_t at_threshold = threshold * inverse_of(s);
        ASSERT_EQ(at_threshold * s, threshold);
        const uint64_t expected = static_cast<uint64_t>((Uint128{at_threshold} * s) >> 64);
        EXPECT_EQ(variates::bounded_of_word(at_threshold, s), expected) << s;

        for (const uint64_t refused : {uint64_t{0}, (threshold - 1) * inverse_of(s)}) {
            ASSERT_LT(refused * s, threshold);
            variates::ExtensionWords more(refused);
            uint64_t replacement = more.next();
            while (replacement * s < threshold) replacement = more.next();
            EXPECT_EQ(variates::bounded_of_word(refused, s),
                      static_cast<uint64_t>((Uint128{replacement} * s) >> 64))
                << s;
        }
    }
}

TEST(BoundedIntegers, TheWholeRangeTakesEveryWordAsItIs) {
    const Uint128 kAll = Uint128{1} << 64;
    for (const uint64_t word : {uint64_t{0}, uint64_t{1}, UINT64_MAX, uint64_t{1} << 63})
        EXPECT_EQ(variates::bounded_of_word(word, kAll), word);
    // 2^32 of the 64-bit word is its high half, never refused.
    EXPECT_EQ(variates::bounded_of_word(0x12345678'9ABCDEF0ULL, Uint128{1} << 32), 0x12345678u);
    EXPECT_EQ(variates::bounded_of_word(0, Uint128{1} << 32), 0u);
}

// ---- The narrow paths -------------------------------------------------------------------

template <class Out>
using NarrowPath = bool (*)(const uint64_t*, Out*, size_t, uint32_t, Out) noexcept;

struct PathCase {
    const char* name;
    bool runs;
    NarrowPath<uint64_t> wide;
    NarrowPath<uint32_t> narrow;
};

PathCase narrow_path(const std::string& name) {
    if (name == "avx2")
        return {"avx2", processor_has_avx2(), &variates::narrow_bounded_avx2<uint64_t>,
                &variates::narrow_bounded_avx2<uint32_t>};
    if (name == "avx512")
        return {"avx512", processor_has_avx512(), &variates::narrow_bounded_avx512<uint64_t>,
                &variates::narrow_bounded_avx512<uint32_t>};
    return {"portable", true, &variates::narrow_bounded_portable<uint64_t>,
            &variates::narrow_bounded_portable<uint32_t>};
}

std::vector<uint64_t> random_words(size_t count, uint64_t seed) {
    std::mt19937_64 source(seed);
    std::vector<uint64_t> words(count);
    for (uint64_t& w : words) w = source();
    return words;
}

// Each path, where this processor (under QELRNG_ISA) runs it.
class NarrowPathTest : public ::testing::TestWithParam<std::string> {
  protected:
    void SetUp() override {
        path = narrow_path(GetParam());
        if (!path.runs)
            GTEST_SKIP() << "the " << path.name
                         << " path: this processor (or QELRNG_ISA) does not run it";
    }
    PathCase path{};
};

TEST_P(NarrowPathTest, EqualsTheReference) {
    const uint32_t kRanges[] = {1, 2, 3, 1000, 0x7FFFFFFF, 0xFFFFFFFF};
    {
        for (const uint32_t range : kRanges) {
            // Every run length up to a few vectors, and a tail.
            for (const size_t count : {size_t{1}, size_t{7}, size_t{64}, size_t{203}}) {
                const std::vector<uint64_t> words = random_words(count, range + count);
                std::vector<uint64_t> wide(count);
                std::vector<uint32_t> narrow(count);
                const uint64_t offset = 0xFFFFFFFF'FFFFFFF0ULL;
                const bool wrote_wide = path.wide(words.data(), wide.data(), count, range, offset);
                const bool wrote_narrow = path.narrow(words.data(), narrow.data(), count, range,
                                                      static_cast<uint32_t>(offset));
                ASSERT_EQ(wrote_wide, wrote_narrow);
                if (!wrote_wide) continue;  // the reference takes such a run
                for (size_t i = 0; i < count; ++i) {
                    const uint64_t expected = variates::bounded_of_word(words[i], range);
                    ASSERT_EQ(wide[i], offset + expected) << path.name << " " << range;
                    ASSERT_EQ(narrow[i], static_cast<uint32_t>(offset + expected));
                }
            }
        }
    }
}

TEST_P(NarrowPathTest, LeavesARunHoldingARefusableWordToTheReference) {
    // Range 1000, threshold 2^64 mod 1000 = 616: the word 0 has a low half of 0, refused;
    // 2^65 / 1000 rounded up a low half of 768, below the range but not the threshold, so
    // accepted. A path cannot tell them apart cheaply and hands a run that holds either
    // back to the reference.
    const uint32_t range = 1000;
    const uint64_t refused = 0;
    const auto suspect_only = static_cast<uint64_t>((Uint128{2} << 64) / range + 1);
    ASSERT_EQ(suspect_only * range, 768u);
    {
        for (const uint64_t odd_word : {refused, suspect_only}) {
            std::vector<uint64_t> words = random_words(40, 7);
            words[17] = odd_word;
            std::vector<uint64_t> out(40);
            EXPECT_FALSE(path.wide(words.data(), out.data(), out.size(), range, 0)) << path.name;
        }
    }
    // And the whole conversion still gives the reference's values on such a run.
    std::vector<uint64_t> words = random_words(600, 9);
    words[300] = refused;
    words[301] = suspect_only;
    std::vector<uint64_t> expected(words.size()), out(words.size());
    for (size_t i = 0; i < words.size(); ++i)
        expected[i] = 5 + variates::bounded_of_word(words[i], range);
    variates::bounded_of_words(words.data(), out.data(), words.size(), range, uint64_t{5});
    EXPECT_EQ(out, expected);
}

INSTANTIATE_TEST_SUITE_P(Paths, NarrowPathTest, ::testing::Values("portable", "avx2", "avx512"));

}  // namespace
