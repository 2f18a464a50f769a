// rng_advance and rng_substream against the draws they stand for. For every method that
// advances, an advance by n leaves the state exactly where n native draws leave it, from
// the start of a block and from inside one, for distances across the blocks of Threefry
// and the Twisters and beyond the degree of every characteristic polynomial; advances add
// up; PCG agrees with pcg-cpp's advance. The methods that cannot advance
// refuse and change nothing.
#include "engine/rng_advance.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <pcg_random.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/word_distance.h"
#include "methods/mt/mt32.h"
#include "methods/threefry/threefry.h"
#include "settings/message_ids.h"
#include "tests/support/generator_objects.h"
#include "tests/support/host_fixture.h"

namespace {

// The methods whose step cannot be advanced: a hash, a non-linear sum, the hardware.
const std::set<std::string> kCannotAdvance = {"MH3", "XOR128", "RDRAND"};

bool advances(const std::string& method) {
    return kCannotAdvance.count(method) == 0;
}

// One native word: 64 bits for the 64-bit methods, 32 (or 31) for the others.
uint64_t draw_native(RngObject& object) {
    void* state = object.state[0];
    return object.method->word_width == 64 ? object.method->next_u64(state)
                                           : object.method->next_u32(state);
}

void draw_native(RngObject& object, uint64_t count) {
    for (uint64_t i = 0; i < count; ++i) draw_native(object);
}

std::vector<uint64_t> next_words(RngObject& object, int count) {
    std::vector<uint64_t> words;
    for (int i = 0; i < count; ++i) words.push_back(draw_native(object));
    return words;
}

bool same_state(const RngObject& a, const RngObject& b) {
    return std::memcmp(a.state_area, b.state_area, sizeof a.state_area) == 0;
}

// Two objects alike, the state areas byte for byte.
struct Twins {
    RngObject* advancing;
    RngObject* drawing;
};

Twins twins(const std::string& method, uint64_t seed = 20260101) {
    return {object_with(method, seed, 0x2545F491), object_with(method, seed, 0x2545F491)};
}

// The period of the object's sequence in native words where an advance can reach it; the
// other methods' periods lie beyond every distance (2^256 - 1 stands for them). SUBKEY's
// is its key's: 2^W over the largest power of two dividing the key.
WordDistance period_of(const std::string& method, const RngObject& object) {
    if (method == "SUBKEY32" || method == "SUBKEY64") {
        const int width = object.method->word_width;
        const uint64_t key = width == 64 ? reinterpret_cast<const uint64_t*>(object.state[0])[1]
                                         : reinterpret_cast<const uint32_t*>(object.state[0])[1];
        return key == 0 ? WordDistance::of(1)
                        : WordDistance::stride_times(1, width - __builtin_ctzll(key));
    }
    const std::map<std::string, WordDistance> kShortPeriods = {
        {"XOR64", WordDistance::of(~0ULL)},       {"PCG64I", WordDistance::of(0, 1)},
        {"PCG32I", WordDistance::of(1ULL << 32)}, {"RANUNI", WordDistance::of(0x7FFFFFFEULL)},
        {"FRY2X32", WordDistance::of(0, 2)},      {"FRY2X64", WordDistance::stride_times(1, 129)},
    };
    const auto found = kShortPeriods.find(method);
    return found != kShortPeriods.end() ? found->second
                                        : WordDistance{{~0ULL, ~0ULL, ~0ULL, ~0ULL}};
}

bool within_period(const std::string& method, const RngObject& object, uint64_t low,
                   uint64_t high = 0) {
    return WordDistance::of(low, high).below(period_of(method, object));
}

using RngAdvanceTest = EngineHostTest;

TEST_F(RngAdvanceTest, AnAdvanceLeavesTheStateWhereAsManyDrawsLeaveIt) {
    // Words drawn before: none (the Twisters start with a used-up block), one, inside a
    // 64-bit Twister block and at the end of a 32-bit one.
    const uint64_t kWordsBefore[] = {0, 1, 311, 624};
    // Around the blocks (2 and 4 words, 312 and 624), below and beyond the degrees of the
    // characteristic polynomials (64 to 19937 bits), and far beyond them.
    const uint64_t kDistances[] = {0,    1,    2,     3,     4,     5,     311,   312,
                                   313,  623,  624,   625,   1023,  1024,  1025,  1247,
                                   1248, 4097, 19936, 19937, 19938, 50000, 123457};
    for (const std::string& method : every_method_name()) {
        if (!advances(method)) continue;
        for (const uint64_t before : kWordsBefore) {
            for (const uint64_t distance : kDistances) {
                SCOPED_TRACE(method + " after " + std::to_string(before) + " words, by " +
                             std::to_string(distance));
                const Twins t = twins(method);
                // SUBKEY32's key here, with the stream 0 packed below it, repeats after 2^11.
                if (!within_period(method, *t.advancing, distance)) continue;
                draw_native(*t.advancing, before);
                draw_native(*t.drawing, before);
                ASSERT_EQ(rng_advance(t.advancing, distance, 0), 0u);
                draw_native(*t.drawing, distance);
                ASSERT_TRUE(same_state(*t.advancing, *t.drawing));
                ASSERT_EQ(next_words(*t.advancing, 700), next_words(*t.drawing, 700));
            }
        }
    }
}

// Two MT32 objects whose next regeneration makes word 0 of the block zero:
// twist(0, 2, 1) = 1 ^ (2 >> 1).
Twins twins_before_a_zero_word() {
    const Twins t = twins("MT32");
    for (RngObject* object : {t.advancing, t.drawing}) {
        auto& s = *reinterpret_cast<Mt32::State*>(object->state[0]);
        s.words[0] = 0;
        s.words[1] = 2;
        s.words[Mt32::kMiddle] = 1;
        s.index = Mt32::kWords;
    }
    return t;
}

TEST_F(RngAdvanceTest, AThirtyTwoBitTwistersDistanceCountsAZeroWordThatItsDrawsSkip) {
    // One draw regenerates, skips the zero word and takes word 1: two words of the recurrence.
    const Twins two = twins_before_a_zero_word();
    ASSERT_EQ(rng_advance(two.advancing, 2, 0), 0u);
    draw_native(*two.drawing);
    ASSERT_TRUE(same_state(*two.advancing, *two.drawing));
    // An advance by one word stops after the zero word; the next draw takes word 1, as the
    // one draw does.
    const Twins one = twins_before_a_zero_word();
    ASSERT_EQ(rng_advance(one.advancing, 1, 0), 0u);
    const auto& s = *reinterpret_cast<Mt32::State*>(one.advancing->state[0]);
    EXPECT_EQ(s.index, 1);
    EXPECT_EQ(s.words[0], 0u);
    EXPECT_EQ(draw_native(*one.advancing), draw_native(*one.drawing));
}

TEST_F(RngAdvanceTest, AdvancesAddUp) {
    struct Split {
        uint64_t a_low, a_high, b_low, b_high;
    };
    const Split kSplits[] = {
        {12345, 0, 0, 1},                  // 2^64 in one piece
        {0xFFFFFFFFFFFFFFFFULL, 0, 1, 0},  // the carry into the high half
        {0x9E3779B97F4A7C15ULL, 0x1234, 0xF00D, 1ULL << 62},
        {7, 0x7FFFFFFFFFFFFFFFULL, 0xFFFFFFFFFFFFFFFBULL, 0x7FFFFFFFFFFFFFFFULL},
    };
    for (const std::string& method : every_method_name()) {
        if (!advances(method)) continue;
        for (const Split& s : kSplits) {
            SCOPED_TRACE(method + " " + std::to_string(s.a_low) + " + " + std::to_string(s.b_low));
            const Twins t = twins(method);
            const uint64_t low = s.a_low + s.b_low;
            const uint64_t high = s.a_high + s.b_high + (low < s.a_low ? 1 : 0);
            // Distances past a short period are refused (below).
            if (!within_period(method, *t.advancing, low, high)) continue;
            draw_native(*t.advancing, 3);
            draw_native(*t.drawing, 3);
            ASSERT_EQ(rng_advance(t.advancing, s.a_low, s.a_high), 0u);
            ASSERT_EQ(rng_advance(t.advancing, s.b_low, s.b_high), 0u);
            ASSERT_EQ(rng_advance(t.drawing, low, high), 0u);
            ASSERT_TRUE(same_state(*t.advancing, *t.drawing));
        }
    }
}

// An object of PCG64I or PCG32I seeded with s and keyed with k through the slots, as the
// published engines constructed from (s, k) are; the object's own key road packs a stream
// below the key.
RngObject* pcg_object(const char* method, uint64_t s, uint64_t k) {
    RngObject* object = object_with(method, s, 0);
    const RngMethod& record = *object->method;
    if (record.word_width == 64) {
        record.seed_u64(object->state[0], s);
        record.key_u64(object->state[0], k);
    } else {
        record.seed_u32(object->state[0], static_cast<uint32_t>(s));
        record.key_u32(object->state[0], static_cast<uint32_t>(k));
    }
    return object;
}

TEST_F(RngAdvanceTest, PcgAdvancesAsPcgCppAdvances) {
    const uint64_t kDistances[] = {1, 1000003, 0x8000000000000000ULL, 0xFEDCBA9876543210ULL};
    for (const uint64_t distance : kDistances) {
        SCOPED_TRACE(distance);
        RngObject* pcg64 = pcg_object("PCG64I", 42, 54);
        pcg64_once_insecure reference64(42, 54);
        ASSERT_EQ(rng_advance(pcg64, distance, 0), 0u);
        reference64.advance(distance);
        for (int i = 0; i < 100; ++i) ASSERT_EQ(draw_native(*pcg64), reference64());

        RngObject* pcg32 = pcg_object("PCG32I", 42, 54);
        pcg32_once_insecure reference32(42, 54);
        ASSERT_EQ(rng_advance(pcg32, distance & 0xFFFFFFFF, 0), 0u);
        reference32.advance(static_cast<uint32_t>(distance));
        for (int i = 0; i < 100; ++i) ASSERT_EQ(draw_native(*pcg32), reference32());
    }
}

TEST_F(RngAdvanceTest, ThreefryCountersCarryAcrossTheirWords) {
    // 2^64 words past counter word 0's last value: the low counter word carries.
    struct Case {
        const char* method;
        uint64_t low, high;
    };
    const Case kCases[] = {{"FRY2X64", 0, 2}, {"FRY2X64", 0xFFFFFFFFFFFFFFFFULL, 1},
                           {"FRY4X64", 0, 4}, {"FRY4X64", 3, 0xFFFFFFFFFFFFFFFFULL},
                           {"FRY2X32", 0, 1}, {"FRY2X32", 0xFFFFFFFFFFFFFFFFULL, 0}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.method) + " " + std::to_string(c.high));
        // The same distance in two pieces, the second of them drawn.
        const Twins t = twins(c.method);
        ASSERT_EQ(rng_advance(t.advancing, c.low, c.high), 0u);
        const uint64_t rest = 5;
        ASSERT_EQ(rng_advance(t.drawing, c.low - rest, c.high - (c.low < rest ? 1 : 0)), 0u);
        draw_native(*t.drawing, rest);
        ASSERT_TRUE(same_state(*t.advancing, *t.drawing));
        ASSERT_EQ(next_words(*t.advancing, 9), next_words(*t.drawing, 9));
    }
}

