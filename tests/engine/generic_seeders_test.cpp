// The seed slots that write a state's first word, and the seed mappings behind them.
#include "engine/generic_seeders.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <limits>

#include "tests/support/host_fixture.h"

namespace {

constexpr double kMissing = std::bit_cast<double>(0xFFFFD10000000000);
constexpr double kNotANumber = std::numeric_limits<double>::quiet_NaN();  // not missing
constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr uint64_t kGuard = 0x5A5A5A5A5A5A5A5A;

// A state of two words; a seeder may write only the first 4 or 8 bytes.
struct TwoWords {
    uint64_t first = kGuard;
    uint64_t second = kGuard;
};

class GenericSeedersTest : public EngineHostTest {
  protected:
    GenericSeedersTest() { set_seed_override(42.0); }
};

TEST_F(GenericSeedersTest, SixtyFourBitSlotsWriteTheFirstWord) {
    struct Case {
        const char* label;
        int32_t (*apply)(void*);
        uint64_t word;
        int32_t result;
    };
    const Case cases[] = {
        {"u32 5", [](void* s) { return generic64_seed_u32(s, 5); }, 5, 1},
        {"u64 5", [](void* s) { return generic64_seed_u64(s, 5); }, 5, 2},
        {"u64 all ones", [](void* s) { return generic64_seed_u64(s, ~uint64_t{0}); }, ~uint64_t{0},
         2},
        {"u32 0", [](void* s) { return generic64_seed_u32(s, 0); }, 42, 1},
        {"u64 0", [](void* s) { return generic64_seed_u64(s, 0); }, 42, 2},
        {"double 7", [](void* s) { return generic64_seed_double(s, 7.0); }, 7, 1},
        {"double 42.5", [](void* s) { return generic64_seed_double(s, 42.5); }, 2955487255461888,
         1},
        {"double 0", [](void* s) { return generic64_seed_double(s, 0.0); }, 42, 1},
        {"double -2", [](void* s) { return generic64_seed_double(s, -2.0); }, 42, 1},
        {"double missing", [](void* s) { return generic64_seed_double(s, kMissing); }, 42, 1},
        {"double NaN", [](void* s) { return generic64_seed_double(s, kNotANumber); }, 42, 1},
        {"double infinite", [](void* s) { return generic64_seed_double(s, kInfinity); }, 42, 1},
    };
    for (const Case& c : cases) {
        TwoWords state;
        EXPECT_EQ(c.apply(&state), c.result) << c.label;
        EXPECT_EQ(state.first, c.word) << c.label;
        EXPECT_EQ(state.second, kGuard) << c.label;
    }
}

TEST_F(GenericSeedersTest, ThirtyTwoBitSlotsWriteTheFirstHalfWord) {
    struct Case {
        const char* label;
        int32_t (*apply)(void*);
        uint32_t word;
        int32_t result;
    };
    const Case cases[] = {
        {"u32 5", [](void* s) { return generic32_seed_u32(s, 5); }, 5, 2},
        {"u64 high 1 low 2", [](void* s) { return generic32_seed_u64(s, 0x100000002); }, 3, 1},
        // Equal halves fold to 0, which is not replaced.
        {"u64 equal halves", [](void* s) { return generic32_seed_u64(s, 0x700000007); }, 0, 1},
        {"u32 0", [](void* s) { return generic32_seed_u32(s, 0); }, 42, 2},
        {"u64 0", [](void* s) { return generic32_seed_u64(s, 0); }, 42, 1},
        {"double 4294967295", [](void* s) { return generic32_seed_double(s, 4294967295.0); },
         0xFFFFFFFF, 1},
        {"double 42.5", [](void* s) { return generic32_seed_double(s, 42.5); }, 1409286144, 1},
        {"double 0", [](void* s) { return generic32_seed_double(s, 0.0); }, 42, 1},
        {"double missing", [](void* s) { return generic32_seed_double(s, kMissing); }, 42, 1},
        // Not the low half of an integer made of them: 0, RANUNI's fixed point.
        {"double NaN", [](void* s) { return generic32_seed_double(s, kNotANumber); }, 42, 1},
        {"double infinite", [](void* s) { return generic32_seed_double(s, kInfinity); }, 42, 1},
    };
    for (const Case& c : cases) {
        TwoWords state;
        EXPECT_EQ(c.apply(&state), c.result) << c.label;
        uint32_t first;
        std::memcpy(&first, &state, sizeof first);
        EXPECT_EQ(first, c.word) << c.label;
        EXPECT_EQ(state.first >> 32, kGuard >> 32) << c.label;
        EXPECT_EQ(state.second, kGuard) << c.label;
    }
}

}  // namespace
