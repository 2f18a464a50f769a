// The missing value, the conversion of any double to a 64-bit word and power-of-two
// scaling on the exponent field.
#include "engine/double_words.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr uint64_t kIndefinite = uint64_t{1} << 63;

TEST(MissingValue, IsAnyDoubleWithTheTop16BitsSet) {
    EXPECT_TRUE(is_missing_value(std::bit_cast<double>(0xFFFFD10000000000)));
    EXPECT_TRUE(is_missing_value(std::bit_cast<double>(0xFFFF000000000001)));
    EXPECT_FALSE(is_missing_value(kNaN));
    EXPECT_FALSE(is_missing_value(-kInf));
    EXPECT_FALSE(is_missing_value(0.0));
}

TEST(DoubleToU64, TruncatesAndGivesEveryDoubleAResult) {
    struct Case {
        double x;
        uint64_t expected;
    };
    const Case cases[] = {
        {3.9, 3},
        {-3.9, ~uint64_t{2}},  // -3 in two's complement
        {-1.0, ~uint64_t{0}},
        {0x1p63, kIndefinite},
        {0x1p63 + 0x1p12, kIndefinite | 0x1000},
        {0x1.fffffffffffffp63, 0xFFFFFFFFFFFFF800},
        {0x1p64, kIndefinite},
        {-0x1p64, kIndefinite},
        {kInf, kIndefinite},
        {kNaN, kIndefinite},
    };
    for (const Case& c : cases) EXPECT_EQ(double_to_u64(c.x), c.expected) << c.x;
}

TEST(ScalePow2, ReplacesTheExponentField) {
    struct Case {
        double x;
        int32_t n;
        double expected;
    };
    const Case cases[] = {
        {1.0, 64, 0x1p64},
        {1.5, -3, 0.1875},
        {0.0, 5, 0.0},
        {0.0, 5000, 0.0},
        {1.0, -1100, 0.0},
        {1.0, 1100, kInf},
        {1.0, 1023, 0x1p1023},
        {1.0, 1024, kInf},
        // A result exponent field of 0 is read as a subnormal without its implicit bit.
        {1.5, -1023, std::bit_cast<double>(uint64_t{1} << 51)},
        {1.0, std::numeric_limits<int32_t>::min(), 0.0},
        {1.0, std::numeric_limits<int32_t>::max(), kInf},
    };
    for (const Case& c : cases) EXPECT_EQ(scale_pow2(c.x, c.n), c.expected) << c.x << " " << c.n;
}

}  // namespace
