// The variates at the C door: each fill reads one word per value, so it equals a fill of
// the raw words converted, on any thread count, and a slice made with qelrng_skip equals
// the same slice of the whole fill; bad parameters and buffers are refused with the
// door's statuses before anything is drawn.
#include <gtest/gtest.h>
#include <qelrng/qelrng.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

__extension__ typedef unsigned __int128 Wide;

struct Opened {
    explicit Opened(const char* method, uint64_t seed = 7) {
        EXPECT_EQ(qelrng_open(&g, method, seed, 0, 0), QELRNG_OK);
    }
    ~Opened() { qelrng_close(g); }
    Opened(const Opened&) = delete;
    Opened& operator=(const Opened&) = delete;
    qelrng_generator* g = nullptr;
};

std::vector<uint8_t> snapshot(const qelrng_generator* g) {
    std::vector<uint8_t> bytes(qelrng_snapshot_size(g));
    EXPECT_EQ(qelrng_save(g, bytes.data(), bytes.size()), QELRNG_OK);
    return bytes;
}

TEST(VariatesApi, IntegersAndUniformsReadOneWordEach) {
    // [0, 1000) of a 64-bit word w is (w * 1000) >> 64 unless w is refused (a chance of
    // 616 in 2^64); [2, 4) of w is 2 + 2 (w >> 11) 2^-53.
    constexpr size_t kCount = 10000;
    for (const char* method : {"FRY4X64", "MTHYBRID", "PCG32I"}) {
        SCOPED_TRACE(method);
        Opened words(method), ints(method), reals(method), floats(method), words32(method);
        std::vector<uint64_t> raw(kCount);
        ASSERT_EQ(qelrng_fill(words.g, QELRNG_SLOT_NEXT_U64, raw.data(), kCount * 8, kCount),
                  QELRNG_OK);
        std::vector<int32_t> values(kCount);
        ASSERT_EQ(qelrng_integers_i32(ints.g, 0, 999, values.data(), kCount, 4), QELRNG_OK);
        std::vector<double> doubles(kCount);
        ASSERT_EQ(qelrng_uniform_range(reals.g, 2.0, 4.0, doubles.data(), kCount, 0), QELRNG_OK);
        for (size_t i = 0; i < kCount; ++i) {
            ASSERT_EQ(values[i], static_cast<int32_t>((static_cast<Wide>(raw[i]) * 1000) >> 64));
            ASSERT_EQ(doubles[i], 2.0 + 2.0 * (static_cast<double>(raw[i] >> 11) * 0x1p-53));
        }
        EXPECT_EQ(snapshot(ints.g), snapshot(words.g));
        EXPECT_EQ(snapshot(reals.g), snapshot(words.g));

        std::vector<uint32_t> raw32(kCount);
        ASSERT_EQ(qelrng_fill(words32.g, QELRNG_SLOT_NEXT_U32, raw32.data(), kCount * 4, kCount),
                  QELRNG_OK);
        std::vector<float> singles(kCount);
        ASSERT_EQ(qelrng_uniform_f32(floats.g, -1.0F, 1.0F, singles.data(), kCount, 3), QELRNG_OK);
        for (size_t i = 0; i < kCount; ++i)
            ASSERT_EQ(singles[i], -1.0F + 2.0F * (static_cast<float>(raw32[i] >> 8) * 0x1p-24F));
        EXPECT_EQ(snapshot(floats.g), snapshot(words32.g));
    }
}

TEST(VariatesApi, NormalAndExponentialAreTheStandardOnesMovedAndScaled) {
    constexpr size_t kCount = 5000;
    Opened a("XOR1024"), b("XOR1024"), c("XOR1024"), d("XOR1024");
    std::vector<double> z(kCount), moved(kCount), e(kCount), scaled(kCount);
    ASSERT_EQ(qelrng_normal(a.g, 0.0, 1.0, z.data(), kCount, 2), QELRNG_OK);
    ASSERT_EQ(qelrng_normal(b.g, 10.0, 0.5, moved.data(), kCount, 1), QELRNG_OK);
    for (size_t i = 0; i < kCount; ++i) ASSERT_EQ(moved[i], 10.0 + 0.5 * z[i]);
    Opened fa("XOR1024"), fb("XOR1024");
    std::vector<float> fz(kCount), fmoved(kCount);
    ASSERT_EQ(qelrng_normal_f32(fa.g, 0.0F, 1.0F, fz.data(), kCount, 1), QELRNG_OK);
    ASSERT_EQ(qelrng_normal_f32(fb.g, -2.0F, 4.0F, fmoved.data(), kCount, 3), QELRNG_OK);
    for (size_t i = 0; i < kCount; ++i) ASSERT_EQ(fmoved[i], -2.0F + 4.0F * fz[i]);
    ASSERT_EQ(qelrng_exponential(c.g, 1.0, e.data(), kCount, 1), QELRNG_OK);
    ASSERT_EQ(qelrng_exponential(d.g, 3.0, scaled.data(), kCount, 0), QELRNG_OK);
    for (size_t i = 0; i < kCount; ++i) {
        ASSERT_GE(e[i], 0.0);
        ASSERT_EQ(scaled[i], 3.0 * e[i]);
    }
    // A value per word: the generators end where as many 64-bit (32-bit) words leave them.
    Opened words("XOR1024");
    std::vector<uint64_t> raw(kCount);
    ASSERT_EQ(qelrng_fill(words.g, QELRNG_SLOT_NEXT_U64, raw.data(), kCount * 8, kCount),
              QELRNG_OK);
    EXPECT_EQ(snapshot(a.g), snapshot(words.g));
    EXPECT_EQ(snapshot(d.g), snapshot(words.g));
}

