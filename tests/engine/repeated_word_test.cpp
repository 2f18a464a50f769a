// rng_repeats_one_word: true for the fixed points that draw one word for ever, false for a
// state that only starts with a run of one word, and the object left as it was.
#include "engine/repeated_word.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/generator_objects.h"
#include "tests/support/host_fixture.h"

namespace {

using RepeatedWordTest = EngineHostTest;

TEST_F(RepeatedWordTest, OnlyAFixedPointRepeatsOneWord) {
    const std::vector<uint8_t> one_byte = {0x01};
    struct Case {
        const char* method;
        std::function<void(RngObject&)> set_up;
        bool repeats;
    };
    const Case cases[] = {
        {"MT64", [](RngObject&) {}, false},
        {"RANUNI", [](RngObject& o) { std::memset(o.state[0], 0, 4); }, true},
        // 2^31 - 1 and 2 (2^31 - 1) reduce to 0 at the first step.
        {"RANUNI", [](RngObject& o) { o.method->seed_u32(o.state[0], 0x7FFFFFFF); }, true},
        {"RANUNI", [](RngObject& o) { o.method->seed_u32(o.state[0], 0xFFFFFFFE); }, true},
        {"RANUNI", [](RngObject& o) { o.method->seed_u32(o.state[0], 0xFFFFFFFF); }, false},
        // SUBKEY's key word 0: the value never moves.
        {"SUBKEY64", [](RngObject& o) { std::memset(o.state[0], 0, 16); }, true},
        {"SUBKEY32", [](RngObject& o) { o.method->key_u32(o.state[0], 2); }, false},
        {"MT32", [](RngObject& o) { std::memset(o.state[0], 0, 2496); }, true},
        {"XOR4096", [](RngObject& o) { std::memset(o.state[0], 0, 512); }, true},
        // Copies of one byte: MT64 draws one word 156 times, then others.
        {"MT64",
         [&one_byte](RngObject& o) { o.method->seed_bytes(o.state[0], one_byte.data(), 1, 2); },
         false},
        {"MT32",
         [&one_byte](RngObject& o) { o.method->seed_bytes(o.state[0], one_byte.data(), 1, 2); },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        RngObject* object = object_with(c.method, 20260101, 5);
        c.set_up(*object);
        std::vector<uint8_t> before(object->state_area, object->state_area + kRngStateAreaBytes);
        EXPECT_EQ(rng_repeats_one_word(object), c.repeats);
        EXPECT_EQ(std::memcmp(before.data(), object->state_area, before.size()), 0);
    }
    RngObject* hardware = object_with("RDRAND", 0, 0);
    EXPECT_FALSE(rng_repeats_one_word(hardware));
}

}  // namespace
