// The ways the Threefry fills compute whole blocks (vector lanes of AVX-512, AVX2 and SSE2,
// and one by one) against the block function applied to one counter after another, across
// batches in whose middle the low counter word wraps and a counter that wraps altogether, as
// words (stored as usual and streamed past the caches) and as the values of the 53-bit rules.
#include "methods/threefry/threefry_bulk_words.h"

#include <gtest/gtest.h>

#include <immintrin.h>

#include <bit>
#include <limits>
#include <vector>

#include "engine/bulk_convert.h"

namespace {

template <class G>
class ThreefryWholeBlocksTest : public ::testing::Test {};

using ThreefryMethods = ::testing::Types<Fry2x64, Fry2x32, Fry4x64>;
TYPED_TEST_SUITE(ThreefryWholeBlocksTest, ThreefryMethods);

// The blocks as draws make them: the block of each counter, the counter counted up by one.
template <class G>
std::vector<typename G::Word> block_after_block(ThreefryBlockCounter<G> counter,
                                                const ThreefryBlockCounter<G>& key, size_t blocks) {
    std::vector<typename G::Word> words;
    for (size_t b = 0; b < blocks; ++b) {
        for (const auto word : threefry_block(counter, key)) words.push_back(word);
        for (auto& c : counter) {
            if (++c != 0) break;
        }
    }
    return words;
}

// The values of a 53-bit rule, converted in the lanes, are the rule's values of the words.
template <class G, class Rule>
void expect_values_of_words(ThreefryBlockWay way, const ThreefryBlockCounter<G>& counter,
                            const ThreefryBlockCounter<G>& key,
                            const std::vector<uint64_t>& words) {
    const size_t blocks = words.size() / kThreefryBlockWords<G>;
    std::vector<double> values(words.size() + 1, 7.0);
    threefry_whole_blocks<G, Rule>(way, counter, key, values.data(), blocks);
    EXPECT_EQ(values.back(), 7.0);
    for (size_t i = 0; i < words.size(); ++i) {
        ASSERT_EQ(std::bit_cast<uint64_t>(values[i]),
                  std::bit_cast<uint64_t>(unit53::value<Rule>(words[i])))
            << "word " << i;
    }
}

TYPED_TEST(ThreefryWholeBlocksTest, EveryWayGivesTheBlocksOfOneCounterAfterAnother) {
    using G = TypeParam;
    using Word = typename G::Word;
    constexpr Word kTop = std::numeric_limits<Word>::max();
    constexpr size_t N = kThreefryBlockWords<G>;
    ThreefryBlockCounter<G> key;
    for (size_t i = 0; i < N; ++i) key[i] = static_cast<Word>(0x9E3779B97F4A7C15ULL * (i + 1));

    std::vector<ThreefryBlockCounter<G>> counters = {{}, {}, {}, {}};
    counters[0][0] = 1;
    counters[1][0] = kTop - 5;  // the low word wraps inside a batch of every width
    counters[2].fill(kTop);     // the whole counter wraps to 0
    counters[3][0] = 0x0123456789ABCDEFULL & kTop;
    counters[3][N - 1] = 42;
    // Up to more than two batches of the widest lanes (256 blocks of FRY2X32 on AVX-512).
    const size_t kBlockCounts[] = {0, 1, 3, 4, 8, 9, 17, 40, 70, 140, 300, 530};
    for (const ThreefryBlockWay way : {ThreefryBlockWay::one_by_one, ThreefryBlockWay::sse2,
                                       ThreefryBlockWay::avx2, ThreefryBlockWay::avx512}) {
        if (!threefry_block_way_available(way)) continue;
        for (const ThreefryBlockCounter<G>& counter : counters) {
            for (const size_t blocks : kBlockCounts) {
                SCOPED_TRACE("way " + std::to_string(static_cast<int>(way)) + ", " +
                             std::to_string(blocks) + " blocks from " + std::to_string(counter[0]));
                std::vector<Word> words(blocks * N + 1, 7);
                threefry_whole_blocks<G>(way, counter, key, words.data(), blocks);
                EXPECT_EQ(words.back(), Word{7});  // nothing beyond the blocks
                words.pop_back();
                EXPECT_EQ(words, block_after_block<G>(counter, key, blocks));
                if constexpr (sizeof(Word) == sizeof(uint64_t)) {
                    std::vector<uint64_t> streamed(blocks * N + 1, 7);  // 16-byte aligned
                    threefry_whole_blocks<G, void, true>(way, counter, key, streamed.data(),
                                                         blocks);
                    _mm_sfence();
                    EXPECT_EQ(streamed.back(), uint64_t{7});
                    streamed.pop_back();
                    EXPECT_EQ(streamed, words);
                    expect_values_of_words<G, unit53::ClosedOpen>(way, counter, key, words);
                    expect_values_of_words<G, unit53::OpenOdd>(way, counter, key, words);
                }
            }
        }
    }
}

TEST(ThreefryBlockWay, TheFastestWayIsOneThisProcessorHas) {
    EXPECT_TRUE(threefry_block_way_available(threefry_block_way()));
    EXPECT_NE(threefry_block_way(), ThreefryBlockWay::one_by_one);
}

}  // namespace