TEST_F(RngAdvanceTest, MethodsThatCannotAdvanceRefuseAndChangeNothing) {
    for (const std::string& method : every_method_name()) {
        if (advances(method)) continue;
        SCOPED_TRACE(method);
        RngObject* object = object_with(method, 99, 0);
        std::vector<uint8_t> before(sizeof(RngObject));
        std::memcpy(before.data(), object, sizeof(RngObject));
        EXPECT_EQ(rng_advance(object, 1, 0), kStatusCannotAdvance);
        EXPECT_EQ(rng_substream(object, 1), kStatusCannotAdvance);
        EXPECT_EQ(std::memcmp(before.data(), object, sizeof(RngObject)), 0);
    }
}

TEST_F(RngAdvanceTest, ObjectsWithoutAMethodOrStateAreRefused) {
    EXPECT_EQ(rng_advance(nullptr, 1, 0), kStatusNoObject);
    EXPECT_EQ(rng_substream(nullptr, 1), kStatusNoObject);
    RngObject* object = object_with("SUBKEY64", 5, 3);
    object->state[0] = nullptr;
    EXPECT_EQ(rng_advance(object, 1, 0), kStatusNoObject);
    object->state[0] = object->state_area;
    object->method = nullptr;
    EXPECT_EQ(rng_substream(object, 1), kStatusNoObject);
}

