// Shuffles and permutations: a batch of indices enumerated whole at 16 bits (every tuple
// from exactly floor(2^16 / P) words, the refused words counted); the two-item shuffle,
// decided by one word's top bit (an assembled word on RANUNI); items of every size moved as the
// permutation says; every arrangement of four items about equally often; the refusals.
#include "variates/shuffle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <numeric>
#include <string>
#include <vector>

#include "settings/message_ids.h"
#include "tests/support/generator_objects.h"
#include "tests/support/host_fixture.h"
#include "tests/support/variate_word_reference.h"
#include "variates/batched_bounded.h"

namespace {

bool same_state(const RngObject& a, const RngObject& b) {
    return std::memcmp(a.state_area, b.state_area, sizeof a.state_area) == 0;
}

TEST(BatchedBounded, EveryTupleOfABatchComesFromEquallyManyWords) {
    // Batches of 16-bit words: the ranges of a shuffle's top positions and some that leave
    // many words refused.
    const std::vector<std::vector<uint16_t>> kBatches = {
        {7, 6, 5}, {2, 1},  {40, 39, 38},     {255, 254},
        {3},       {65535}, {16, 8, 4, 2, 1}, {13, 12, 11, 10}};
    for (const std::vector<uint16_t>& ranges : kBatches) {
        uint32_t product = 1;
        for (const uint16_t r : ranges) product *= r;
        // Each tuple by its mixed-radix number, below the product.
        std::map<uint32_t, uint32_t> hits;
        uint32_t refused = 0;
        for (uint32_t word = 0; word < 65536; ++word) {
            std::vector<uint16_t> values(ranges.size());
            bool asked = false;
            variates::batched_below<uint16_t>(
                static_cast<uint16_t>(word), ranges.data(), ranges.size(),
                static_cast<uint16_t>(product), values.data(), [&asked] {
                    asked = true;
                    return uint16_t{0xFFFF};  // accepted by every batch
                });
            if (asked) {
                ++refused;
                continue;
            }
            uint32_t tuple = 0;
            for (size_t t = 0; t < ranges.size(); ++t) {
                ASSERT_LT(values[t], ranges[t]);
                tuple = tuple * ranges[t] + values[t];
            }
            hits[tuple]++;
        }
        EXPECT_EQ(hits.size(), product);
        for (const auto& [tuple, count] : hits) ASSERT_EQ(count, 65536 / product);
        EXPECT_EQ(refused, 65536 % product);
    }
}

using ShuffleTest = EngineHostTest;

TEST_F(ShuffleTest, TwoItemsTradePlacesOnTheTopBitOfOneWord) {
    // One batch of the range 2: index (w * 2) >> 64, the top bit; never refused. RANUNI's
    // word is assembled from three draws, whose first gives the top bit.
    for (const std::string method : {"XOR64", "RANUNI"}) {
        for (uint64_t seed = 1; seed <= 16; ++seed) {
            SCOPED_TRACE(method + " seed " + std::to_string(seed));
            RngObject* object = object_with(method, seed, 0);
            RngObject* twin = object_with(method, seed, 0);
            uint16_t items[2] = {10, 20};
            ASSERT_EQ(variates::shuffle(object, items, 2, sizeof items[0]), 0u);
            const uint64_t word = next_variate_word(twin, variates::WordWidth::k64);
            const bool traded = (word >> 63) == 0;
            EXPECT_EQ(items[0], traded ? 20 : 10);
            EXPECT_EQ(items[1], traded ? 10 : 20);
            EXPECT_TRUE(same_state(*object, *twin));
        }
    }
}

TEST_F(ShuffleTest, ItemsOfEverySizeMoveAsThePermutationSays) {
    // Position k of a shuffle holds the item that the permutation's k-th entry names: the
    // same words make the same moves whatever the items are.
    const size_t kSizes[] = {1, 2, 3, 4, 8, 16, 24, 300};
    for (const uint64_t count : {uint64_t{2}, uint64_t{3}, uint64_t{100}, uint64_t{5000}}) {
        RngObject* reference = object_with("PCG64I", 99, 0);
        std::vector<uint64_t> order(count);
        ASSERT_EQ(variates::permutation(reference, order.data(), count), 0u);
        std::vector<uint64_t> sorted = order;
        std::sort(sorted.begin(), sorted.end());
        for (uint64_t k = 0; k < count; ++k) ASSERT_EQ(sorted[k], k);
        for (const size_t size : kSizes) {
            SCOPED_TRACE("count " + std::to_string(count) + " size " + std::to_string(size));
            RngObject* object = object_with("PCG64I", 99, 0);
            std::vector<uint8_t> items(count * size);
            for (size_t b = 0; b < items.size(); ++b)
                items[b] = static_cast<uint8_t>(b * 7 + b / 251);
            const std::vector<uint8_t> original = items;
            ASSERT_EQ(variates::shuffle(object, items.data(), count, size), 0u);
            for (uint64_t k = 0; k < count; ++k)
                ASSERT_EQ(
                    std::memcmp(items.data() + k * size, original.data() + order[k] * size, size),
                    0)
                    << k;
            EXPECT_TRUE(same_state(*object, *reference));
        }
    }
}

TEST_F(ShuffleTest, EveryArrangementOfFourItemsIsAboutEquallyLikely) {
    // 48000 shuffles of four items: each of the 24 arrangements expected 2000 times; the
    // chi-square statistic with 23 degrees of freedom stays below 49.7 (p = 0.001).
    RngObject* object = object_with("MT64", 5, 0);
    std::map<uint32_t, int> seen;  // each arrangement by its four bytes
    for (int round = 0; round < 48000; ++round) {
        uint8_t items[4] = {0, 1, 2, 3};
        ASSERT_EQ(variates::shuffle(object, items, 4, 1), 0u);
        uint32_t arrangement;
        std::memcpy(&arrangement, items, sizeof arrangement);
        seen[arrangement]++;
    }
    ASSERT_EQ(seen.size(), 24u);
    double chi_square = 0;
    for (const auto& [arrangement, count] : seen)
        chi_square += (count - 2000.0) * (count - 2000.0) / 2000.0;
    EXPECT_LT(chi_square, 49.7);
}

TEST_F(ShuffleTest, BatchSizesFollowTheWordsProduct) {
    // The product of a batch's ranges fits a word well below 2^64 at every boundary.
    for (const uint64_t top :
         {uint64_t{2}, uint64_t{512}, uint64_t{513}, uint64_t{2048}, uint64_t{2049},
          uint64_t{16384}, uint64_t{16385}, uint64_t{1} << 19, (uint64_t{1} << 19) + 1,
          uint64_t{1} << 30, (uint64_t{1} << 30) + 1}) {
        const size_t k = variates::batch_size(top);
        long double product = 1;
        for (size_t t = 0; t < k; ++t) product *= static_cast<long double>(top - t);
        EXPECT_LE(product, 0x1p61L) << top;
    }
}

TEST_F(ShuffleTest, RefusalsMoveAndDrawNothing) {
    RngObject* object = object_with("MT64", 5, 0);
    RngObject* twin = object_with("MT64", 5, 0);
    uint32_t items[3] = {1, 2, 3};
    EXPECT_EQ(variates::shuffle(nullptr, items, 3, 4), kStatusNoObject);
    EXPECT_EQ(variates::shuffle(object, nullptr, 3, 4), kStatusNoObject);
    EXPECT_EQ(variates::shuffle(object, items, 3, 0), kStatusBadParameter);
    EXPECT_EQ(variates::shuffle(object, items, UINT64_MAX / 2, 4), kStatusSizeOverflow);
    EXPECT_EQ(variates::permutation(object, nullptr, 3), kStatusNoObject);
    uint64_t order[1] = {7};
    EXPECT_EQ(variates::permutation(object, order, UINT64_MAX / 4), kStatusSizeOverflow);
    EXPECT_EQ(order[0], 7u);
    // One item and none draw nothing.
    EXPECT_EQ(variates::shuffle(object, items, 1, 4), 0u);
    EXPECT_EQ(variates::shuffle(object, nullptr, 0, 4), 0u);
    EXPECT_EQ(variates::permutation(object, order, 1), 0u);
    EXPECT_EQ(order[0], 0u);
    EXPECT_EQ(items[0], 1u);
    EXPECT_EQ(items[1], 2u);
    EXPECT_EQ(items[2], 3u);
    EXPECT_TRUE(same_state(*object, *twin));
}

}  // namespace
