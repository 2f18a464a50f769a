// Automatic seeds (override, hardware, clock) and the mapping of double seeds.
#include "engine/seed_sources.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <string>

#include "settings/message_ids.h"
#include "tests/support/host_fixture.h"

namespace {

constexpr uint64_t kAllOnes = ~uint64_t{0};
constexpr uint64_t kTwo53 = uint64_t{1} << 53;

using SeedSourcesTest = EngineHostTest;

TEST_F(SeedSourcesTest, SeedFromDoubleKeepsWholeSeedsAndMapsTheRest) {
    struct Case {
        double x;
        uint64_t largest;
        double expected;
    };
    const Case cases[] = {
        {42.0, 100, 42.0},
        // m = 0.6640625: floor(0.328125 * 98 + 1).
        {42.5, 100, 33.0},
        {100.0, 99, 55.0},  // whole but above the largest
        {42.5, kAllOnes, 2955487255461888.0},
        {0x1p64, kAllOnes, 1.0},  // not below 2^64, so mapped: m = 0.5
        {0.0, 100, 0.0},
        {-3.0, 100, 0.0},
        {std::bit_cast<double>(0xFFFFD10000000000), 100, 0.0},
        // No number to seed with: the automatic seed, as for a missing value.
        {std::numeric_limits<double>::quiet_NaN(), 100, 0.0},
        {std::numeric_limits<double>::quiet_NaN(), kAllOnes, 0.0},
        {std::numeric_limits<double>::infinity(), kAllOnes, 0.0},
        {-std::numeric_limits<double>::infinity(), 100, 0.0},
        // The sum is rounded to double before the floor: one above the exact floor
        // 4503599627370497 (m = 0.75 + 2^-53, c = 2^53).
        {13510798882111490.0, kTwo53, 4503599627370498.0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(seed_from_double(c.x, c.largest), c.expected) << c.x << " " << c.largest;
    EXPECT_EQ(host.log().message_count(kMsgMappedSeedOutOfRange), 0u);
}

TEST_F(SeedSourcesTest, SeedFromDoubleReportsAResultOutsideTheRange) {
    for (const uint64_t largest : {uint64_t{0}, uint64_t{1}}) {
        host.log().clear();
        const double v = seed_from_double(5.5, largest);
        EXPECT_GT(v, static_cast<double>(largest));
        ASSERT_EQ(host.log().message_count(kMsgMappedSeedOutOfRange), 1u);
        const stand_in::LogEntry message = host.log().messages().front();
        EXPECT_EQ(message.level, 4);
        ASSERT_EQ(message.args.size(), 3u);
        EXPECT_EQ(std::get<double>(message.args[0]), 5.5);
        EXPECT_EQ(std::get<uint64_t>(message.args[1]), largest);
        EXPECT_EQ(std::get<double>(message.args[2]), v);
    }
}

TEST_F(SeedSourcesTest, TheOverrideIsReturnedWithoutTouchingTheClock) {
    struct Case {
        double override_seed;
        uint64_t seed64;
        uint32_t seed32;
    };
    const Case cases[] = {
        {42.0, 42, 42},
        {-1.0, kAllOnes, 0xFFFFFFFF},
        {0x1p32 + 5, 0x100000005, 5},
    };
    for (const Case& c : cases) {
        set_seed_override(c.override_seed);
        EXPECT_EQ(clock_seed64(), c.seed64) << c.override_seed;
        EXPECT_EQ(clock_seed32(), c.seed32) << c.override_seed;
    }
    EXPECT_EQ(host.clock_reads(), 0u);
}

// With the hardware hidden and a clock that never moves, the 32-bit seed is the clock
// value modulo 2^32 in 31 bits: 0 becomes 1 first, and 0x7FFFFFFF becomes 1 at the end.
TEST_F(SeedSourcesTest, ClockSeed32FromAStoppedClock) {
    host.set_rdrand_hidden(true);
    struct Case {
        double clock;
        uint32_t expected;
    };
    const Case cases[] = {
        {12345.75, 12345}, {3 * 0x1p32, 1}, {0x1p32 + 0x7FFFFFFF, 1},
        {0x80000000, 0},   {0x80000007, 7},
    };
    for (const Case& c : cases) {
        host.set_fixed_clock(c.clock);
        EXPECT_EQ(clock_seed32(), c.expected) << c.clock;
    }
}

// The low 32 bits of an override of 2^32 are 0, so the 32-bit seed ignores it.
TEST_F(SeedSourcesTest, ClockSeed32IgnoresAnOverrideWithZeroLowBits) {
    host.set_rdrand_hidden(true);
    host.set_fixed_clock(77.0);
    set_seed_override(0x1p32);
    EXPECT_EQ(clock_seed32(), 77u);
}

TEST_F(SeedSourcesTest, AutomaticSeedsKeepTheirDocumentedWidth) {
    for (const bool hidden : {false, true}) {
        host.set_rdrand_hidden(hidden);
        EXPECT_LT(clock_seed64(), kTwo53) << "hardware hidden: " << hidden;
        EXPECT_LT(clock_seed32(), 0x7FFFFFFFu) << "hardware hidden: " << hidden;
    }
}

TEST_F(SeedSourcesTest, HardwareIsAvailableOnlyWhenTheProcessorRecordSaysSo) {
    host.set_processor_record_present(false);
    EXPECT_FALSE(hw_available());
    host.set_processor_record_present(true);
    host.set_rdrand_hidden(true);
    EXPECT_FALSE(hw_available());
}

TEST_F(SeedSourcesTest, HardwareDrawsAreRandomWords) {
    if (!hw_available()) GTEST_SKIP() << "this processor has no RDRAND";
    // Two equal 64-bit hardware words in a row happen once in 2^64 runs.
    const uint64_t a = hw_draw64();
    EXPECT_NE(a, hw_draw64());
    const uint64_t b = (uint64_t{hw_draw32()} << 32) | hw_draw32();
    EXPECT_NE(b, a);
}

TEST(ClockRead, IsZeroWithoutAHost) {
    EXPECT_EQ(clock_read(), 0.0);
    EXPECT_FALSE(hw_available());
}

}  // namespace
