// The C API as a program meets it: every method opened by name with reproducible
// sequences, the published Mersenne Twister outputs, fills that match single draws,
// snapshots, and every kind of bad input refused with nothing written or drawn.
#include <gtest/gtest.h>
#include <qelrng/qelrng.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/rng_snapshot.h"
#include "tests/api/api_methods.h"
#include "tests/module/elf_symbols.h"

namespace {

// A generator that closes itself.
struct Opened {
    explicit Opened(const std::string& method, uint64_t seed = 1, uint64_t key = 0,
                    uint64_t stream = 0) {
        status = qelrng_open(&g, method.c_str(), seed, key, stream);
    }
    ~Opened() { qelrng_close(g); }
    Opened(const Opened&) = delete;
    Opened& operator=(const Opened&) = delete;
    qelrng_generator* g = nullptr;
    qelrng_status status;
};

uint64_t seed_for(const std::string& method) {
    return is_hardware(method) ? 0 : 1;
}

std::vector<uint64_t> words(qelrng_generator* g, size_t n) {
    std::vector<uint64_t> out(n);
    for (uint64_t& w : out) w = qelrng_next_u64(g);
    return out;
}

std::vector<uint8_t> snapshot(const qelrng_generator* g) {
    std::vector<uint8_t> bytes(qelrng_snapshot_size(g));
    EXPECT_EQ(qelrng_save(g, bytes.data(), bytes.size()), QELRNG_OK);
    return bytes;
}

TEST(CApi, EveryMethodOpensByNameAndRepeatsItsSequence) {
    const std::vector<std::string> methods = api_methods();
    ASSERT_EQ(methods.size(), 19u);
    for (const std::string& method : methods) {
        SCOPED_TRACE(method);
        Opened a(method, seed_for(method), key_for(method)),
            b(method, seed_for(method), key_for(method));
        ASSERT_EQ(a.status, QELRNG_OK) << qelrng_status_text(a.status);
        EXPECT_STREQ(qelrng_method(a.g), method.c_str());
        if (is_hardware(method)) continue;
        EXPECT_EQ(words(a.g, 64), words(b.g, 64));
        EXPECT_EQ(qelrng_seed_used(a.g), 1u);
    }
    Opened alias("threefry2x64"), record("FRY2X64");
    EXPECT_STREQ(qelrng_method(alias.g), "FRY2X64");
    EXPECT_EQ(words(alias.g, 8), words(record.g, 8));
}

TEST(CApi, NamesAreReadWithoutTheBlanksAroundThemAtAnyLength) {
    // Blanks around a name are dropped before its length counts, however long the padding.
    for (const char* name : {"  mt64  ", "MT64            ", "     mt64       ",
                             "                          MT64", " threefry2x64 "}) {
        SCOPED_TRACE(std::string("'") + name + "'");
        Opened padded(name);
        ASSERT_EQ(padded.status, QELRNG_OK) << qelrng_status_text(padded.status);
    }
    for (const char* name : {"MT64XXXXXXXXXXXX", "  MERSENNETWISTER64  ", "MT 64"}) {
        SCOPED_TRACE(std::string("'") + name + "'");
        qelrng_generator* g = nullptr;
        EXPECT_EQ(qelrng_open(&g, name, 1, 0, 0), QELRNG_ERROR_UNKNOWN_METHOD);
        EXPECT_EQ(g, nullptr);
    }
}

TEST(CApi, TwistersDrawThePublishedOutputs) {
    Opened mt64("MT64", 5489), mt32("MT32", 5489);
    std::mt19937_64 reference64;
    std::mt19937 reference32;
    for (int i = 0; i < 2000; ++i) {
        ASSERT_EQ(qelrng_next_u64(mt64.g), reference64()) << i;
        ASSERT_EQ(qelrng_next_u32(mt32.g), reference32()) << i;
    }
}

TEST(CApi, FillsMatchSingleDrawsAndReseedStartsAgain) {
    for (const std::string& method : api_methods()) {
        if (is_hardware(method)) continue;
        SCOPED_TRACE(method);
        Opened bulk(method, 7, key_for(method)), single(method, 7, key_for(method));
        std::vector<uint64_t> filled(3000);
        ASSERT_EQ(qelrng_fill(bulk.g, QELRNG_SLOT_NEXT_U64, filled.data(), filled.size() * 8,
                              filled.size()),
                  QELRNG_OK);
        EXPECT_EQ(filled, words(single.g, filled.size()));
        std::vector<double> uniforms(1000);
        ASSERT_EQ(qelrng_fill(bulk.g, QELRNG_SLOT_STANDARD, uniforms.data(), uniforms.size() * 8,
                              uniforms.size()),
                  QELRNG_OK);
        for (const double u : uniforms) ASSERT_EQ(u, qelrng_uniform(single.g));
        uint32_t word32 = 0;
        ASSERT_EQ(qelrng_fill(bulk.g, QELRNG_SLOT_NEXT_U32, &word32, sizeof word32, 1), QELRNG_OK);
        EXPECT_EQ(word32, qelrng_next_u32(single.g));

        ASSERT_EQ(qelrng_reseed(bulk.g, 7, key_for(method), 0), QELRNG_OK);
        Opened fresh(method, 7, key_for(method));
        EXPECT_EQ(words(bulk.g, 100), words(fresh.g, 100));
    }
}

TEST(CApi, KeysAndStreamsSeparateSequences) {
    struct Case {
        const char* method;
        uint64_t key;
        uint64_t stream;
    };
    for (const Case& c : {Case{"MT64", 3, 0}, Case{"FRY4X64", 0, 9}, Case{"PCG64I", 5, 2},
                          Case{"PCG32I", 1, 1}, Case{"SUBKEY64", 11, 0}, Case{"MT1998", 0, 4}}) {
        SCOPED_TRACE(c.method);
        Opened plain(c.method, 1, key_for(c.method)), separated(c.method, 1, c.key, c.stream),
            again(c.method, 1, c.key, c.stream);
        ASSERT_EQ(separated.status, QELRNG_OK) << qelrng_status_text(separated.status);
        const std::vector<uint64_t> drawn = words(separated.g, 32);
        EXPECT_NE(words(plain.g, 32), drawn);
        EXPECT_EQ(words(again.g, 32), drawn);
    }
}

TEST(CApi, RefusesWhatAMethodCannotTake) {
    struct Case {
        const char* method;
        uint64_t seed, key, stream;
        qelrng_status expected;
    };
    const Case cases[] = {
        {"NOPE", 1, 0, 0, QELRNG_ERROR_UNKNOWN_METHOD},
        {"", 1, 0, 0, QELRNG_ERROR_UNKNOWN_METHOD},
        {"MT 64", 1, 0, 0, QELRNG_ERROR_UNKNOWN_METHOD},
        {"MT64X", 1, 0, 0, QELRNG_ERROR_UNKNOWN_METHOD},
        {"MERSENNETWISTER64", 1, 0, 0, QELRNG_ERROR_UNKNOWN_METHOD},
        {"MT1998", uint64_t{1} << 32, 0, 0, QELRNG_ERROR_SEED_RANGE},
        {"MT1998", 1, 0, uint64_t{1} << 32, QELRNG_ERROR_STREAM_RANGE},
        {"XOR64", 1, 1, 0, QELRNG_ERROR_KEY_NOT_TAKEN},
        {"XOR64", 1, 0, 1, QELRNG_ERROR_STREAM_RANGE},
        {"RANUNI", 1, 2, 0, QELRNG_ERROR_KEY_NOT_TAKEN},
        {"PCG64I", 1, 1048576, 0, QELRNG_ERROR_KEY_RANGE},
        {"PCG64I", 1, 5, uint64_t{1} << 43, QELRNG_ERROR_STREAM_RANGE},
        {"PCG32I", 1, 1024, 0, QELRNG_ERROR_KEY_RANGE},
        {"PCG32I", 1, 3, uint64_t{1} << 21, QELRNG_ERROR_STREAM_RANGE},
        // A key of 0 leaves SUBKEY subtracting nothing: one word for ever.
        {"SUBKEY64", 1, 0, 0, QELRNG_ERROR_CONSTANT_SEQUENCE},
        {"SUBKEY32", 9, 0, 0, QELRNG_ERROR_CONSTANT_SEQUENCE},
        // Multiples of 2^31 - 1 are RANUNI's zero fixed point.
        {"RANUNI", 2147483647, 0, 0, QELRNG_ERROR_CONSTANT_SEQUENCE},
        {"RANUNI", 4294967294, 0, 0, QELRNG_ERROR_CONSTANT_SEQUENCE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " " + std::to_string(c.seed) + " " +
                     std::to_string(c.key) + " " + std::to_string(c.stream));
        qelrng_generator* g = reinterpret_cast<qelrng_generator*>(&g);
        EXPECT_EQ(qelrng_open(&g, c.method, c.seed, c.key, c.stream), c.expected);
        EXPECT_EQ(g, nullptr);
        if (std::strlen(c.method) == 0 || c.expected == QELRNG_ERROR_UNKNOWN_METHOD) continue;
        // The same values given to an open generator leave it where it was.
        Opened open(c.method, 1, key_for(c.method)), twin(c.method, 1, key_for(c.method));
        EXPECT_EQ(qelrng_reseed(open.g, c.seed, c.key, c.stream), c.expected);
        EXPECT_EQ(words(open.g, 16), words(twin.g, 16));
    }
    qelrng_generator* g = nullptr;
    const qelrng_status hardware = qelrng_open(&g, "RDRAND", 1, 0, 0);
    EXPECT_TRUE(hardware == QELRNG_ERROR_SEED_NOT_TAKEN || hardware == QELRNG_ERROR_NO_HARDWARE);
}

TEST(CApi, NullPointersAndSmallBuffersWriteAndDrawNothing) {
    qelrng_generator* none = nullptr;
    EXPECT_EQ(qelrng_open(nullptr, "MT64", 1, 0, 0), QELRNG_ERROR_NULL_ARGUMENT);
    EXPECT_EQ(qelrng_open(&none, nullptr, 1, 0, 0), QELRNG_ERROR_NULL_ARGUMENT);
    EXPECT_EQ(qelrng_next_u64(nullptr), 0u);
    EXPECT_EQ(qelrng_next_u32(nullptr), 0u);
    EXPECT_TRUE(std::isnan(qelrng_uniform(nullptr)));
    EXPECT_STREQ(qelrng_method(nullptr), "");
    EXPECT_EQ(qelrng_snapshot_size(nullptr), 0u);
    qelrng_close(nullptr);

    Opened g("MT64"), twin("MT64");
    uint64_t buffer[4] = {1, 2, 3, 4};
    qelrng_slot slot;
    qelrng_bit_source bits;
    EXPECT_EQ(qelrng_fill(nullptr, QELRNG_SLOT_NEXT_U64, buffer, sizeof buffer, 4),
              QELRNG_ERROR_NO_GENERATOR);
    EXPECT_EQ(qelrng_fill(g.g, QELRNG_SLOT_NEXT_U64, nullptr, 32, 4), QELRNG_ERROR_NULL_ARGUMENT);
    EXPECT_EQ(qelrng_fill(g.g, QELRNG_SLOT_NEXT_U64, buffer, sizeof buffer - 1, 4),
              QELRNG_ERROR_NO_ROOM);
    EXPECT_EQ(qelrng_fill(g.g, QELRNG_SLOT_UNIFORM53_OPEN_ODD, buffer, sizeof buffer, 5),
              QELRNG_ERROR_NO_ROOM);
    EXPECT_EQ(qelrng_fill(g.g, static_cast<qelrng_slot>(14), buffer, sizeof buffer, 1),
              QELRNG_ERROR_UNKNOWN_SLOT);
    EXPECT_EQ(qelrng_fill(g.g, QELRNG_SLOT_NEXT_U64, buffer, sizeof buffer, UINT64_MAX),
              QELRNG_ERROR_NO_ROOM);
    EXPECT_EQ(qelrng_save(g.g, nullptr, 10000), QELRNG_ERROR_NULL_ARGUMENT);
    EXPECT_EQ(qelrng_save(g.g, buffer, sizeof buffer), QELRNG_ERROR_NO_ROOM);
    EXPECT_EQ(qelrng_save(nullptr, buffer, sizeof buffer), QELRNG_ERROR_NO_GENERATOR);
    EXPECT_EQ(qelrng_restore(g.g, nullptr, 10), QELRNG_ERROR_NULL_ARGUMENT);
    EXPECT_EQ(qelrng_restore(nullptr, buffer, sizeof buffer), QELRNG_ERROR_NO_GENERATOR);
    EXPECT_EQ(qelrng_reseed(nullptr, 1, 0, 0), QELRNG_ERROR_NO_GENERATOR);
    EXPECT_EQ(qelrng_slot_from_name(nullptr, &slot), QELRNG_ERROR_NULL_ARGUMENT);
    EXPECT_EQ(qelrng_slot_from_name("next_u64", nullptr), QELRNG_ERROR_NULL_ARGUMENT);
    EXPECT_EQ(qelrng_bits(g.g, QELRNG_SLOT_STANDARD, nullptr), QELRNG_ERROR_NULL_ARGUMENT);
    EXPECT_EQ(qelrng_bits(g.g, QELRNG_SLOT_NEXT_U64, &bits), QELRNG_ERROR_UNKNOWN_SLOT);
    EXPECT_EQ(qelrng_bits(nullptr, QELRNG_SLOT_STANDARD, &bits), QELRNG_ERROR_NO_GENERATOR);
    const uint64_t untouched[4] = {1, 2, 3, 4};
    EXPECT_EQ(std::memcmp(buffer, untouched, sizeof buffer), 0);
    EXPECT_EQ(words(g.g, 8), words(twin.g, 8));
}

TEST(CApi, SlotsByNameAndTheBitSource) {
    for (int number = 0; number < 40; ++number) {
        const auto slot = static_cast<qelrng_slot>(number);
        const char* name = qelrng_slot_name(slot);
        if (name == nullptr) continue;
        qelrng_slot found;
        ASSERT_EQ(qelrng_slot_from_name(name, &found), QELRNG_OK) << name;
        EXPECT_EQ(found, slot);
    }
    qelrng_slot found;
    EXPECT_EQ(qelrng_slot_from_name("uniform53", &found), QELRNG_ERROR_UNKNOWN_SLOT);
    EXPECT_EQ(qelrng_slot_from_name("standard", &found), QELRNG_OK);
    EXPECT_EQ(found, QELRNG_SLOT_STANDARD);

    Opened source("PCG64I", 3), twin("PCG64I", 3);
    qelrng_bit_source bits;
    ASSERT_EQ(qelrng_bits(source.g, QELRNG_SLOT_UNIFORM53_CLOSED_OPEN, &bits), QELRNG_OK);
    EXPECT_EQ(bits.next_u64(bits.state), qelrng_next_u64(twin.g));
    double expected = 0.0;
    ASSERT_EQ(qelrng_fill(twin.g, QELRNG_SLOT_UNIFORM53_CLOSED_OPEN, &expected, 8, 1), QELRNG_OK);
    EXPECT_EQ(bits.next_double(bits.state), expected);
}

TEST(CApi, EveryMethodLeavesNoDrawingSlotHalfDone) {
    // Each slot either fills or is refused as empty, for every method.
    for (const std::string& method : api_methods()) {
        Opened g(method, seed_for(method), key_for(method));
        for (int number = 0; number < 40; ++number) {
            const auto slot = static_cast<qelrng_slot>(number);
            if (qelrng_slot_name(slot) == nullptr) continue;
            uint64_t values[8];
            const qelrng_status status = qelrng_fill(g.g, slot, values, sizeof values, 8);
            EXPECT_TRUE(status == QELRNG_OK || status == QELRNG_ERROR_EMPTY_SLOT)
                << method << " " << qelrng_slot_name(slot);
        }
    }
}

// The words a method draws natively: 32-bit ones for the 32-bit methods.
std::vector<uint64_t> native_words(qelrng_generator* g, size_t n, bool narrow) {
    if (!narrow) return words(g, n);
    std::vector<uint64_t> out(n);
    for (uint64_t& w : out) w = qelrng_next_u32(g);
    return out;
}

TEST(CApi, StreamsAdvanceJumpAndFillInParallel) {
    size_t advanced = 0;
    for (const std::string& method : api_methods()) {
        SCOPED_TRACE(method);
        const uint64_t key = key_for(method);
        Opened g(method, seed_for(method), key), drawn(method, seed_for(method), key);
        if (qelrng_advance(g.g, 1001, 0) == QELRNG_ERROR_CANNOT_ADVANCE) {
            // A method whose step cannot be advanced refuses every move and stays put.
            EXPECT_EQ(qelrng_substream(g.g, 1), QELRNG_ERROR_CANNOT_ADVANCE);
            EXPECT_EQ(qelrng_jump(g.g, 1), QELRNG_ERROR_CANNOT_ADVANCE);
            if (!is_hardware(method)) {
                EXPECT_EQ(words(g.g, 8), words(drawn.g, 8));
            }
            continue;
        }
        ++advanced;
        native_words(drawn.g, 1001, qelrng_word_bits(g.g) <= 32);
        EXPECT_EQ(words(g.g, 16), words(drawn.g, 16));

        // Substream 3 is three jumps from the seeded start, where the period holds it: SUBKEY's
        // key 1, with the stream 0 packed below it, is even and repeats after 2^11 or 2^21
        // words, so its period holds only substream 0, and the others are refused.
        Opened jumped(method, 1, key), placed(method, 1, key);
        if (qelrng_substream_count(jumped.g) <= 3) {
            EXPECT_EQ(qelrng_jump(jumped.g, 3), QELRNG_ERROR_BEYOND_PERIOD);
            EXPECT_EQ(qelrng_substream(placed.g, 3), QELRNG_ERROR_BEYOND_PERIOD);
            EXPECT_EQ(words(jumped.g, 16), words(placed.g, 16));
            continue;
        }
        ASSERT_EQ(qelrng_jump(jumped.g, 3), QELRNG_OK);
        ASSERT_EQ(qelrng_substream(placed.g, 3), QELRNG_OK);
        EXPECT_EQ(words(jumped.g, 16), words(placed.g, 16));
        ASSERT_EQ(qelrng_substream(placed.g, 0), QELRNG_OK);
        Opened seeded(method, 1, key);
        EXPECT_EQ(words(placed.g, 16), words(seeded.g, 16));
    }

    // At least the counter, congruential and Weyl methods advance.
    EXPECT_GE(advanced, 8u);

    Opened serial("FRY4X64", 2), parallel("FRY4X64", 2);
    std::vector<double> one(100000), many(100000);
    ASSERT_EQ(qelrng_fill(serial.g, QELRNG_SLOT_STANDARD, one.data(), one.size() * 8, one.size()),
              QELRNG_OK);
    ASSERT_EQ(qelrng_fill_parallel(parallel.g, QELRNG_SLOT_STANDARD, many.data(), many.size() * 8,
                                   many.size(), 4),
              QELRNG_OK);
    EXPECT_EQ(one, many);
    EXPECT_EQ(words(serial.g, 8), words(parallel.g, 8));
    EXPECT_EQ(qelrng_fill_parallel(parallel.g, QELRNG_SLOT_STANDARD, many.data(), 8, 2, 0),
              QELRNG_ERROR_NO_ROOM);
    EXPECT_EQ(qelrng_advance(nullptr, 1, 0), QELRNG_ERROR_NO_GENERATOR);
    EXPECT_EQ(qelrng_substream(nullptr, 1), QELRNG_ERROR_NO_GENERATOR);
    EXPECT_EQ(qelrng_jump(nullptr, 1), QELRNG_ERROR_NO_GENERATOR);
}

TEST(CApi, SnapshotsContinueTheSequenceAndRefuseEveryOtherBytes) {
    for (const std::string& method : api_methods()) {
        if (is_hardware(method)) continue;
        SCOPED_TRACE(method);
        Opened g(method, 11, key_for(method)), other(method, 99, key_for(method));
        words(g.g, 1234);
        const std::vector<uint8_t> bytes = snapshot(g.g);
        const std::vector<uint64_t> next = words(g.g, 3000);
        ASSERT_EQ(qelrng_restore(other.g, bytes.data(), bytes.size()), QELRNG_OK);
        EXPECT_EQ(words(other.g, 3000), next);
    }

    Opened mt("MT64", 5), pcg("PCG64I", 5), twin("MT64", 5);
    const std::vector<uint8_t> of_pcg = snapshot(pcg.g);
    std::vector<uint8_t> version = snapshot(mt.g);
    version[8] ^= 0x02;
    std::vector<uint8_t> changed = snapshot(mt.g);
    changed[200] ^= 0x01;
    std::vector<uint8_t> cut = snapshot(mt.g);
    cut.resize(cut.size() - 10);
    std::vector<uint8_t> not_one(200, 0x5A);
    struct Case {
        const std::vector<uint8_t>* bytes;
        qelrng_status expected;
    };
    for (const Case& c :
         {Case{&of_pcg, QELRNG_ERROR_OTHER_METHOD}, Case{&version, QELRNG_ERROR_SNAPSHOT_VERSION},
          Case{&changed, QELRNG_ERROR_SNAPSHOT_CHECKSUM},
          Case{&cut, QELRNG_ERROR_SNAPSHOT_TRUNCATED},
          Case{&not_one, QELRNG_ERROR_NOT_A_SNAPSHOT}}) {
        EXPECT_EQ(qelrng_restore(mt.g, c.bytes->data(), c.bytes->size()), c.expected);
        EXPECT_STREQ(qelrng_method(mt.g), "MT64");
    }
    EXPECT_EQ(words(mt.g, 100), words(twin.g, 100));
}

// RANUNI's seeds are reduced modulo 2^31 - 1 by its first step: s and s + 2^31 - 1 are one
// sequence, and a state at a multiple of it is the zero fixed point, which a snapshot
// cannot bring in either.
TEST(CApi, RanuniSeedsAreOneSequenceModuloItsPrimeAndItsFixedPointIsRefused) {
    Opened one("RANUNI", 1), again("RANUNI", 2147483648), twice("RANUNI", 4294967295);
    const std::vector<uint64_t> first = words(one.g, 8);
    EXPECT_EQ(words(again.g, 8), first);
    EXPECT_EQ(words(twice.g, 8), first);

    Opened g("RANUNI", 5), twin("RANUNI", 5);
    const std::vector<uint8_t> good = snapshot(g.g);
    for (const uint32_t x : {0u, 0x7FFFFFFFu, 0xFFFFFFFEu}) {
        SCOPED_TRACE(x);
        std::vector<uint8_t> fixed = good;
        std::memcpy(fixed.data() + sizeof(RngSnapshotHeader), &x, sizeof x);
        const uint32_t checksum = snapshot_checksum(fixed.data(), fixed.size() - 4);
        std::memcpy(fixed.data() + fixed.size() - 4, &checksum, 4);
        EXPECT_EQ(qelrng_restore(g.g, fixed.data(), fixed.size()), QELRNG_ERROR_CONSTANT_SEQUENCE);
    }
    EXPECT_EQ(words(g.g, 8), words(twin.g, 8));
}

TEST(CApi, EveryStatusHasItsOwnText) {
    const qelrng_status statuses[] = {QELRNG_OK,
                                      QELRNG_ERROR_NO_GENERATOR,
                                      QELRNG_ERROR_UNKNOWN_METHOD,
                                      QELRNG_ERROR_NO_HARDWARE,
                                      QELRNG_ERROR_SEED_NOT_TAKEN,
                                      QELRNG_ERROR_KEY_NOT_TAKEN,
                                      QELRNG_ERROR_KEY_RANGE,
                                      QELRNG_ERROR_UNKNOWN_SLOT,
                                      QELRNG_ERROR_EMPTY_SLOT,
                                      QELRNG_ERROR_NO_ROOM,
                                      QELRNG_ERROR_NOT_A_SNAPSHOT,
                                      QELRNG_ERROR_SNAPSHOT_TRUNCATED,
                                      QELRNG_ERROR_SNAPSHOT_VERSION,
                                      QELRNG_ERROR_SNAPSHOT_METHOD,
                                      QELRNG_ERROR_SNAPSHOT_SIZE,
                                      QELRNG_ERROR_SNAPSHOT_CHECKSUM,
                                      QELRNG_ERROR_SEED_RANGE,
                                      QELRNG_ERROR_STREAM_RANGE,
                                      QELRNG_ERROR_OTHER_METHOD,
                                      QELRNG_ERROR_OUT_OF_MEMORY,
                                      QELRNG_ERROR_NULL_ARGUMENT,
                                      QELRNG_ERROR_CONSTANT_SEQUENCE,
                                      QELRNG_ERROR_CANNOT_ADVANCE,
                                      QELRNG_ERROR_BAD_PARAMETER,
                                      QELRNG_ERROR_SIZE_OVERFLOW};
    std::vector<std::string> texts;
    for (const qelrng_status status : statuses) texts.emplace_back(qelrng_status_text(status));
    for (size_t i = 0; i < texts.size(); ++i) {
        for (size_t j = 0; j < i; ++j) EXPECT_NE(texts[i], texts[j]);
    }
    EXPECT_STREQ(qelrng_status_text(0x12345678u), "unknown status");
}

struct Captured {
    std::vector<std::pair<uint32_t, std::string>> messages;
};

void capture(void* context, int /*severity*/, uint32_t message, const char* text) {
    static_cast<Captured*>(context)->messages.emplace_back(message, text);
}

TEST(CApi, MessagesGoToTheSinkAtTheChosenThreshold) {
    Captured all, none;
    qelrng_set_log(&capture, &all, 0);
    { Opened g("XOR128", 3); }
    qelrng_set_log(&capture, &none, 5);
    { Opened g("XOR128", 3); }
    qelrng_set_log(nullptr, nullptr, -1);
    bool installed = false;
    for (const auto& [number, text] : all.messages)
        installed |= number == 0x8C7FE851u &&
                     text == "Installed the random number generator 64-bit XORSHIFT128+.";
    EXPECT_TRUE(installed);
    EXPECT_TRUE(none.messages.empty());
}

std::string hex(uint64_t word) {
    std::ostringstream text;
    text << std::hex << word;
    return text.str();
}

bool has_message(const Captured& captured, uint32_t number, const std::string& text) {
    return std::find(captured.messages.begin(), captured.messages.end(), std::pair{number, text}) !=
           captured.messages.end();
}

// The embedded log renders each directive of the engine's messages: narrow and wide
// names, doubles, 64-bit words in decimal and hexadecimal.
TEST(CApi, MessagesReachTheSinkWithEveryValueRendered) {
    Captured captured;
    qelrng_set_log(&capture, &captured, 0);
    { Opened g("XOR128", 3, 5); }
    { Opened g("SUBKEY32", 3, ~uint64_t{0}); }
    { Opened g("MT32", 3); }
    qelrng_set_log(nullptr, nullptr, -1);
    EXPECT_TRUE(has_message(captured, 0x8C7FE81Au,
                            "The key 5 was ignored: the method XOR128 takes no key."));
    EXPECT_TRUE(has_message(captured, 0x8C7FE81Cu,
                            "The key 18446744073709551615 is above 4294967295, the largest key "
                            "the method SUBKEY32 allows."));
    // The seed in use shows in decimal, then in hexadecimal.
    EXPECT_TRUE(has_message(
        captured, 0x8C7FE829u,
        "The random number generator 2002 32-bit Mersenne Twister is in use with the seed 3 "
        "(0x3)."));
}

// Each method is announced once, with the seed it runs with: the given one, or the
// automatic seed that the generator keeps; never a seed made and then thrown away.
TEST(CApi, TheAnnouncedSeedIsTheSeedInUse) {
    for (const uint64_t seed : {uint64_t{1}, uint64_t{0}, uint64_t{0x123456789ABCDEF}}) {
        Captured captured;
        qelrng_set_log(&capture, &captured, 0);
        uint64_t used = 0;
        {
            Opened g("MT64", seed);
            ASSERT_EQ(g.status, QELRNG_OK);
            used = qelrng_seed_used(g.g);
        }
        qelrng_set_log(nullptr, nullptr, -1);
        if (seed != 0) {
            EXPECT_EQ(used, seed);
        }
        const std::string announced =
            "The random number generator 64-bit Mersenne Twister is "
            "in use with the seed " +
            std::to_string(used) + " (0x" + hex(used) + ").";
        size_t announcements = 0;
        for (const auto& [number, text] : captured.messages) {
            if (number == 0x8C7FE829u || number == 0x8C7FE828u || number == 0x8C7FE82Au) {
                ++announcements;
                EXPECT_EQ(text, announced);
            }
        }
        EXPECT_EQ(announcements, 1u);
    }
}

TEST(CApi, TheSharedLibraryExportsOnlyTheApi) {
    size_t exported = 0;
    for (const ElfSymbol& symbol : read_elf_symbols(QELRNG_API_LIBRARY_PATH, true)) {
        if (!symbol.defined || !symbol.global) continue;
        ++exported;
        EXPECT_EQ(symbol.name.rfind("qelrng_", 0), 0u) << symbol.name;
    }
    EXPECT_GE(exported, 18u);
}

}  // namespace