TEST_F(RngAdvanceTest, ASubstreamIsTheSeededSequenceAdvancedByItsStride) {
    // The stride of each method, as a power of two of words.
    struct Stride {
        const char* method;
        int shift;
    };
    const Stride kStrides[] = {{"PCG64I", 48},   {"PCG32I", 24},  {"RANUNI", 23},
                               {"FRY2X64", 65},  {"FRY2X32", 33}, {"FRY4X64", 130},
                               {"SUBKEY32", 24}, {"SUBKEY64", 48}};
    const uint64_t kIndexes[] = {0, 1, 5, 0xFFFFFFFFFFFFFFFFULL};
    for (const Stride& stride : kStrides) {
        for (const uint64_t index : kIndexes) {
            const WordDistance distance = WordDistance::stride_times(index, stride.shift);
            if (distance.words[2] != 0 || distance.words[3] != 0) continue;
            SCOPED_TRACE(std::string(stride.method) + " " + std::to_string(index));
            const Twins t = twins(stride.method);
            draw_native(*t.advancing, 7);  // a substream starts from the seed, not from here
            // A substream that the period does not hold whole, (index + 1) * stride words,
            // would overlap another.
            const WordDistance whole_substreams =
                period_of(stride.method, *t.advancing).shifted_down(stride.shift);
            if (index != 0 && !WordDistance::of(index).below(whole_substreams)) {
                draw_native(*t.drawing, 7);
                ASSERT_EQ(rng_substream(t.advancing, index), kStatusBeyondPeriod);
                ASSERT_TRUE(same_state(*t.advancing, *t.drawing));
                continue;
            }
            ASSERT_EQ(rng_substream(t.advancing, index), 0u);
            ASSERT_EQ(rng_advance(t.drawing, distance.words[0], distance.words[1]), 0u);
            ASSERT_TRUE(same_state(*t.advancing, *t.drawing));
        }
    }
}

