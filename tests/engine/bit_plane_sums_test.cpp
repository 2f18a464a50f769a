// Bit planes of runs of words and their correlations, against the definitions bit by bit:
// runs of 32-bit and 64-bit words of lengths around the sixteen-word groups, the 64-word
// plane words and the pieces the planes are made in, and correlations by every way this
// processor can take, for sums of one word and of several.
#include "engine/bit_plane_sums.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

bool bit_of(const uint64_t* words, size_t bit) {
    return ((words[bit / 64] >> (bit % 64)) & 1) != 0;
}

template <class Word>
class BitPlaneSums : public ::testing::Test {};

using WordTypes = ::testing::Types<uint32_t, uint64_t>;
TYPED_TEST_SUITE(BitPlaneSums, WordTypes);

TYPED_TEST(BitPlaneSums, PlanesHoldEveryBitOfTheRunAndZerosBeyondIt) {
    using Word = TypeParam;
    constexpr size_t kPlanes = 8 * sizeof(Word);
    std::mt19937_64 random(7);
    for (const size_t count : {1, 15, 16, 17, 64, 100, 1023, 1024, 1025, 2100}) {
        SCOPED_TRACE(std::to_string(count) + " words");
        std::vector<Word> run(count);
        for (Word& w : run) w = static_cast<Word>(random());
        const size_t plane_words = (count + 63) / 64 + 3;
        std::vector<uint64_t> planes(kPlanes * plane_words, ~uint64_t{0});
        bit_planes(std::span<const Word>(run), planes.data(), plane_words);
        for (size_t b = 0; b < kPlanes; ++b) {
            const uint64_t* plane = planes.data() + b * plane_words;
            for (size_t n = 0; n < 64 * plane_words; ++n) {
                const bool expected = n < count && ((run[n] >> b) & 1) != 0;
                ASSERT_EQ(bit_of(plane, n), expected) << "plane " << b << ", bit " << n;
            }
        }
    }
}

TYPED_TEST(BitPlaneSums, WordsOfPlanesPutBitJOfPlaneBAtBitBOfWordJ) {
    using Word = TypeParam;
    constexpr size_t kPlanes = 8 * sizeof(Word);
    std::mt19937_64 random(11);
    for (const size_t count : {1, 7, 64, 312, 624}) {
        const size_t sum_words = (count + 63) / 64;
        std::vector<uint64_t> sums(kPlanes * sum_words);
        for (uint64_t& w : sums) w = random();
        std::vector<Word> words(count + 1, Word{7});
        words_of_planes(sums.data(), sum_words, std::span<Word>(words.data(), count));
        EXPECT_EQ(words.back(), Word{7});  // nothing beyond the window
        for (size_t j = 0; j < count; ++j) {
            for (size_t b = 0; b < kPlanes; ++b) {
                ASSERT_EQ(((words[j] >> b) & 1) != 0, bit_of(sums.data() + b * sum_words, j))
                    << "word " << j << ", bit " << b;
            }
        }
    }
}

TEST(BitPlaneSums, EveryWayCorrelatesAsTheDefinitionSays) {
    std::mt19937_64 random(13);
    struct Shape {
        size_t q_words, sum_words, planes;
    };
    for (const Shape shape : {Shape{1, 1, 2}, Shape{5, 1, 3}, Shape{9, 3, 2}, Shape{64, 10, 2},
                              Shape{312, 5, 2}, Shape{312, 10, 1}}) {
        SCOPED_TRACE(std::to_string(shape.q_words) + " words of q, " +
                     std::to_string(shape.sum_words) + " of sums");
        std::vector<uint64_t> q(shape.q_words);
        for (uint64_t& w : q) w = random();
        const size_t run_bits = 64 * shape.q_words + 64 * shape.sum_words;
        const size_t plane_words = bit_plane_words(run_bits / 64, shape.q_words, shape.sum_words);
        std::vector<uint64_t> planes(shape.planes * plane_words);
        for (uint64_t& w : planes) w = random();
        std::vector<uint64_t> expected(shape.planes * shape.sum_words);
        for (size_t p = 0; p < shape.planes; ++p) {
            for (size_t j = 0; j < 64 * shape.sum_words; ++j) {
                bool sum = false;
                for (size_t i = 0; i < 64 * shape.q_words; ++i) {
                    sum ^= bit_of(q.data(), i) && bit_of(planes.data() + p * plane_words, i + j);
                }
                if (sum) expected[p * shape.sum_words + j / 64] |= uint64_t{1} << (j % 64);
            }
        }
        for (const CorrelationWay way :
             {CorrelationWay::portable, CorrelationWay::clmul, CorrelationWay::vpclmul256}) {
            if (!correlation_way_available(way)) continue;
            SCOPED_TRACE("way " + std::to_string(static_cast<int>(way)));
            std::vector<uint64_t> sums(shape.planes * shape.sum_words, ~uint64_t{0});
            plane_correlations(q.data(), q.size(), planes.data(), plane_words, shape.planes,
                               sums.data(), shape.sum_words, way);
            EXPECT_EQ(sums, expected);
        }
    }
}

TEST(BitPlaneSums, TheFastestWayIsOneThisProcessorHas) {
    EXPECT_TRUE(correlation_way_available(fastest_correlation_way()));
}

}  // namespace
