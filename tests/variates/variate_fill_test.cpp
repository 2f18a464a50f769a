// The fill machinery on every method: a fill equals its values drawn one word at a time,
// on any number of threads and pieces; a slice computed alone equals the same slice of the
// whole fill and leaves the object where the whole fill does; methods that cannot advance
// fill but refuse to skip; a Twister's zero word, which the draws pass over, does not
// change a threaded fill; refused parameters draw and write nothing.
#include "variates/variate_fill.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/rng_advance.h"
#include "engine/rng_fill.h"
#include "methods/mt/mt32.h"
#include "settings/message_ids.h"
#include "tests/support/generator_objects.h"
#include "tests/support/host_fixture.h"
#include "tests/support/variate_word_reference.h"
#include "variates/bounded_integers.h"
#include "variates/exponential.h"
#include "variates/normal.h"
#include "variates/uniform_range.h"
#include "variates/variate_fills.h"

namespace {

using variates::WordWidth;

bool same_state(const RngObject& a, const RngObject& b) {
    return std::memcmp(a.state_area, b.state_area, sizeof a.state_area) == 0;
}

// The variates the machinery is tried with: one of each width of word and of value.
struct VariateCase {
    const char* name;
    WordWidth width;
    size_t value_bytes;
    // Fills `count` values through the variate's own fill, into out, in pieces of at
    // least `least` values.
    uint32_t (*fill)(RngObject*, void* out, uint64_t count, uint32_t threads, uint64_t least);
    // The value of one word, as bytes: the reference.
    void (*value_of)(uint64_t word, void* out);
};

constexpr int32_t kLow = -7;
constexpr int32_t kHigh = 992;  // [-7, 992]: 1000 values

const VariateCase kVariates[] = {
    {"integers_i32", WordWidth::k64, 4,
     [](RngObject* o, void* out, uint64_t n, uint32_t t, uint64_t least) {
         return variates::fill_integers<int32_t>(o, kLow, kHigh, static_cast<int32_t*>(out), n, t,
                                                 least);
     },
     [](uint64_t w, void* out) {
         const int32_t v = kLow + static_cast<int32_t>(variates::bounded_of_word(w, 1000));
         std::memcpy(out, &v, sizeof v);
     }},
    {"integers_u64_whole", WordWidth::k64, 8,
     [](RngObject* o, void* out, uint64_t n, uint32_t t, uint64_t least) {
         return variates::fill_integers<uint64_t>(o, 0, UINT64_MAX, static_cast<uint64_t*>(out), n,
                                                  t, least);
     },
     [](uint64_t w, void* out) { std::memcpy(out, &w, sizeof w); }},
    {"integers_i64_wide", WordWidth::k64, 8,
     [](RngObject* o, void* out, uint64_t n, uint32_t t, uint64_t least) {
         return variates::fill_integers<int64_t>(o, INT64_MIN + 5, INT64_MAX / 3,
                                                 static_cast<int64_t*>(out), n, t, least);
     },
     [](uint64_t w, void* out) {
         const uint64_t low = static_cast<uint64_t>(INT64_MIN + 5);
         const uint64_t range = static_cast<uint64_t>(INT64_MAX / 3) - low + 1;
         const uint64_t v = low + variates::bounded_of_word(w, range);
         std::memcpy(out, &v, sizeof v);
     }},
    {"uniform", WordWidth::k64, 8,
     [](RngObject* o, void* out, uint64_t n, uint32_t t, uint64_t least) {
         return variates::fill_uniform(o, -3.0, 5.0, static_cast<double*>(out), n, t, least);
     },
     [](uint64_t w, void* out) {
         const double v = variates::uniform_in(w, variates::UniformInterval<double>::of(-3.0, 5.0));
         std::memcpy(out, &v, sizeof v);
     }},
    {"uniform_f32", WordWidth::k32, 4,
     [](RngObject* o, void* out, uint64_t n, uint32_t t, uint64_t least) {
         return variates::fill_uniform_f32(o, 2.0F, 3.0F, static_cast<float*>(out), n, t, least);
     },
     [](uint64_t w, void* out) {
         const float v = variates::uniform_in(static_cast<uint32_t>(w),
                                              variates::UniformInterval<float>::of(2.0F, 3.0F));
         std::memcpy(out, &v, sizeof v);
     }},
    {"normal", WordWidth::k64, 8,
     [](RngObject* o, void* out, uint64_t n, uint32_t t, uint64_t least) {
         return variates::fill_normal(o, 1.5, 0.25, static_cast<double*>(out), n, t, least);
     },
     [](uint64_t w, void* out) {
         const double v = 1.5 + 0.25 * variates::standard_normal(w);
         std::memcpy(out, &v, sizeof v);
     }},
    {"standard_normal", WordWidth::k64, 8,
     [](RngObject* o, void* out, uint64_t n, uint32_t t, uint64_t least) {
         return variates::fill_normal(o, 0.0, 1.0, static_cast<double*>(out), n, t, least);
     },
     [](uint64_t w, void* out) {
         const double v = variates::standard_normal(w);
         std::memcpy(out, &v, sizeof v);
     }},
    {"normal_f32", WordWidth::k32, 4,
     [](RngObject* o, void* out, uint64_t n, uint32_t t, uint64_t least) {
         return variates::fill_normal_f32(o, -1.0F, 3.0F, static_cast<float*>(out), n, t, least);
     },
     [](uint64_t w, void* out) {
         const float v = -1.0F + 3.0F * variates::standard_normal_f32(static_cast<uint32_t>(w));
         std::memcpy(out, &v, sizeof v);
     }},
    {"exponential", WordWidth::k64, 8,
     [](RngObject* o, void* out, uint64_t n, uint32_t t, uint64_t least) {
         return variates::fill_exponential(o, 2.0, static_cast<double*>(out), n, t, least);
     },
     [](uint64_t w, void* out) {
         const double v = 0.0 + 2.0 * variates::standard_exponential(w);
         std::memcpy(out, &v, sizeof v);
     }},
};

// The values of `count` words drawn one at a time from the object's word slots.
std::vector<uint8_t> one_word_at_a_time(RngObject* object, const VariateCase& variate,
                                        uint64_t count) {
    std::vector<uint8_t> bytes(count * variate.value_bytes);
    for (uint64_t i = 0; i < count; ++i) {
        variate.value_of(next_variate_word(object, variate.width),
                         bytes.data() + i * variate.value_bytes);
    }
    return bytes;
}

constexpr uint8_t kUntouched = 0xA5;

// A fill in pieces of at least `least` values, with one value's room beyond it that must
// stay untouched.
std::vector<uint8_t> filled(RngObject* object, const VariateCase& variate, uint64_t count,
                            uint32_t threads = 1, uint64_t least = variates::kOwnLeastPiece) {
    std::vector<uint8_t> bytes((count + 1) * variate.value_bytes, kUntouched);
    EXPECT_EQ(variate.fill(object, bytes.data(), count, threads, least), 0u);
    return bytes;
}

// Methods whose words can be drawn twice alike (all but the hardware's).
std::vector<std::string> repeatable_methods() {
    std::vector<std::string> names;
    for (const std::string& name : every_method_name())
        if (name != "RDRAND") names.push_back(name);
    return names;
}

struct Twins {
    RngObject* a;
    RngObject* b;
};

// An object of the method, seeded and keyed. SUBKEY takes the stream in its key's low bits:
// the stream 1 makes the key odd, so that its period (2^32 or 2^64 words, not 2^11 or 2^21)
// holds the slices, whose skips past a period are refused.
RngObject* seeded_object(const std::string& method) {
    RngObject* object = object_with(method, 20261231, 0x2545F491);
    if (method.rfind("SUBKEY", 0) == 0) {
        object->stream = 1;
        rng_init(object);
    }
    return object;
}

Twins twins_of(const std::string& method) {
    return {seeded_object(method), seeded_object(method)};
}

using VariateFillTest = EngineHostTest;

TEST_F(VariateFillTest, AFillIsItsValuesDrawnOneWordAtATime) {
    // 5000 values: more than one chunk of words for every width.
    constexpr uint64_t kCount = 5000;
    for (const std::string& method : repeatable_methods()) {
        for (const VariateCase& variate : kVariates) {
            SCOPED_TRACE(method + " " + variate.name);
            const Twins twins = twins_of(method);
            std::vector<uint8_t> bytes = filled(twins.a, variate, kCount, 1);
            const std::vector<uint8_t> expected = one_word_at_a_time(twins.b, variate, kCount);
            ASSERT_EQ(std::memcmp(bytes.data(), expected.data(), expected.size()), 0);
            ASSERT_EQ(bytes.back(), kUntouched);
            ASSERT_TRUE(same_state(*twins.a, *twins.b));
        }
    }
}

TEST_F(VariateFillTest, EveryThreadCountAndSplitGivesTheOneThreadFill) {
    constexpr uint64_t kCount = 3001;
    for (const std::string& method : repeatable_methods()) {
        for (const VariateCase& variate : kVariates) {
            for (const uint32_t threads : {2u, 3u, 8u}) {
                SCOPED_TRACE(method + " " + variate.name + " threads " + std::to_string(threads));
                const Twins twins = twins_of(method);
                const std::vector<uint8_t> serial = filled(twins.a, variate, kCount);
                const std::vector<uint8_t> parallel = filled(twins.b, variate, kCount, threads, 16);
                ASSERT_EQ(parallel, serial);
                ASSERT_TRUE(same_state(*twins.a, *twins.b));
            }
        }
    }
}

TEST_F(VariateFillTest, OnRanuniAValueTakesThreeDrawsOrTwoOnEveryThreadCount) {
    // RANUNI's draws lie below 2^31: a 64-bit value's word is three of them, a 32-bit
    // value's two, so a fill of n values moves the object 3n or 2n draws on any thread count.
    constexpr uint64_t kCount = 2001;
    for (const VariateCase& variate : kVariates) {
        const Twins twins = twins_of("RANUNI");
        const std::vector<uint8_t> expected = one_word_at_a_time(twins.b, variate, kCount);
        RngObject* advanced = seeded_object("RANUNI");
        const uint64_t draws = kCount * (variate.width == WordWidth::k64 ? 3 : 2);
        ASSERT_EQ(rng_advance(advanced, draws, 0), 0u);
        ASSERT_TRUE(same_state(*advanced, *twins.b));
        for (const uint32_t threads : {1u, 2u, 7u}) {
            SCOPED_TRACE(std::string(variate.name) + " threads " + std::to_string(threads));
            RngObject* object = seeded_object("RANUNI");
            const std::vector<uint8_t> bytes = filled(object, variate, kCount, threads, 16);
            ASSERT_EQ(std::memcmp(bytes.data(), expected.data(), expected.size()), 0);
            ASSERT_TRUE(same_state(*object, *advanced));
        }
    }
}

bool cannot_advance(const std::string& method) {
    return method == "XOR128" || method == "MH3";
}

TEST_F(VariateFillTest, ASliceAloneIsTheSliceOfTheWholeFill) {
    // [a, b) of a fill of n: skip(a), fill b - a, skip(n - b) gives the same values and
    // leaves the object where the whole fill does.
    constexpr uint64_t kWhole = 2500;
    const uint64_t kSlices[][2] = {{0, 2500},   {0, 1},       {1, 2},
                                   {777, 2049}, {2499, 2500}, {900, 900}};
    for (const std::string& method : repeatable_methods()) {
        if (cannot_advance(method)) continue;
        for (const VariateCase& variate : kVariates) {
            SCOPED_TRACE(method + " " + variate.name);
            const Twins twins = twins_of(method);
            const std::vector<uint8_t> whole = filled(twins.a, variate, kWhole);
            for (const auto& slice : kSlices) {
                RngObject* alone = seeded_object(method);
                ASSERT_EQ(variates::skip(alone, slice[0], variate.width), 0u);
                const std::vector<uint8_t> part = filled(alone, variate, slice[1] - slice[0]);
                ASSERT_EQ(variates::skip(alone, kWhole - slice[1], variate.width), 0u);
                ASSERT_EQ(std::memcmp(part.data(), whole.data() + slice[0] * variate.value_bytes,
                                      (slice[1] - slice[0]) * variate.value_bytes),
                          0)
                    << slice[0] << ".." << slice[1];
                ASSERT_TRUE(same_state(*alone, *twins.a));
            }
        }
    }
}

TEST_F(VariateFillTest, MethodsThatCannotAdvanceFillButRefuseToSkip) {
    for (const std::string method : {"XOR128", "MH3"}) {
        SCOPED_TRACE(method);
        const Twins twins = twins_of(method);
        for (const WordWidth width : {WordWidth::k64, WordWidth::k32}) {
            EXPECT_EQ(variates::skip(twins.b, 5, width), kStatusCannotAdvance);
        }
        EXPECT_TRUE(same_state(*twins.a, *twins.b));
        // Asked for many threads, they fill on one, with the one-thread values.
        const std::vector<uint8_t> serial = filled(twins.a, kVariates[0], 4000);
        const std::vector<uint8_t> parallel = filled(twins.b, kVariates[0], 4000, 8, 16);
        EXPECT_EQ(parallel, serial);
        EXPECT_TRUE(same_state(*twins.a, *twins.b));
    }
}

TEST_F(VariateFillTest, ATwistersZeroWordIsAWordOfTheVariatesToo) {
    // A zero word put into an MT32 block, which the draws pass over and the advance counts:
    // the variates read it as a word like any other, so a threaded fill and a slice that
    // starts beyond it, computed alone, are still the whole fill's.
    constexpr uint64_t kWhole = 2000;
    const auto with_zero_word = [] {
        RngObject* object = object_with("MT32", 20261231, 0);
        object->method->next_u32(object->state[0]);  // makes the block the zero goes into
        auto& state = *static_cast<Mt32::State*>(object->state[0]);
        state.words[state.index + 301] = 0;
        return object;
    };
    {
        // The draws pass over the zero word: they are not the variates' words.
        RngObject* drawn = with_zero_word();
        RngObject* counted = with_zero_word();
        std::vector<uint32_t> draws(400);
        rng_fill(drawn, kRngSlotNextU32, draws.data(), draws.size());
        const std::vector<uint8_t> floats = filled(counted, kVariates[4], 400);
        float expected;
        const auto unit = variates::UniformInterval<float>::of(2.0F, 3.0F);
        expected = variates::uniform_in(draws[301], unit);
        EXPECT_NE(std::memcmp(floats.data() + 301 * 4, &expected, 4), 0);
        expected = variates::uniform_in(uint32_t{0}, unit);
        EXPECT_EQ(std::memcmp(floats.data() + 301 * 4, &expected, 4), 0);
    }
    for (const VariateCase& variate : kVariates) {
        SCOPED_TRACE(variate.name);
        RngObject* whole_object = with_zero_word();
        const std::vector<uint8_t> whole = filled(whole_object, variate, kWhole);
        RngObject* threaded = with_zero_word();
        EXPECT_EQ(filled(threaded, variate, kWhole, 7, 16), whole);
        EXPECT_TRUE(same_state(*threaded, *whole_object));
        RngObject* alone = with_zero_word();
        ASSERT_EQ(variates::skip(alone, 1500, variate.width), 0u);
        const std::vector<uint8_t> part = filled(alone, variate, kWhole - 1500);
        EXPECT_EQ(std::memcmp(part.data(), whole.data() + 1500 * variate.value_bytes,
                              (kWhole - 1500) * variate.value_bytes),
                  0);
        EXPECT_TRUE(same_state(*alone, *whole_object));
    }
}

TEST_F(VariateFillTest, TheSkipOfAThirtyTwoBitMethodCountsTwoWordsForEverySixtyFourBitValue) {
    // 2^63 + 3 values of 64-bit words: a distance beyond 64 bits of native words, within
    // FRY2X32's period of 2^65 words (PCG32I's 2^32 refuses it).
    const Twins twins = twins_of("FRY2X32");
    ASSERT_EQ(variates::skip(twins.a, (uint64_t{1} << 63) + 3, WordWidth::k64), 0u);
    ASSERT_EQ(rng_advance(twins.b, 6, 1), 0u);
    EXPECT_TRUE(same_state(*twins.a, *twins.b));
}

TEST_F(VariateFillTest, RefusedParametersDrawAndWriteNothing) {
    struct Refusal {
        const char* name;
        uint32_t status;
        uint32_t (*call)(RngObject*, void* out);
    };
    const Refusal kRefusals[] = {
        {"a > b", kStatusBadParameter,
         [](RngObject* o, void* out) {
             return variates::fill_uniform(o, 2.0, 1.0, static_cast<double*>(out), 4, 1);
         }},
        {"a == b", kStatusBadParameter,
         [](RngObject* o, void* out) {
             return variates::fill_uniform(o, 1.0, 1.0, static_cast<double*>(out), 4, 1);
         }},
        {"NaN", kStatusBadParameter,
         [](RngObject* o, void* out) {
             return variates::fill_uniform(o, std::nan(""), 1.0, static_cast<double*>(out), 4, 1);
         }},
        {"infinite b", kStatusBadParameter,
         [](RngObject* o, void* out) {
             return variates::fill_uniform(o, 0.0, INFINITY, static_cast<double*>(out), 4, 1);
         }},
        {"infinite width", kStatusBadParameter,
         [](RngObject* o, void* out) {
             return variates::fill_uniform(o, -1e308, 1e308, static_cast<double*>(out), 4, 1);
         }},
        {"float width", kStatusBadParameter,
         [](RngObject* o, void* out) {
             return variates::fill_uniform_f32(o, -3e38F, 3e38F, static_cast<float*>(out), 4, 1);
         }},
        {"sd < 0", kStatusBadParameter,
         [](RngObject* o, void* out) {
             return variates::fill_normal(o, 0.0, -1.0, static_cast<double*>(out), 4, 1);
         }},
        {"infinite mean", kStatusBadParameter,
         [](RngObject* o, void* out) {
             return variates::fill_normal(o, -INFINITY, 1.0, static_cast<double*>(out), 4, 1);
         }},
        {"NaN sd of floats", kStatusBadParameter,
         [](RngObject* o, void* out) {
             return variates::fill_normal_f32(o, 0.0F, NAN, static_cast<float*>(out), 4, 1);
         }},
        {"scale < 0", kStatusBadParameter,
         [](RngObject* o, void* out) {
             return variates::fill_exponential(o, -0.5, static_cast<double*>(out), 4, 1);
         }},
        {"infinite scale", kStatusBadParameter,
         [](RngObject* o, void* out) {
             return variates::fill_exponential(o, INFINITY, static_cast<double*>(out), 4, 1);
         }},
        {"lo > hi", kStatusBadParameter,
         [](RngObject* o, void* out) {
             return variates::fill_integers<int64_t>(o, 1, 0, static_cast<int64_t*>(out), 4, 1);
         }},
        {"null buffer", kStatusNoObject,
         [](RngObject* o, void*) {
             return variates::fill_integers<uint32_t>(o, 0, 9, nullptr, 4, 1);
         }},
        {"size overflow", kStatusSizeOverflow,
         [](RngObject* o, void* out) {
             return variates::fill_integers<uint32_t>(o, 0, 9, static_cast<uint32_t*>(out),
                                                      UINT64_MAX / 2, 1);
         }},
    };
    for (const Refusal& refusal : kRefusals) {
        SCOPED_TRACE(refusal.name);
        const Twins twins = twins_of("MT64");
        std::vector<uint8_t> out(64, kUntouched);
        EXPECT_EQ(refusal.call(twins.a, out.data()), refusal.status);
        EXPECT_EQ(out, std::vector<uint8_t>(64, kUntouched));
        EXPECT_TRUE(same_state(*twins.a, *twins.b));
    }
    EXPECT_EQ(variates::fill_uniform(nullptr, 0.0, 1.0, nullptr, 0, 1), kStatusNoObject);
    // A count of 0 draws nothing and needs no buffer.
    const Twins twins = twins_of("MT64");
    EXPECT_EQ(variates::fill_uniform(twins.a, 0.0, 1.0, nullptr, 0, 1), 0u);
    EXPECT_TRUE(same_state(*twins.a, *twins.b));
}

}  // namespace