TEST_F(RngAdvanceTest, ThreefrySubstreamsAreACounterWordOfTheirOwn) {
    const uint64_t kIndex = 0xFEDCBA9876543210ULL;
    RngObject* fry2x64 = object_with("FRY2X64", 3, 0);
    ASSERT_EQ(rng_substream(fry2x64, kIndex), 0u);
    EXPECT_EQ(reinterpret_cast<Fry2x64::State*>(fry2x64->state[0])->counter,
              (ThreefryWords<uint64_t, 2>{1, kIndex}));
    RngObject* fry4x64 = object_with("FRY4X64", 3, 0);
    ASSERT_EQ(rng_substream(fry4x64, kIndex), 0u);
    EXPECT_EQ(reinterpret_cast<Fry4x64::State*>(fry4x64->state[0])->counter,
              (ThreefryWords<uint64_t, 4>{1, 0, kIndex, 0}));
    // FRY2X32's high counter word holds 2^32 substreams; a larger index would wrap onto one.
    RngObject* fry2x32 = object_with("FRY2X32", 3, 0);
    EXPECT_EQ(rng_substream(fry2x32, kIndex), kStatusBeyondPeriod);
    ASSERT_EQ(rng_substream(fry2x32, kIndex & 0xFFFFFFFF), 0u);
    EXPECT_EQ(reinterpret_cast<Fry2x32::State*>(fry2x32->state[0])->counter,
              (ThreefryWords<uint32_t, 2>{1, 0x76543210U}));
}

