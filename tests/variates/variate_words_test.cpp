// The variates' words: how many native words each takes on every width of method, and on
// RANUNI, whose draws lie below 2^31, words assembled from whole draws that equal the hand-made
// ones, move the object by exactly their draws and fill every bit, so that its uniforms,
// integers and float32 uniforms cover their whole ranges.
#include "variates/variate_words.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "engine/rng_advance.h"
#include "engine/rng_fill.h"
#include "tests/support/generator_objects.h"
#include "tests/support/host_fixture.h"
#include "tests/support/variate_word_reference.h"
#include "variates/variate_fills.h"

namespace {

using variates::WordWidth;

bool same_state(const RngObject& a, const RngObject& b) {
    return std::memcmp(a.state_area, b.state_area, sizeof a.state_area) == 0;
}

using VariateWordsTest = EngineHostTest;

TEST_F(VariateWordsTest, NativeWordsPerWordFollowTheMethodsWordWidth) {
    struct Case {
        const char* method;
        uint64_t per_64;
        uint64_t per_32;
    };
    const Case kCases[] = {
        {"MT64", 1, 1}, {"FRY4X64", 1, 1}, {"MT32", 2, 1}, {"PCG32I", 2, 1}, {"RANUNI", 3, 2}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.method);
        RngObject* object = object_with(c.method, 5, 0);
        EXPECT_EQ(variates::native_words_per_word(*object->method, WordWidth::k64), c.per_64);
        EXPECT_EQ(variates::native_words_per_word(*object->method, WordWidth::k32), c.per_32);
    }
}

TEST_F(VariateWordsTest, RanunisWordsAreAssembledFromWholeDrawsAndMoveByThem) {
    // 1300 words: more than one chunk of draws at either width.
    constexpr uint64_t kCount = 1300;
    for (const WordWidth width : {WordWidth::k64, WordWidth::k32}) {
        for (const variates::DrawSlot draw : {&rng_fill, &rng_fill_counted}) {
            SCOPED_TRACE(static_cast<int>(width));
            RngObject* object = object_with("RANUNI", 20261231, 0);
            RngObject* by_hand = object_with("RANUNI", 20261231, 0);
            RngObject* advanced = object_with("RANUNI", 20261231, 0);
            std::vector<uint64_t> words(kCount);
            variates::draw_words(object, width, words.data(), kCount, draw);
            for (uint64_t i = 0; i < kCount; ++i) {
                const uint64_t word = width == WordWidth::k64
                                          ? words[i]
                                          : reinterpret_cast<const uint32_t*>(words.data())[i];
                ASSERT_EQ(word, next_variate_word(by_hand, width)) << i;
            }
            EXPECT_TRUE(same_state(*object, *by_hand));
            const uint64_t draws = kCount * (width == WordWidth::k64 ? 3 : 2);
            ASSERT_EQ(rng_advance(advanced, draws, 0), 0u);
            EXPECT_TRUE(same_state(*object, *advanced));
        }
    }
}

TEST_F(VariateWordsTest, RanunisWordsSetEveryBitAboutHalfTheTime) {
    // Each bit of 4000 words is set 2000 times on average, with a standard deviation of
    // about 32: the bounds are more than six of them away. A draw's empty top bit would
    // leave bits 31 and 63 (or 31) never set.
    constexpr uint64_t kCount = 4000;
    RngObject* object = object_with("RANUNI", 77, 0);
    std::vector<uint64_t> wide(kCount);
    std::vector<uint32_t> narrow(kCount);
    variates::draw_words(object, WordWidth::k64, wide.data(), kCount, rng_fill_counted);
    variates::draw_words(object, WordWidth::k32, narrow.data(), kCount, rng_fill_counted);
    for (int bit = 0; bit < 64; ++bit) {
        const auto set =
            std::count_if(wide.begin(), wide.end(), [bit](uint64_t w) { return (w >> bit) & 1; });
        EXPECT_GT(set, 1800) << "64-bit words, bit " << bit;
        EXPECT_LT(set, 2200) << "64-bit words, bit " << bit;
    }
    for (int bit = 0; bit < 32; ++bit) {
        const auto set = std::count_if(narrow.begin(), narrow.end(),
                                       [bit](uint32_t w) { return (w >> bit) & 1; });
        EXPECT_GT(set, 1800) << "32-bit words, bit " << bit;
        EXPECT_LT(set, 2200) << "32-bit words, bit " << bit;
    }
}

TEST_F(VariateWordsTest, RanunisVariatesCoverTheirWholeRanges) {
    constexpr uint64_t kCount = 2000;
    RngObject* object = object_with("RANUNI", 77, 0);
    std::vector<double> uniforms(kCount);
    ASSERT_EQ(variates::fill_uniform(object, 0.0, 1.0, uniforms.data(), kCount, 1), 0u);
    EXPECT_GT(*std::max_element(uniforms.begin(), uniforms.end()), 0.99);
    EXPECT_LT(*std::min_element(uniforms.begin(), uniforms.end()), 0.01);
    std::vector<float> floats(kCount);
    ASSERT_EQ(variates::fill_uniform_f32(object, 0.0F, 1.0F, floats.data(), kCount, 1), 0u);
    EXPECT_GT(*std::max_element(floats.begin(), floats.end()), 0.99F);
    std::vector<int32_t> digits(kCount);
    ASSERT_EQ(variates::fill_integers<int32_t>(object, 0, 9, digits.data(), kCount, 1), 0u);
    EXPECT_EQ(std::set<int32_t>(digits.begin(), digits.end()).size(), 10u);
    std::vector<uint64_t> halves(kCount);
    ASSERT_EQ(variates::fill_integers<uint64_t>(object, 0, UINT64_MAX, halves.data(), kCount, 1),
              0u);
    EXPECT_GT(std::count_if(halves.begin(), halves.end(), [](uint64_t v) { return v >> 63; }), 800);
}

}  // namespace