TEST(VariatesApi, EveryWidthOfIntegersCoversItsRange) {
    Opened o("XOR64");
    std::vector<int64_t> i64(4096);
    ASSERT_EQ(qelrng_integers_i64(o.g, INT64_MIN, INT64_MAX, i64.data(), i64.size(), 1), QELRNG_OK);
    bool negative = false, positive = false;
    for (const int64_t v : i64) (v < 0 ? negative : positive) = true;
    EXPECT_TRUE(negative && positive);
    std::vector<uint32_t> u32(4096);
    ASSERT_EQ(qelrng_integers_u32(o.g, 5, 5, u32.data(), u32.size(), 1), QELRNG_OK);
    for (const uint32_t v : u32) ASSERT_EQ(v, 5u);
    std::vector<uint64_t> u64(4096);
    ASSERT_EQ(qelrng_integers_u64(o.g, UINT64_MAX - 2, UINT64_MAX, u64.data(), u64.size(), 1),
              QELRNG_OK);
    for (const uint64_t v : u64) ASSERT_GE(v, UINT64_MAX - 2);
    std::vector<int32_t> i32(4096);
    ASSERT_EQ(qelrng_integers_i32(o.g, -3, 3, i32.data(), i32.size(), 1), QELRNG_OK);
    int seen[7] = {};
    for (const int32_t v : i32) {
        ASSERT_GE(v, -3);
        ASSERT_LE(v, 3);
        seen[v + 3]++;
    }
    for (const int count : seen) EXPECT_GT(count, 400);
}

TEST(VariatesApi, ASliceWithSkipIsTheSliceOfTheWholeFill) {
    Opened whole("FRY2X64"), part("FRY2X64");
    std::vector<double> all(1000);
    ASSERT_EQ(qelrng_uniform_range(whole.g, 0.0, 1.0, all.data(), all.size(), 1), QELRNG_OK);
    std::vector<double> slice(300);
    ASSERT_EQ(qelrng_skip(part.g, 400, 64), QELRNG_OK);
    ASSERT_EQ(qelrng_uniform_range(part.g, 0.0, 1.0, slice.data(), slice.size(), 1), QELRNG_OK);
    ASSERT_EQ(qelrng_skip(part.g, 300, 64), QELRNG_OK);
    EXPECT_EQ(std::memcmp(slice.data(), all.data() + 400, 300 * sizeof(double)), 0);
    EXPECT_EQ(snapshot(part.g), snapshot(whole.g));
}

TEST(VariatesApi, ShuffleMovesItemsAsThePermutationSays) {
    Opened a("FRY4X64"), b("FRY4X64");
    std::vector<uint64_t> order(1000);
    ASSERT_EQ(qelrng_permutation(a.g, order.data(), order.size()), QELRNG_OK);
    struct Item {
        char text[32];  // room for "item " and any size_t
    };
    std::vector<Item> items(1000), original;
    for (size_t k = 0; k < items.size(); ++k)
        std::snprintf(items[k].text, sizeof items[k].text, "item %zu", k);
    original = items;
    ASSERT_EQ(qelrng_shuffle(b.g, items.data(), items.size(), sizeof(Item)), QELRNG_OK);
    for (size_t k = 0; k < items.size(); ++k) ASSERT_STREQ(items[k].text, original[order[k]].text);
    EXPECT_EQ(snapshot(a.g), snapshot(b.g));
    EXPECT_EQ(qelrng_shuffle(nullptr, items.data(), 2, 1), QELRNG_ERROR_NO_GENERATOR);
    EXPECT_EQ(qelrng_shuffle(a.g, nullptr, 2, 1), QELRNG_ERROR_NULL_ARGUMENT);
    EXPECT_EQ(qelrng_shuffle(a.g, items.data(), 2, 0), QELRNG_ERROR_BAD_PARAMETER);
    EXPECT_EQ(qelrng_shuffle(a.g, items.data(), SIZE_MAX / 8, 16), QELRNG_ERROR_SIZE_OVERFLOW);
    EXPECT_EQ(qelrng_permutation(a.g, nullptr, 3), QELRNG_ERROR_NULL_ARGUMENT);
    EXPECT_EQ(snapshot(a.g), snapshot(b.g));
}