TEST_F(RngAdvanceTest, NothingOverlapsInSilence) {
    // The last substream that fits whole in the period and the first that does not, the
    // longest distance below the period and the period itself. PCG64I's substream 65536
    // and PCG32I's 256 were substream 0 again.
    struct Bound {
        const char* method;
        uint64_t substreams;  // the first index refused
        uint64_t period_low, period_high;
    };
    const Bound kBounds[] = {
        {"PCG64I", 1ULL << 16, 0, 1},  {"PCG32I", 1ULL << 8, 1ULL << 32, 0},
        {"XOR64", 65535, ~0ULL, 0},    {"RANUNI", 255, 0x7FFFFFFE, 0},
        {"FRY2X32", 1ULL << 32, 0, 2},
    };
    for (const Bound& b : kBounds) {
        SCOPED_TRACE(b.method);
        RngObject* object = object_with(b.method, 77, 5);
        EXPECT_EQ(rng_substream_count(object), b.substreams);
        ASSERT_EQ(rng_substream(object, b.substreams - 1), 0u);
        const std::vector<uint8_t> before(object->state_area,
                                          object->state_area + sizeof object->state_area);
        auto unchanged = [&] {
            return std::equal(before.begin(), before.end(), object->state_area);
        };
        EXPECT_EQ(rng_substream(object, b.substreams), kStatusBeyondPeriod);
        EXPECT_TRUE(unchanged());
        EXPECT_EQ(rng_jump(object, b.substreams), kStatusBeyondPeriod);
        EXPECT_EQ(rng_advance(object, b.period_low, b.period_high), kStatusBeyondPeriod);
        EXPECT_EQ(rng_advance(object, ~0ULL, ~0ULL), kStatusBeyondPeriod);
        EXPECT_TRUE(unchanged());
        const uint64_t below_low = b.period_low - 1;
        const uint64_t below_high = b.period_high - (b.period_low == 0 ? 1 : 0);
        EXPECT_EQ(rng_advance(object, below_low, below_high), 0u);
    }
    // The methods whose periods hold every 64-bit index and every 128-bit distance.
    for (const char* method :
         {"MT32", "MT64", "XOR1024", "XOR4096", "XORGENS", "FRY2X64", "FRY4X64"}) {
        SCOPED_TRACE(method);
        RngObject* object = object_with(method, 77, 5);
        EXPECT_EQ(rng_substream_count(object), ~0ULL);
        EXPECT_EQ(rng_jump(object, ~0ULL), 0u);
        EXPECT_EQ(rng_advance(object, ~0ULL, ~0ULL), 0u);
    }
    // SUBKEY's period is its key's: an odd key runs through 2^32 words, the key 2^21 (the
    // key 1 with the stream 0 packed below it) through 2^11, and the key 0 through one.
    struct SubkeyCase {
        uint32_t key;
        uint64_t substreams;
        uint64_t period;
    };
    for (const SubkeyCase& c : {SubkeyCase{0x2545F491, 256, 1ULL << 32},
                                SubkeyCase{1U << 21, 1, 1ULL << 11}, SubkeyCase{0, 1, 1}}) {
        SCOPED_TRACE(c.key);
        RngObject* object = object_with("SUBKEY32", 77, 0);
        reinterpret_cast<uint32_t*>(object->state[0])[1] = c.key;
        EXPECT_EQ(rng_substream_count(object), c.substreams);
        EXPECT_EQ(rng_jump(object, c.substreams), kStatusBeyondPeriod);
        EXPECT_EQ(rng_advance(object, c.period, 0), kStatusBeyondPeriod);
        EXPECT_EQ(rng_advance(object, c.period - 1, 0), 0u);
    }
}

}  // namespace
