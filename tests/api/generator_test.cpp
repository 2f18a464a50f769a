// qelrng::Generator: a standard random bit generator that drives <random> and the
// algorithms, fills spans, draws every uniform variant by name, saves and restores, and
// throws for every refusal.
#include <gtest/gtest.h>
#include <qelrng/qelrng.hpp>

#include <algorithm>
#include <concepts>
#include <numeric>
#include <random>
#include <vector>

namespace {

static_assert(std::uniform_random_bit_generator<qelrng::Generator>);
static_assert(std::copy_constructible<qelrng::Generator>);
static_assert(std::move_constructible<qelrng::Generator>);

TEST(Generator, IsTheSameWordSourceAsTheCApi) {
    qelrng::Generator g("MT64", 5489);
    std::mt19937_64 reference;
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(g(), reference());
    EXPECT_EQ(g.method(), "MT64");
    EXPECT_EQ(g.seed_used(), 5489u);
}

TEST(Generator, DrivesDistributionsAndShuffleReproducibly) {
    auto draws = [](qelrng::Generator g) {
        std::uniform_int_distribution<int> dice(1, 6);
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        std::normal_distribution<double> normal(0.0, 1.0);
        std::vector<double> out;
        for (int i = 0; i < 200; ++i) {
            out.push_back(dice(g));
            out.push_back(unit(g));
            out.push_back(normal(g));
        }
        std::vector<int> deck(52);
        std::iota(deck.begin(), deck.end(), 0);
        std::shuffle(deck.begin(), deck.end(), g);
        out.insert(out.end(), deck.begin(), deck.end());
        return out;
    };
    const std::vector<double> a = draws(qelrng::Generator("PCG64I", 42));
    EXPECT_EQ(a, draws(qelrng::Generator("PCG64I", 42)));
    EXPECT_NE(a, draws(qelrng::Generator("PCG64I", 43)));
    for (size_t i = 0; i < 600; i += 3) {
        EXPECT_TRUE(a[i] >= 1 && a[i] <= 6);
        EXPECT_TRUE(a[i + 1] >= 0.0 && a[i + 1] < 1.0);
    }
}

TEST(Generator, FillsSpansAndDrawsUniformsByName) {
    qelrng::Generator bulk("FRY4X64", 9, 2, 3), single("FRY4X64", 9, 2, 3);
    std::vector<uint64_t> words(500);
    bulk.fill(std::span<uint64_t>(words));
    for (const uint64_t w : words) ASSERT_EQ(w, single());
    std::vector<uint32_t> halves(7);
    bulk.fill(std::span<uint32_t>(halves));
    for (const uint32_t w : halves) ASSERT_EQ(w, single.next_u32());
    std::vector<double> values(300);
    bulk.fill(std::span<double>(values), "uniform64_open_closed");
    for (const double v : values) {
        ASSERT_EQ(v, single.uniform("uniform64_open_closed"));
        ASSERT_TRUE(v > 0.0 && v <= 1.0);
    }
    bulk.fill(std::span<double>(values));
    for (const double v : values) ASSERT_EQ(v, single.uniform());
    EXPECT_EQ(bulk.uniform(QELRNG_SLOT_UNIFORM53_CLOSED_EVEN),
              single.uniform("uniform53_closed_even"));
}

TEST(Generator, SavesRestoresAndReseeds) {
    qelrng::Generator g("XOR1024", 4), other("XOR1024", 8);
    g();
    const std::vector<std::byte> state = g.save();
    std::vector<uint64_t> next(100);
    for (uint64_t& w : next) w = g();
    other.restore(state);
    for (const uint64_t w : next) ASSERT_EQ(other(), w);
    g.reseed(4);
    qelrng::Generator fresh("XOR1024", 4);
    for (int i = 0; i < 50; ++i) ASSERT_EQ(g(), fresh());

    qelrng::Generator moved(std::move(fresh));
    EXPECT_EQ(moved.method(), "XOR1024");
}

TEST(Generator, AdvancesJumpsAndFillsInParallel) {
    qelrng::Generator g("PCG64I", 6), drawn("PCG64I", 6), placed("PCG64I", 6);
    g.advance(12345);
    for (int i = 0; i < 12345; ++i) drawn();
    EXPECT_EQ(g(), drawn());
    g.jump(2);
    placed.substream(2);
    qelrng::Generator fresh("PCG64I", 6);
    fresh.jump(2);
    EXPECT_EQ(placed(), fresh());
    std::vector<uint64_t> one(50000), many(50000);
    qelrng::Generator serial("MT64", 8), parallel("MT64", 8);
    serial.fill(std::span<uint64_t>(one));
    parallel.fill_parallel(std::span<uint64_t>(many), 3);
    EXPECT_EQ(one, many);
    EXPECT_THROW(qelrng::Generator("MH3", 1).advance(1), qelrng::Error);
}

TEST(Generator, ThrowsForEveryRefusal) {
    auto status_of = [](auto&& action) -> qelrng_status {
        try {
            action();
        } catch (const qelrng::Error& e) {
            EXPECT_STRNE(e.what(), "");
            return e.status();
        }
        return QELRNG_OK;
    };
    qelrng::Generator mt("MT64", 1), twin("MT64", 1);
    const std::vector<std::byte> pcg_state = qelrng::Generator("PCG64I", 1).save();
    std::vector<double> values(4);
    EXPECT_EQ(status_of([] { qelrng::Generator("NOT_A_METHOD", 1); }), QELRNG_ERROR_UNKNOWN_METHOD);
    EXPECT_EQ(status_of([] { qelrng::Generator("XOR64", 1, 5); }), QELRNG_ERROR_KEY_NOT_TAKEN);
    EXPECT_EQ(status_of([&] { mt.restore(pcg_state); }), QELRNG_ERROR_OTHER_METHOD);
    EXPECT_EQ(status_of([&] { mt.restore(std::span(pcg_state).first(40)); }),
              QELRNG_ERROR_SNAPSHOT_TRUNCATED);
    EXPECT_EQ(status_of([] { qelrng::Generator("PCG64I", 1).substream(uint64_t{1} << 16); }),
              QELRNG_ERROR_BEYOND_PERIOD);
    EXPECT_EQ(status_of([] { qelrng::Generator("PCG32I", 1).advance(uint64_t{1} << 32); }),
              QELRNG_ERROR_BEYOND_PERIOD);
    EXPECT_EQ(status_of([&] { mt.uniform("uniform54_open"); }), QELRNG_ERROR_UNKNOWN_SLOT);
    EXPECT_EQ(status_of([&] { mt.uniform("next_u64"); }), QELRNG_ERROR_UNKNOWN_SLOT);
    EXPECT_EQ(status_of([&] { mt.fill(std::span<double>(values), "no_slot"); }),
              QELRNG_ERROR_UNKNOWN_SLOT);
    EXPECT_EQ(status_of([&] { mt.reseed(1, 0, uint64_t{1} << 63); }), QELRNG_OK);
    EXPECT_EQ(status_of([&] { qelrng::Generator("MT1998", 1).reseed(uint64_t{1} << 40); }),
              QELRNG_ERROR_SEED_RANGE);
    mt.reseed(1);
    for (int i = 0; i < 20; ++i) ASSERT_EQ(mt(), twin());
}

}  // namespace
