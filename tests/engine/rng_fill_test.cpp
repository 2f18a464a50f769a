// rng_fill against the slots it stands for. For every method and every slot the method
// fills, the values and the state afterwards are those of as many calls of the slot, from
// the start of a block and from inside one, for counts around the blocks of the Twisters
// and Threefry and the chunks the fills work in. Then what it refuses, and a record it
// does not know.
#include "engine/rng_fill.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "engine/rng_fill_stores.h"
#include "engine/streaming_stores.h"
#include "methods/mt/mt32.h"
#include "methods/subkey/subkey.h"
#include "settings/message_ids.h"
#include "tests/support/generator_objects.h"
#include "tests/support/host_fixture.h"

namespace {

using SlotMember = std::variant<std::monostate, RngNextU32Fn RngMethod::*,
                                RngNextU64Fn RngMethod::*, RngUniformFn RngMethod::*>;

// Every slot rng_fill draws from: its number and the member of the record it names
// (monostate: the object's own uniform).
struct FillSlot {
    uint32_t number;
    const char* name;
    SlotMember member;
};

const FillSlot kFillSlots[] = {
    {kRngSlotStandard, "standard", std::monostate{}},
    {kRngSlotNextU32, "next_u32", &RngMethod::next_u32},
    {kRngSlotNextU64, "next_u64", &RngMethod::next_u64},
    {kRngSlotUniformDefault, "uniform_default", &RngMethod::uniform_default},
    {kRngSlotUniformNative, "uniform_native", &RngMethod::uniform_native},
    {kRngSlotUniformClosedDefault, "uniform_closed_default", &RngMethod::uniform_closed_default},
    {kRngSlotUniform32OpenReject, "uniform32_open_reject", &RngMethod::uniform32_open_reject},
    {kRngSlotUniform32OpenMid, "uniform32_open_mid", &RngMethod::uniform32_open_mid},
    {kRngSlotUniform32OpenClosed, "uniform32_open_closed", &RngMethod::uniform32_open_closed},
    {kRngSlotUniform32ClosedOpen, "uniform32_closed_open", &RngMethod::uniform32_closed_open},
    {kRngSlotUniform32ClosedEven, "uniform32_closed_even", &RngMethod::uniform32_closed_even},
    {kRngSlotUniform53OpenReject, "uniform53_open_reject", &RngMethod::uniform53_open_reject},
    {kRngSlotUniform53OpenOdd, "uniform53_open_odd", &RngMethod::uniform53_open_odd},
    {kRngSlotUniform53OpenClosed, "uniform53_open_closed", &RngMethod::uniform53_open_closed},
    {kRngSlotUniform53ClosedOpen, "uniform53_closed_open", &RngMethod::uniform53_closed_open},
    {kRngSlotUniform53ClosedEven, "uniform53_closed_even", &RngMethod::uniform53_closed_even},
    {kRngSlotUniform64OpenReject, "uniform64_open_reject", &RngMethod::uniform64_open_reject},
    {kRngSlotUniform64OpenOdd, "uniform64_open_odd", &RngMethod::uniform64_open_odd},
    {kRngSlotUniform64OpenClosed, "uniform64_open_closed", &RngMethod::uniform64_open_closed},
    {kRngSlotUniform64ClosedOpen, "uniform64_closed_open", &RngMethod::uniform64_closed_open},
    {kRngSlotUniform64Closed, "uniform64_closed", &RngMethod::uniform64_closed},
    {kRngSlotUniformFull, "uniform_full", &RngMethod::uniform_full},
};

size_t value_bytes(const FillSlot& slot) {
    return slot.number == kRngSlotNextU32 ? 4 : 8;
}

bool filled(const FillSlot& slot, const RngObject& object) {
    return std::visit(
        [&object](auto member) {
            if constexpr (std::is_same_v<decltype(member), std::monostate>) {
                return object.uniform != nullptr;
            } else {
                return object.method->*member != nullptr;
            }
        },
        slot.member);
}

// `count` calls of the slot, each value as its bit pattern.
std::vector<uint64_t> drawn_by_slot(RngObject& object, const FillSlot& slot, uint64_t count) {
    std::vector<uint64_t> values;
    void* state = object.state[0];
    for (uint64_t i = 0; i < count; ++i) {
        std::visit(
            [&](auto member) {
                if constexpr (std::is_same_v<decltype(member), std::monostate>) {
                    values.push_back(std::bit_cast<uint64_t>(object.uniform(state)));
                } else {
                    const auto value = (object.method->*member)(state);
                    if constexpr (std::is_floating_point_v<decltype(value)>) {
                        values.push_back(std::bit_cast<uint64_t>(value));
                    } else {
                        values.push_back(value);
                    }
                }
            },
            slot.member);
    }
    return values;
}

constexpr uint8_t kUntouched = 0xA5;

// One rng_fill of `count` values, each as its bit pattern, into a buffer that starts
// `offset` bytes past an aligned address; the bytes before and after them are checked to be
// untouched.
// The values one fill writes, through rng_fill or with the stores given.
std::vector<uint64_t> drawn_by_fill(RngObject& object, const FillSlot& slot, uint64_t count,
                                    size_t offset = 0,
                                    std::optional<FillStores> stores = std::nullopt) {
    const size_t bytes = value_bytes(slot);
    std::vector<uint8_t> buffer(offset + (count + 1) * bytes, kUntouched);
    uint8_t* start = buffer.data() + offset;
    EXPECT_EQ(stores ? rng_fill_stored(&object, slot.number, start, count, *stores)
                     : rng_fill(&object, slot.number, start, count),
              0u);
    for (size_t i = 0; i < offset; ++i) EXPECT_EQ(buffer[i], kUntouched);
    for (size_t i = offset + count * bytes; i < buffer.size(); ++i) {
        EXPECT_EQ(buffer[i], kUntouched);
    }
    std::vector<uint64_t> values(count);
    for (uint64_t i = 0; i < count; ++i) {
        if (bytes == 4) {
            uint32_t value;
            std::memcpy(&value, start + i * 4, 4);
            values[i] = value;
        } else {
            std::memcpy(&values[i], start + i * 8, 8);
        }
    }
    return values;
}

bool same_state(const RngObject& a, const RngObject& b) {
    return std::memcmp(a.state_area, b.state_area, sizeof a.state_area) == 0;
}

// Fills one object and calls the slots of a second one, alike, slot after slot and count
// after count; the values and the states must agree throughout.
void expect_fills_match_calls(RngObject& filling, RngObject& calling,
                              std::span<const uint64_t> counts, size_t offset = 0,
                              std::optional<FillStores> stores = std::nullopt) {
    for (const FillSlot& slot : kFillSlots) {
        if (!filled(slot, filling)) continue;
        for (const uint64_t count : counts) {
            SCOPED_TRACE(std::string(slot.name) + " x " + std::to_string(count));
            ASSERT_EQ(drawn_by_fill(filling, slot, count, offset, stores),
                      drawn_by_slot(calling, slot, count));
            ASSERT_TRUE(same_state(filling, calling));
        }
    }
}

using RngFillTest = EngineHostTest;

TEST_F(RngFillTest, EveryFilledSlotOfEveryMethodFillsWhatItsCallsDraw) {
    // Words drawn before: none (the Twisters start with a used-up block), one, and one short
    // of a 64-bit Twister block (inside a block of every block method).
    const uint64_t kWordsBefore[] = {0, 1, 311};
    // Around the blocks (2 and 4 words, 312 and 624), the chunks of the fills (whole blocks
    // of about 10 KiB) and a few thousand.
    const uint64_t kCounts[] = {0, 1, 3, 4, 312, 624, 625, 1249, 2497, 5000};
    for (const std::string& method : every_method_name()) {
        // The hardware's words are new every time; nothing to compare with.
        if (method == "RDRAND") continue;
        for (const uint64_t before : kWordsBefore) {
            SCOPED_TRACE(method + " after " + std::to_string(before) + " words");
            RngObject* filling = object_with(method, 20260101, 0x2545F491);
            RngObject* calling = object_with(method, 20260101, 0x2545F491);
            for (uint64_t i = 0; i < before; ++i) {
                filling->method->next_u32(filling->state[0]);
                calling->method->next_u32(calling->state[0]);
            }
            expect_fills_match_calls(*filling, *calling, kCounts);
        }
    }
}

TEST_F(RngFillTest, BuffersOfAnyAlignmentFillWhatTheCallsDraw) {
    // Around the pieces an unaligned buffer is filled in (8 KiB: 1,024 or 2,048 values) and
    // a Twister block; the sanitizer build stops at any misaligned store.
    const uint64_t kCounts[] = {1, 3, 313, 1023, 1024, 2049, 4200};
    for (const std::string& method : every_method_name()) {
        if (method == "RDRAND") continue;
        for (const size_t offset : {1, 2, 4}) {
            SCOPED_TRACE(method + " at offset " + std::to_string(offset));
            RngObject* filling = object_with(method, 20260101, 0x2545F491);
            RngObject* calling = object_with(method, 20260101, 0x2545F491);
            expect_fills_match_calls(*filling, *calling, kCounts, offset);
        }
    }
}

TEST_F(RngFillTest, StreamedFillsWriteWhatTheCallsDraw) {
    // The stores of a fill larger than the cache, on small buffers: every offset within a
    // streaming store's 16 bytes, ends that no whole store covers, and at one offset a count
    // beyond the 256 KiB pieces of 64-bit values.
    const uint64_t kCounts[] = {1, 3, 1023, 5001};
    const uint64_t kCountsAcrossPieces[] = {32769};
    for (const std::string& method : every_method_name()) {
        if (method == "RDRAND") continue;
        for (const size_t offset : {0, 4, 8, 12}) {
            SCOPED_TRACE(method + " streamed at offset " + std::to_string(offset));
            RngObject* filling = object_with(method, 20260101, 0x2545F491);
            RngObject* calling = object_with(method, 20260101, 0x2545F491);
            expect_fills_match_calls(*filling, *calling, kCounts, offset, FillStores::kStreamed);
            if (offset == 12) {
                expect_fills_match_calls(*filling, *calling, kCountsAcrossPieces, offset,
                                         FillStores::kStreamed);
            }
        }
    }
}

TEST(RngFillStores, FillsLargerThanTheLastLevelCacheAreStreamed) {
    const uint64_t cache = last_level_cache_bytes();
    EXPECT_GE(cache, uint64_t{1} << 20);
    EXPECT_EQ(rng_fill_stores_for(kRngSlotNextU64, cache / 8), FillStores::kCached);
    EXPECT_EQ(rng_fill_stores_for(kRngSlotNextU64, cache / 8 + 1), FillStores::kStreamed);
    EXPECT_EQ(rng_fill_stores_for(kRngSlotNextU32, cache / 4), FillStores::kCached);
    EXPECT_EQ(rng_fill_stores_for(kRngSlotNextU32, cache / 4 + 1), FillStores::kStreamed);
    EXPECT_EQ(rng_fill_stores_for(kRngSlotUniformFull, cache / 8 + 1), FillStores::kStreamed);
}

TEST_F(RngFillTest, AllZeroStatesFillWhatTheirCallsDraw) {
    // Every word is zero: the 32-bit Twisters' draws give up after their bound, the
    // redrawing rules after theirs.
    const uint64_t kCounts[] = {1, 700};
    for (const std::string& method : every_method_name()) {
        RngObject* filling = object_with(method, 5, 0);
        RngObject* calling = object_with(method, 5, 0);
        if ((filling->method->capability_flags & kRngSeedsFromBytes) == 0) continue;
        SCOPED_TRACE(method);
        // Written by hand: byte seeding refuses the states that stay at zero.
        for (RngObject* object : {filling, calling}) {
            std::memset(object->state[0], 0, static_cast<size_t>(object->method->state_size));
        }
        expect_fills_match_calls(*filling, *calling, kCounts);
    }
}

TEST_F(RngFillTest, AZeroWordInA32BitTwisterBlockIsSkippedAsTheDrawsSkipIt) {
    // The next regeneration makes word 0 of the block zero: twist(0, 2, 1) = 1 ^ (2 >> 1).
    RngObject* filling = object_with("MT32", 9, 0);
    RngObject* calling = object_with("MT32", 9, 0);
    for (RngObject* object : {filling, calling}) {
        auto& words = reinterpret_cast<Mt32::State*>(object->state[0])->words;
        words[0] = 0;
        words[1] = 2;
        words[Mt32::kMiddle] = 1;
    }
    const uint64_t kCounts[] = {624, 625, 1249};
    expect_fills_match_calls(*filling, *calling, kCounts);
}

TEST_F(RngFillTest, RefusedWordsInsideAChunkAreRedrawnAsTheCallsRedrawThem) {
    // Weyl sequences with key 1 and 2^64 - 1 pass the 1,025 words the 64-bit open-interval
    // rule refuses one by one, down from 1000 and up from 2^64 - 3000; a fill of a few
    // thousand values meets them inside a chunk and across its end.
    const struct {
        uint64_t value;
        uint64_t key;
    } kWalks[] = {{1000, 1}, {~uint64_t{0} - 3000, ~uint64_t{0}}};
    const uint64_t kCounts[] = {999, 1, 4000};
    for (const auto& walk : kWalks) {
        SCOPED_TRACE("key " + std::to_string(walk.key));
        RngObject* filling = object_with("SUBKEY64", 1, 1);
        RngObject* calling = object_with("SUBKEY64", 1, 1);
        for (RngObject* object : {filling, calling}) {
            auto& state = *static_cast<SubKey64::State*>(object->state[0]);
            state.value = walk.value;
            state.key = walk.key;
        }
        expect_fills_match_calls(*filling, *calling, kCounts);
    }
}

TEST_F(RngFillTest, TheHardwareMethodFillsEverySlotItFills) {
    RngObject* object = object_with("RDRAND", 0, 0);
    if (std::string(object->method->name) != "RDRAND") GTEST_SKIP() << "no RDRAND here";
    for (const FillSlot& slot : kFillSlots) {
        if (!filled(slot, *object)) continue;
        SCOPED_TRACE(slot.name);
        const std::vector<uint64_t> values = drawn_by_fill(*object, slot, 64);
        EXPECT_NE(values, std::vector<uint64_t>(64, values.front()));
    }
}

TEST_F(RngFillTest, RefusesWhatItCannotFillAndWritesNothing) {
    RngObject* xor64 = object_with("XOR64", 7, 0);
    RngObject* mt32 = object_with("MT32", 7, 0);
    RngObject* stateless = object_with("XOR128", 7, 0);
    stateless->state[0] = nullptr;
    const struct {
        const char* what;
        RngObject* object;
        uint32_t slot;
        bool with_buffer;
        uint64_t count;
        uint32_t status;
    } cases[] = {
        {"no object", nullptr, kRngSlotNextU64, true, 4, kStatusNoObject},
        {"no buffer", xor64, kRngSlotNextU64, false, 4, kStatusNoObject},
        {"no state area", stateless, kRngSlotNextU64, true, 4, kStatusNoObject},
        {"describe", xor64, 1, true, 4, kStatusUnknownSlot},
        {"seek_u64", xor64, 14, true, 4, kStatusUnknownSlot},
        {"beyond the record", xor64, 36, true, 4, kStatusUnknownSlot},
        {"no number at all", xor64, 0xFFFFFFFF, true, 4, kStatusUnknownSlot},
        {"a 32-bit rule of a 64-bit method", xor64, kRngSlotUniform32OpenMid, true, 4,
         kStatusEmptySlot},
        {"no uniform of its own", xor64, kRngSlotUniformNative, true, 4, kStatusEmptySlot},
        {"a 53-bit rule of a 32-bit method", mt32, kRngSlotUniform53ClosedOpen, true, 4,
         kStatusEmptySlot},
        {"an empty slot, nothing wanted", mt32, kRngSlotUniformFull, true, 0, kStatusEmptySlot},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> buffer(64, kUntouched);
        RngObject before{};
        if (c.object != nullptr) before = *c.object;
        EXPECT_EQ(rng_fill(c.object, c.slot, c.with_buffer ? buffer.data() : nullptr, c.count),
                  c.status);
        EXPECT_EQ(buffer, std::vector<uint8_t>(64, kUntouched));
        if (c.object != nullptr) {
            EXPECT_TRUE(same_state(*c.object, before));
        }
    }
    // Nothing wanted: no buffer needed, nothing drawn.
    const RngObject before = *xor64;
    EXPECT_EQ(rng_fill(xor64, kRngSlotNextU64, nullptr, 0), 0u);
    EXPECT_TRUE(same_state(*xor64, before));
}

// Stands for a slot function that another module put into the record.
int g_foreign_calls = 0;
double foreign_uniform(void*) {
    return 0.25 * ++g_foreign_calls;
}
uint64_t foreign_word(void*) {
    return 1000 + ++g_foreign_calls;
}

TEST_F(RngFillTest, AFunctionTheEngineDidNotInstallIsCalledForEachValue) {
    RngObject* object = object_with("XOR128", 3, 0);
    object->method->uniform53_closed_open = &foreign_uniform;
    g_foreign_calls = 0;
    double values[3];
    EXPECT_EQ(rng_fill(object, kRngSlotUniform53ClosedOpen, values, 3), 0u);
    EXPECT_EQ(values[0], 0.25);
    EXPECT_EQ(values[2], 0.75);

    // A record whose words are not the engine's: none of the engine's fills is used.
    object->method->next_u64 = &foreign_word;
    uint64_t words[2];
    EXPECT_EQ(rng_fill(object, kRngSlotNextU64, words, 2), 0u);
    EXPECT_EQ(words[0], 1004u);
    EXPECT_EQ(words[1], 1005u);
}

}  // namespace