TEST(VariatesApi, RefusalsWriteAndDrawNothing) {
    Opened o("MT64");
    const std::vector<uint8_t> before = snapshot(o.g);
    double d[4] = {9, 9, 9, 9};
    float f[4] = {9, 9, 9, 9};
    int32_t i[4] = {9, 9, 9, 9};
    struct Case {
        const char* name;
        qelrng_status expected;
        qelrng_status got;
    };
    const Case cases[] = {
        {"no generator", QELRNG_ERROR_NO_GENERATOR,
         qelrng_uniform_range(nullptr, 0.0, 1.0, d, 4, 1)},
        {"null buffer", QELRNG_ERROR_NULL_ARGUMENT,
         qelrng_uniform_range(o.g, 0.0, 1.0, nullptr, 4, 1)},
        {"a > b", QELRNG_ERROR_BAD_PARAMETER, qelrng_uniform_range(o.g, 1.0, 0.0, d, 4, 1)},
        {"NaN a", QELRNG_ERROR_BAD_PARAMETER, qelrng_uniform_range(o.g, NAN, 1.0, d, 4, 1)},
        {"infinite b", QELRNG_ERROR_BAD_PARAMETER,
         qelrng_uniform_f32(o.g, 0.0F, INFINITY, f, 4, 1)},
        {"sd < 0", QELRNG_ERROR_BAD_PARAMETER, qelrng_normal(o.g, 0.0, -1.0, d, 4, 1)},
        {"NaN scale", QELRNG_ERROR_BAD_PARAMETER, qelrng_exponential(o.g, NAN, d, 4, 1)},
        {"infinite float mean", QELRNG_ERROR_BAD_PARAMETER,
         qelrng_normal_f32(o.g, INFINITY, 1.0F, f, 4, 1)},
        {"null normal buffer", QELRNG_ERROR_NULL_ARGUMENT,
         qelrng_normal(o.g, 0.0, 1.0, nullptr, 1, 1)},
        {"lo > hi", QELRNG_ERROR_BAD_PARAMETER, qelrng_integers_i32(o.g, 1, -1, i, 4, 1)},
        {"size overflow", QELRNG_ERROR_SIZE_OVERFLOW,
         qelrng_integers_i32(o.g, 0, 1, i, SIZE_MAX / 2, 1)},
        {"skip of 16-bit values", QELRNG_ERROR_BAD_PARAMETER, qelrng_skip(o.g, 1, 16)},
        {"skip without a generator", QELRNG_ERROR_NO_GENERATOR, qelrng_skip(nullptr, 1, 64)},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.expected) << c.name;
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(d[k], 9.0);
        EXPECT_EQ(f[k], 9.0F);
        EXPECT_EQ(i[k], 9);
    }
    EXPECT_EQ(snapshot(o.g), before);
    Opened fixed("XOR128");
    EXPECT_EQ(qelrng_skip(fixed.g, 1, 32), QELRNG_ERROR_CANNOT_ADVANCE);
}

TEST(VariatesApi, ARefusalNamesTheCallAndTheParametersGiven) {
    Opened o("MT64");
    double d[2];
    int64_t i[2];
    ASSERT_EQ(qelrng_normal(o.g, 0.5, -1.0, d, 2, 1), QELRNG_ERROR_BAD_PARAMETER);
    const std::string normal = qelrng_last_error(o.g);
    EXPECT_NE(normal.find("qelrng_normal"), std::string::npos) << normal;
    EXPECT_NE(normal.find("mean 0.5, sd -1"), std::string::npos) << normal;
    ASSERT_EQ(qelrng_integers_i64(o.g, 3, -3, i, 2, 1), QELRNG_ERROR_BAD_PARAMETER);
    const std::string integers = qelrng_last_error(o.g);
    EXPECT_NE(integers.find("lo 3, hi -3"), std::string::npos) << integers;
}

}  // namespace
