// Seeding a small state from byte strings: every result and exactly which bytes change.
#include "engine/byte_seeding.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "engine/murmur3.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr size_t kStateBytes = 24;  // three 64-bit words
constexpr uint8_t kOld = 0xEE;      // what the state held before
constexpr uint8_t kGuard = 0xA5;    // bytes after the state, never to be written

struct Area {
    std::array<uint8_t, kStateBytes> state;
    std::array<uint8_t, 8> guard;
};

uint64_t word(const Bytes& bytes, size_t j) {
    uint64_t w;
    std::memcpy(&w, bytes.data() + 8 * j, sizeof w);
    return w;
}

// A 24-byte state whose first k words hold `first` and whose later words are the fmix64
// chain word[k + j] = fmix64(word[j]).
Bytes spread(Bytes first, size_t k) {
    first.resize(kStateBytes);
    for (size_t j = 0; j + k < 3; ++j) {
        const uint64_t w = fmix64(word(first, j));
        std::memcpy(first.data() + 8 * (k + j), &w, sizeof w);
    }
    return first;
}

Bytes counting(size_t n) {
    Bytes b(n);
    for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(i + 1);
    return b;
}

TEST(SeedBytes, FillsTheStateByLengthAndMode) {
    const Bytes three = {1, 2, 3};
    const Bytes old(kStateBytes, kOld);
    const Bytes twelve = counting(12);
    Bytes three_exact = old;
    std::copy(three.begin(), three.end(), three_exact.begin());

    struct Case {
        const char* label;
        Bytes input;
        int32_t length;
        int32_t mode;
        int32_t result;
        Bytes state;
    };
    const Case cases[] = {
        {"empty", three, 0, 0, 0, old},
        {"negative length", three, -3, 0, 0, old},
        {"whole state", counting(29), 29, kSeedBytesRepeat, 2, counting(kStateBytes)},
        {"exactly the state", counting(24), 24, kSeedBytesExact, 2, counting(kStateBytes)},
        {"repeat", three, 3, kSeedBytesRepeat, 3, {1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3,
                                                   1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3}},
        {"repeat wins over exact",
         {9, 8, 7, 6, 5},
         5,
         kSeedBytesRepeat | kSeedBytesExact,
         3,
         {9, 8, 7, 6, 5, 9, 8, 7, 6, 5, 9, 8, 7, 6, 5, 9, 8, 7, 6, 5, 9, 8, 7, 6}},
        {"exact", three, 3, kSeedBytesExact, 1, three_exact},
        {"short string padded and spread", three, 3, 0, 4, spread({1, 2, 3}, 1)},
        {"other mode bits ignored", three, 3, 4, 4, spread({1, 2, 3}, 1)},
        // Bytes 8 to 11 of a 12-byte string are overwritten by the spread.
        {"incomplete word", twelve, 12, 0, 4, spread(counting(8), 1)},
        {"two whole words", counting(16), 16, 0, 4, spread(counting(16), 2)},
    };
    for (const Case& c : cases) {
        Area area;
        area.state.fill(kOld);
        area.guard.fill(kGuard);
        EXPECT_EQ(seed_bytes<kStateBytes>(area.state.data(), c.input.data(), c.length, c.mode),
                  c.result)
            << c.label;
        EXPECT_EQ(Bytes(area.state.begin(), area.state.end()), c.state) << c.label;
        for (const uint8_t g : area.guard) ASSERT_EQ(g, kGuard) << c.label;
    }
}

TEST(SeedBytes, SmallStatesAreOnlyPadded) {
    std::array<uint8_t, 4> four;
    four.fill(kOld);
    const Bytes two = {0x11, 0x22};
    EXPECT_EQ(seed_bytes<4>(four.data(), two.data(), 2, 0), 4);
    EXPECT_EQ(four, (std::array<uint8_t, 4>{0x11, 0x22, 0, 0}));

    std::array<uint8_t, 8> eight;
    eight.fill(kOld);
    const Bytes three = {1, 2, 3};
    EXPECT_EQ(seed_bytes<8>(eight.data(), three.data(), 3, 0), 4);
    EXPECT_EQ(eight, (std::array<uint8_t, 8>{1, 2, 3, 0, 0, 0, 0, 0}));
}

TEST(SeedBytes, NoBytesChangeNothing) {
    std::array<uint8_t, kStateBytes> state;
    state.fill(kOld);
    EXPECT_EQ(seed_bytes<kStateBytes>(state.data(), nullptr, 5, 0), 0);
    for (const uint8_t b : state) ASSERT_EQ(b, kOld);
}

TEST(SeedBytesRefused, RefusesAnyStringButTheEmptyOne) {
    const uint8_t byte = 1;
    uint8_t state = kOld;
    EXPECT_EQ(seed_bytes_refused(&state, &byte, 0, 0), 0);
    EXPECT_EQ(seed_bytes_refused(&state, &byte, -3, 0), 0);
    EXPECT_EQ(seed_bytes_refused(&state, &byte, 1, kSeedBytesRepeat), -1);
    EXPECT_EQ(state, kOld);
}

}  // namespace
