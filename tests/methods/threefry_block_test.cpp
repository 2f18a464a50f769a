// The Threefry block function against the published known-answer vectors and against the
// Random123 headers as a second implementation.
#include "methods/threefry/threefry_block.h"

#include <Random123/threefry.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "tests/support/threefry_known_answers.h"

namespace {

// Each width: its word type and count, its name in the vector file, and the Random123
// block function of the same width run on our word arrays.
template <class W, size_t Count, class Ctr, class Key, Ctr (*Reference)(unsigned, Ctr, Key)>
struct Width {
    using Word = W;
    static constexpr size_t N = Count;

    static std::string name() {
        return "threefry" + std::to_string(N) + "x" + std::to_string(8 * sizeof(Word));
    }

    static ThreefryWords<Word, N> reference(const ThreefryWords<Word, N>& counter,
                                            const ThreefryWords<Word, N>& key) {
        Ctr c;
        Key k;
        std::copy(counter.begin(), counter.end(), c.v);
        std::copy(key.begin(), key.end(), k.v);
        const Ctr y = Reference(kThreefryRounds, c, k);
        ThreefryWords<Word, N> out;
        std::copy(y.v, y.v + N, out.begin());
        return out;
    }
};

using Threefry2x64 = Width<uint64_t, 2, threefry2x64_ctr_t, threefry2x64_key_t, &threefry2x64_R>;
using Threefry2x32 = Width<uint32_t, 2, threefry2x32_ctr_t, threefry2x32_key_t, &threefry2x32_R>;
using Threefry4x64 = Width<uint64_t, 4, threefry4x64_ctr_t, threefry4x64_key_t, &threefry4x64_R>;

template <class Width>
class ThreefryBlockTest : public ::testing::Test {};

struct WidthName {
    template <class Width>
    static std::string GetName(int) {
        return Width::name();
    }
};

using Widths = ::testing::Types<Threefry2x64, Threefry2x32, Threefry4x64>;
TYPED_TEST_SUITE(ThreefryBlockTest, Widths, WidthName);

TYPED_TEST(ThreefryBlockTest, ReproducesPublishedVectors) {
    using Word = typename TypeParam::Word;
    constexpr size_t n = TypeParam::N;
    int checked = 0;
    for (const KnownAnswer& answer : read_known_answers()) {
        if (answer.name != TypeParam::name()) continue;
        SCOPED_TRACE(answer.line);
        ASSERT_EQ(answer.rounds, kThreefryRounds);
        ASSERT_EQ(answer.words.size(), 3 * n);
        ThreefryWords<Word, n> counter, key, expected;
        for (size_t i = 0; i < n; ++i) {
            counter[i] = static_cast<Word>(answer.words[i]);
            key[i] = static_cast<Word>(answer.words[n + i]);
            expected[i] = static_cast<Word>(answer.words[2 * n + i]);
        }
        EXPECT_EQ((threefry_block<Word, n>(counter, key)), expected);
        ++checked;
    }
    EXPECT_GT(checked, 0) << "no vectors for " << TypeParam::name();
}

TYPED_TEST(ThreefryBlockTest, AgreesWithRandom123OnRandomInputs) {
    using Word = typename TypeParam::Word;
    constexpr size_t n = TypeParam::N;
    std::mt19937_64 words(20240611);
    for (int trial = 0; trial < 2000; ++trial) {
        ThreefryWords<Word, n> counter, key;
        for (Word& w : counter) w = static_cast<Word>(words());
        for (Word& w : key) w = static_cast<Word>(words());
        ASSERT_EQ((threefry_block<Word, n>(counter, key)), TypeParam::reference(counter, key))
            << "trial " << trial;
    }
}

}  // namespace
