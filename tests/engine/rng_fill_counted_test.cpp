// rng_fill_counted: the words as the advance counts them. On every method but the 32-bit
// Twisters they are rng_fill's words; on those, a zero word the draws pass over is kept, and
// a fill of n words leaves the object where an advance by n does.
//
// The zero word is put into the current block after a first draw, which makes the block.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/rng_advance.h"
#include "engine/rng_fill.h"
#include "methods/mt/mt32.h"
#include "settings/message_ids.h"
#include "tests/support/generator_objects.h"
#include "tests/support/host_fixture.h"

namespace {

bool same_state(const RngObject& a, const RngObject& b) {
    return std::memcmp(a.state_area, b.state_area, sizeof a.state_area) == 0;
}

// A Twister whose 11th word from here is a raw zero word.
RngObject* with_zero_word(const char* method) {
    RngObject* object = object_with(method, 5, 0);
    object->method->next_u32(object->state[0]);
    auto& state = *static_cast<Mt32::State*>(object->state[0]);
    state.words[state.index + 10] = 0;
    return object;
}

using RngFillCountedTest = EngineHostTest;

TEST_F(RngFillCountedTest, EveryMethodWithoutSkippedWordsGivesItsDraws) {
    for (const std::string& method : every_method_name()) {
        if (method == "RDRAND") continue;
        for (const uint32_t slot : {uint32_t{kRngSlotNextU32}, uint32_t{kRngSlotNextU64}}) {
            SCOPED_TRACE(method + " slot " + std::to_string(slot));
            RngObject* counted = object_with(method, 11, 3);
            RngObject* drawn = object_with(method, 11, 3);
            std::vector<uint64_t> a(3000), b(3000);
            ASSERT_EQ(rng_fill_counted(counted, slot, a.data(), 3000), 0u);
            ASSERT_EQ(rng_fill(drawn, slot, b.data(), 3000), 0u);
            EXPECT_EQ(a, b);
            EXPECT_TRUE(same_state(*counted, *drawn));
        }
    }
}

TEST_F(RngFillCountedTest, ATwistersZeroWordIsKeptAndTheAdvanceAgrees) {
    for (const char* method : {"MT1998", "MT32", "MTHYBRID"}) {
        SCOPED_TRACE(method);
        RngObject* objects[3];
        for (RngObject*& object : objects) object = with_zero_word(method);
        std::vector<uint32_t> counted(1500), drawn(1500);
        ASSERT_EQ(rng_fill_counted(objects[0], kRngSlotNextU32, counted.data(), 1500), 0u);
        ASSERT_EQ(rng_fill(objects[1], kRngSlotNextU32, drawn.data(), 1500), 0u);
        ASSERT_EQ(rng_advance(objects[2], 1500, 0), 0u);
        EXPECT_TRUE(same_state(*objects[0], *objects[2]));
        // The draws pass over the zero word: from there on they are one word ahead.
        EXPECT_EQ(counted[10], 0u);
        EXPECT_TRUE(std::equal(counted.begin(), counted.begin() + 10, drawn.begin()));
        EXPECT_TRUE(std::equal(counted.begin() + 11, counted.end(), drawn.begin() + 10));
        // 64-bit words pair the counted words, the first in the high half.
        RngObject* paired = with_zero_word(method);
        std::vector<uint64_t> words(750);
        ASSERT_EQ(rng_fill_counted(paired, kRngSlotNextU64, words.data(), 750), 0u);
        for (size_t k = 0; k < words.size(); ++k)
            ASSERT_EQ(words[k], uint64_t{counted[2 * k]} << 32 | counted[2 * k + 1]);
        EXPECT_TRUE(same_state(*paired, *objects[2]));
    }
}

TEST_F(RngFillCountedTest, OtherSlotsAndNoObjectAreRefused) {
    RngObject* object = object_with("MT64", 1, 0);
    double out[2];
    EXPECT_EQ(rng_fill_counted(object, kRngSlotUniformDefault, out, 2), kStatusUnknownSlot);
    EXPECT_EQ(rng_fill_counted(nullptr, kRngSlotNextU64, out, 2), kStatusNoObject);
    EXPECT_EQ(rng_fill_counted(object, kRngSlotNextU64, nullptr, 2), kStatusNoObject);
}

}  // namespace
