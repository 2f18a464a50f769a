// Absolute positions and Threefry blocks at the front door: qelrng_seek on every method,
// the stateless block calls against Random123's published vectors, and the Threefry
// methods' words as the blocks of the key and counter words that docs/threefry.md derives
// from a seed, key and stream.
#include <Random123/threefry.h>
#include <gtest/gtest.h>
#include <qelrng/qelrng.h>
#include <qelrng/qelrng.hpp>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "tests/api/api_methods.h"
#include "tests/support/threefry_known_answers.h"

namespace {

struct Opened {
    qelrng_generator* g = nullptr;
    explicit Opened(const std::string& method, uint64_t seed = 1, uint64_t key = 0,
                    uint64_t stream = 0) {
        EXPECT_EQ(qelrng_open(&g, method.c_str(), seed, key, stream), QELRNG_OK)
            << qelrng_last_error(nullptr);
    }
    ~Opened() { qelrng_close(g); }
};

std::vector<uint64_t> words(qelrng_generator* g, size_t n) {
    std::vector<uint64_t> out(n);
    for (uint64_t& w : out) w = qelrng_next_u64(g);
    return out;
}

// The MurmurHash3 finalizers that spread seeds, keys and streams, and their inverses, so
// that a test can choose the key and stream that give a wanted key or counter word.
uint64_t fmix64(uint64_t x) {
    x ^= x >> 33;
    x *= 0xFF51AFD7ED558CCDULL;
    x ^= x >> 33;
    x *= 0xC4CEB9FE1A85EC53ULL;
    return x ^ (x >> 33);
}
uint32_t fmix32(uint32_t x) {
    x ^= x >> 16;
    x *= 0x85EBCA6Bu;
    x ^= x >> 13;
    x *= 0xC2B2AE35u;
    return x ^ (x >> 16);
}
// The inverse of an odd number modulo 2^64 (or 2^32), by Newton's iteration.
template <class W>
W odd_inverse(W a) {
    W x = a;
    for (int i = 0; i < 6; ++i) x *= static_cast<W>(2 - a * x);
    return x;
}
uint64_t unmix64(uint64_t x) {
    x ^= x >> 33;
    x *= odd_inverse<uint64_t>(0xC4CEB9FE1A85EC53ULL);
    x ^= x >> 33;
    x *= odd_inverse<uint64_t>(0xFF51AFD7ED558CCDULL);
    return x ^ (x >> 33);
}
uint32_t unmix32(uint32_t x) {
    x ^= x >> 16;
    x *= odd_inverse<uint32_t>(0xC2B2AE35u);
    x ^= (x >> 13) ^ (x >> 26);
    x *= odd_inverse<uint32_t>(0x85EBCA6Bu);
    return x ^ (x >> 16);
}

TEST(ThreefryHashes, InvertExactly) {
    for (const uint64_t x : {0ull, 1ull, 0x243F6A8885A308D3ull, ~0ull}) {
        EXPECT_EQ(unmix64(fmix64(x)), x);
        EXPECT_EQ(unmix32(fmix32(static_cast<uint32_t>(x))), static_cast<uint32_t>(x));
    }
}

template <class Word, size_t N>
std::array<Word, N> block(qelrng_status (*call)(const Word*, const Word*, Word*),
                          const std::array<Word, N>& counter, const std::array<Word, N>& key) {
    std::array<Word, N> out{};
    EXPECT_EQ(call(counter.data(), key.data(), out.data()), QELRNG_OK);
    return out;
}

template <class Word, size_t N>
std::array<Word, N> slice(const std::vector<uint64_t>& words, size_t at) {
    std::array<Word, N> out{};
    for (size_t i = 0; i < N; ++i) out[i] = static_cast<Word>(words[at + i]);
    return out;
}

TEST(ThreefryBlocks, GiveThePublishedVectors) {
    int checked = 0;
    for (const KnownAnswer& answer : read_known_answers()) {
        SCOPED_TRACE(answer.line);
        ASSERT_EQ(answer.rounds, 20);
        if (answer.name == "threefry2x32") {
            EXPECT_EQ((block<uint32_t, 2>(&qelrng_threefry2x32, slice<uint32_t, 2>(answer.words, 0),
                                          slice<uint32_t, 2>(answer.words, 2))),
                      (slice<uint32_t, 2>(answer.words, 4)));
        } else if (answer.name == "threefry2x64") {
            EXPECT_EQ((block<uint64_t, 2>(&qelrng_threefry2x64, slice<uint64_t, 2>(answer.words, 0),
                                          slice<uint64_t, 2>(answer.words, 2))),
                      (slice<uint64_t, 2>(answer.words, 4)));
        } else {
            ASSERT_EQ(answer.name, "threefry4x64");
            EXPECT_EQ((block<uint64_t, 4>(&qelrng_threefry4x64, slice<uint64_t, 4>(answer.words, 0),
                                          slice<uint64_t, 4>(answer.words, 4))),
                      (slice<uint64_t, 4>(answer.words, 8)));
        }
        ++checked;
    }
    EXPECT_EQ(checked, 9);
    // The C++ calls are the same functions over arrays.
    EXPECT_EQ(qelrng::threefry2x64_block({0x243f6a8885a308d3, 0x13198a2e03707344},
                                         {0xa4093822299f31d0, 0x082efa98ec4e6c89}),
              (std::array<uint64_t, 2>{0x263c7d30bb0f0af1, 0x56be8361d3311526}));
    EXPECT_EQ(qelrng::threefry2x32_block({0xffffffff, 0xffffffff}, {0xffffffff, 0xffffffff}),
              (std::array<uint32_t, 2>{0x1cb996fc, 0xbb002be7}));
    EXPECT_EQ(qelrng::threefry4x64_block({0, 0, 0, 0}, {0, 0, 0, 0})[3], 0xee29ec846bd2e40bull);
    // The output may be the counter itself; a null array is refused, naming which.
    std::array<uint64_t, 2> in_place{0, 0};
    const std::array<uint64_t, 2> zero_key{0, 0};
    ASSERT_EQ(qelrng_threefry2x64(in_place.data(), zero_key.data(), in_place.data()), QELRNG_OK);
    EXPECT_EQ(in_place[0], 0xc2b6e3a8c2c69865ull);
    EXPECT_EQ(qelrng_threefry4x64(nullptr, zero_key.data(), in_place.data()),
              QELRNG_ERROR_NULL_ARGUMENT);
    EXPECT_STREQ(qelrng_last_error(nullptr), "qelrng_threefry4x64: the counter is null");
}

// A published vector drawn through a generator: the seed gives key word 0, the user key
// the rest of the key, the stream the high counter word, and seeking and advancing the
// low counter word. Key word 0 = 0 cannot be reached (a seed of 0 asks for an automatic
// one): that vector is the block call's alone.
TEST(ThreefryGenerators, DrawThePublishedVectorsWhereASeedCanReachTheirKey) {
    int drawn = 0;
    for (const KnownAnswer& answer : read_known_answers()) {
        if (answer.name == "threefry4x64") continue;  // its key words 3 come from the seed
        SCOPED_TRACE(answer.line);
        const std::vector<uint64_t>& w = answer.words;
        const uint64_t c0 = w[0], c1 = w[1], k0 = w[2], k1 = w[3];
        if (k0 == 0) continue;
        const bool wide = answer.name == "threefry2x64";
        const uint64_t key =
            wide ? unmix64(k1 ^ fmix64(k0 + 1))
                 : unmix32(static_cast<uint32_t>(k1 ^ fmix32(static_cast<uint32_t>(k0 + 1))));
        const uint64_t stream = wide ? unmix64(c1) : unmix32(static_cast<uint32_t>(c1));
        Opened g(wide ? "FRY2X64" : "FRY2X32", k0, key, stream);
        ASSERT_EQ(qelrng_seek(g.g, 0), QELRNG_OK);
        // Two words a block: counter c0 starts at word 2 * c0, which may pass 2^64.
        ASSERT_EQ(qelrng_advance(g.g, c0 << 1, c0 >> 63), QELRNG_OK);
        if (wide) {
            EXPECT_EQ(qelrng_next_u64(g.g), w[4]);
            EXPECT_EQ(qelrng_next_u64(g.g), w[5]);
        } else {
            EXPECT_EQ(qelrng_next_u32(g.g), w[4]);
            EXPECT_EQ(qelrng_next_u32(g.g), w[5]);
        }
        ++drawn;
    }
    EXPECT_EQ(drawn, 4);
}

// The derivation docs/threefry.md gives, for seeds, keys and streams across the range:
// the generators' words are the block calls' words of those key and counter words, which
// Random123's own functions confirm.
TEST(ThreefryGenerators, DrawTheBlocksOfTheirDerivedKeyAndCounter) {
    struct Setting {
        uint64_t seed, key, stream, position;
    };
    for (const Setting& s : {Setting{1, 0, 0, 2}, Setting{5489, 7, 3, 1000},
                             Setting{0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFE},
                             Setting{0x123456789ABCDEF, 99, 1ull << 40, 1ull << 62}}) {
        SCOPED_TRACE(std::to_string(s.seed) + " " + std::to_string(s.position));
        {
            Opened g("FRY2X64", s.seed, s.key, s.stream);
            ASSERT_EQ(qelrng_seek(g.g, s.position), QELRNG_OK);
            const uint64_t k1 = fmix64(s.seed + 1) ^ (s.key != 0 ? fmix64(s.key) : 0);
            const uint64_t c1 = s.stream != 0 ? fmix64(s.stream) : 0;
            const std::array<uint64_t, 2> b =
                block<uint64_t, 2>(&qelrng_threefry2x64, {s.position / 2, c1}, {s.seed, k1});
            EXPECT_EQ(qelrng_next_u64(g.g), b[s.position % 2]);
            const threefry2x64_ctr_t ctr = {{s.position / 2, c1}};
            const threefry2x64_key_t key = {{s.seed, k1}};
            EXPECT_EQ(threefry2x64(ctr, key).v[s.position % 2], b[s.position % 2]);
        }
        {
            Opened g("FRY4X64", s.seed, s.key, s.stream);
            ASSERT_EQ(qelrng_seek(g.g, s.position), QELRNG_OK);
            const std::array<uint64_t, 4> key = {
                s.seed, fmix64(s.seed + 1) ^ (s.key != 0 ? fmix64(s.key) : 0),
                fmix64(s.seed + 2) ^ (s.stream != 0 ? fmix64(s.stream) : 0), fmix64(s.seed + 3)};
            const std::array<uint64_t, 4> b =
                block<uint64_t, 4>(&qelrng_threefry4x64, {s.position / 4, 0, 0, 0}, key);
            EXPECT_EQ(qelrng_next_u64(g.g), b[s.position % 4]);
        }
        if (s.seed <= UINT32_MAX && s.stream <= UINT32_MAX) {
            const auto seed = static_cast<uint32_t>(s.seed);
            Opened g("FRY2X32", seed, s.key, s.stream);
            ASSERT_EQ(qelrng_seek(g.g, s.position), QELRNG_OK);
            const uint32_t k1 =
                fmix32(seed + 1) ^ (s.key != 0 ? fmix32(static_cast<uint32_t>(s.key)) : 0);
            const uint32_t c1 = s.stream != 0 ? fmix32(static_cast<uint32_t>(s.stream)) : 0;
            const std::array<uint32_t, 2> b = block<uint32_t, 2>(
                &qelrng_threefry2x32, {static_cast<uint32_t>(s.position / 2), c1}, {seed, k1});
            EXPECT_EQ(qelrng_next_u32(g.g), b[s.position % 2]);
        }
    }
}

// Threefry seeks its counter: the seeded sequence starts at 2 (4 for FRY4X64), and the
// stream stays. Every other method counts from its seeded start, whatever it drew before.
TEST(Seek, GoesToAnAbsolutePositionOnEveryMethodThatCanAdvance) {
    for (const std::string& method : api_methods()) {
        if (is_hardware(method) || method == "MH3" || method == "XOR128") continue;
        SCOPED_TRACE(method);
        const bool threefry = method.rfind("FRY", 0) == 0;
        const uint64_t start = !threefry ? 0 : method == "FRY4X64" ? 4 : 2;
        const uint64_t stream = method == "PCG64I" || method == "PCG32I" || threefry ? 3 : 0;
        Opened sought(method, 9, key_for(method), stream),
            drawn(method, 9, key_for(method), stream);
        const std::vector<uint64_t> seeded = words(drawn.g, 40);
        words(sought.g, 7);
        ASSERT_EQ(qelrng_seek(sought.g, start), QELRNG_OK);
        EXPECT_EQ(words(sought.g, 40), seeded);
        // 64-bit words are two native words of a 32-bit method.
        const uint64_t per_word = qelrng_word_bits(sought.g) == 64 ? 1 : 2;
        ASSERT_EQ(qelrng_seek(sought.g, start + 6 * per_word), QELRNG_OK);
        EXPECT_EQ(words(sought.g, 34), std::vector<uint64_t>(seeded.begin() + 6, seeded.end()));
    }
}

TEST(Seek, RefusesWhatItCannotReachAndChangesNothing) {
    struct Case {
        const char* method;
        uint64_t position;
        qelrng_status status;
        const char* detail;
    };
    for (const Case& c :
         {Case{"FRY2X32", uint64_t{1} << 32, QELRNG_ERROR_POSITION_RANGE,
               "qelrng_seek: the position 4294967296 is beyond the last the "
               "method FRY2X32 seeks (4294967295)"},
          Case{"MH3", 5, QELRNG_ERROR_CANNOT_ADVANCE,
               "qelrng_seek: the method MH3 cannot advance, so it cannot seek"},
          Case{"XOR128", 0, QELRNG_ERROR_CANNOT_ADVANCE,
               "qelrng_seek: the method XOR128 cannot advance, so it cannot seek"}}) {
        SCOPED_TRACE(c.method);
        Opened g(c.method, 3), twin(c.method, 3);
        words(g.g, 5);
        words(twin.g, 5);
        EXPECT_EQ(qelrng_seek(g.g, c.position), c.status);
        EXPECT_STREQ(qelrng_last_error(g.g), c.detail);
        EXPECT_EQ(words(g.g, 20), words(twin.g, 20));
    }
    EXPECT_EQ(qelrng_seek(nullptr, 1), QELRNG_ERROR_NO_GENERATOR);
}

TEST(Seek, TheCppGeneratorSeeksAndThrowsWithTheDetail) {
    qelrng::Generator g("FRY4X64", 12), fresh("FRY4X64", 12);
    for (int i = 0; i < 3; ++i) g();
    g.seek(4);
    EXPECT_TRUE(g == fresh);
    qelrng::Generator32 narrow("FRY2X32", 5);
    try {
        narrow.seek(uint64_t{1} << 33);
        ADD_FAILURE() << "no refusal";
    } catch (const qelrng::Error& e) {
        EXPECT_EQ(e.status(), QELRNG_ERROR_POSITION_RANGE);
        EXPECT_NE(std::string(e.what()).find("FRY2X32"), std::string::npos) << e.what();
    }
}

}  // namespace
