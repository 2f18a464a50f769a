// Uniform intervals on chosen words: the ends of the unit, the guard that keeps b out, and
// every path against the reference.
#include "variates/uniform_range.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/processor_features.h"

namespace {

using variates::UniformInterval;

TEST(UniformRange, TheUnitsEndsAndSteps) {
    EXPECT_EQ(variates::unit_of_word(uint64_t{0}), 0.0);
    EXPECT_EQ(variates::unit_of_word(UINT64_MAX), 1.0 - 0x1p-53);
    EXPECT_EQ(variates::unit_of_word(uint64_t{1} << 11), 0x1p-53);
    EXPECT_EQ(variates::unit_of_word(uint64_t{0x7FF}), 0.0);  // the low 11 bits are not read
    EXPECT_EQ(variates::unit_of_word(uint32_t{0}), 0.0F);
    EXPECT_EQ(variates::unit_of_word(UINT32_MAX), 1.0F - 0x1p-24F);
    EXPECT_EQ(variates::unit_of_word(uint32_t{1} << 8), 0x1p-24F);
}

TEST(UniformRange, LargestBelow) {
    EXPECT_EQ(variates::largest_below(1.0), 1.0 - 0x1p-53);
    EXPECT_EQ(variates::largest_below(0.0), -std::numeric_limits<double>::denorm_min());
    EXPECT_EQ(variates::largest_below(-0.0), -std::numeric_limits<double>::denorm_min());
    EXPECT_EQ(variates::largest_below(-1.0), -1.0 - 0x1p-52);
    EXPECT_EQ(variates::largest_below(1.0F), 1.0F - 0x1p-24F);
}

TEST(UniformRange, ValuesStayBelowTheUpperEnd) {
    // [1, 1 + 2^-52): a width of one ulp, where half the unit rounds the sum up to b.
    const auto tiny = UniformInterval<double>::of(1.0, 1.0 + 0x1p-52);
    EXPECT_EQ(variates::uniform_in(UINT64_MAX, tiny), 1.0);
    EXPECT_EQ(variates::uniform_in(uint64_t{0}, tiny), 1.0);
    // [-1, 3): the top word gives 4 (1 - 2^-53) - 1 = 3 - 2^-51 exactly.
    const auto wide = UniformInterval<double>::of(-1.0, 3.0);
    EXPECT_EQ(variates::uniform_in(UINT64_MAX, wide), 3.0 - 0x1p-51);
    EXPECT_EQ(variates::uniform_in(uint64_t{0}, wide), -1.0);
    // Floats: [100, 100 + 2^-17) is one float ulp wide; b is never reached.
    const auto f = UniformInterval<float>::of(100.0F, 100.0F + 0x1p-17F);
    EXPECT_LT(variates::uniform_in(UINT32_MAX, f), 100.0F + 0x1p-17F);
    // [a, b) where b - a rounds: the largest value is below b.
    const auto odd = UniformInterval<double>::of(0.1, 0.3);
    EXPECT_LT(variates::uniform_in(UINT64_MAX, odd), 0.3);
}

template <class Real, class Word>
using UniformPath = void (*)(const Word*, Real*, size_t, const UniformInterval<Real>&) noexcept;

// Each path, where this processor (under QELRNG_ISA) runs it.
class UniformPathTest : public ::testing::TestWithParam<std::string> {
  protected:
    void SetUp() override {
        const bool runs = GetParam() == "portable" ||
                          (GetParam() == "avx2" && processor_has_avx2()) ||
                          (GetParam() == "avx512" && processor_has_avx512());
        if (!runs)
            GTEST_SKIP() << "the " << GetParam()
                         << " path: this processor (or QELRNG_ISA) does not run it";
    }

    template <class Real, class Word>
    UniformPath<Real, Word> path() const {
        if (GetParam() == "avx2") return &variates::uniforms_in_avx2<Real, Word>;
        if (GetParam() == "avx512") return &variates::uniforms_in_avx512<Real, Word>;
        return &variates::uniforms_in_portable<Real, Word>;
    }

    template <class Real, class Word>
    void expect_reference(Real a, Real b) const {
        std::mt19937_64 source(20261231);
        std::vector<Word> words(1037);
        for (Word& w : words) w = static_cast<Word>(source());
        words[0] = 0;
        words[1] = static_cast<Word>(~Word{0});
        const auto interval = UniformInterval<Real>::of(a, b);
        std::vector<Real> out(words.size());
        path<Real, Word>()(words.data(), out.data(), words.size(), interval);
        for (size_t i = 0; i < words.size(); ++i) {
            const Real expected = variates::uniform_in(words[i], interval);
            ASSERT_EQ(std::memcmp(&out[i], &expected, sizeof expected), 0) << "word " << i;
            ASSERT_GE(out[i], a);
            ASSERT_LT(out[i], b);
        }
        // In place, where a value is as wide as a word.
        if constexpr (sizeof(Real) == sizeof(Word)) {
            std::vector<Word> in_place = words;
            path<Real, Word>()(in_place.data(), reinterpret_cast<Real*>(in_place.data()),
                               words.size(), interval);
            ASSERT_EQ(std::memcmp(in_place.data(), out.data(), out.size() * sizeof(Real)), 0);
        }
    }
};

TEST_P(UniformPathTest, GivesTheReferenceBitForBit) {
    expect_reference<double, uint64_t>(-2.5, 7.25);
    expect_reference<double, uint64_t>(1.0, 1.0 + 0x1p-52);
    expect_reference<double, uint64_t>(-1e300, 1e300);
    expect_reference<float, uint32_t>(-2.5F, 7.25F);
    expect_reference<float, uint32_t>(100.0F, 100.0F + 0x1p-17F);
}

INSTANTIATE_TEST_SUITE_P(Paths, UniformPathTest, ::testing::Values("portable", "avx2", "avx512"));

}  // namespace
