// The generator object: creation, initialisation and the order in which its
// configuration reaches the method's slots.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/double_words.h"
#include "engine/rng_object.h"
#include "engine/seed_sources.h"
#include "settings/message_ids.h"
#include "tests/support/session_host_fixture.h"

namespace {

using wide_format::FormatArg;
using Args = std::vector<FormatArg>;

constexpr char16_t kSeedOverride[] = u"yvbug.RNGSEED";

// What a method's seed, stream and key slots were handed, in order.
struct SlotCall {
    std::string slot;
    uint64_t value;
    bool operator==(const SlotCall&) const = default;
};
std::ostream& operator<<(std::ostream& os, const SlotCall& c) {
    return os << c.slot << "(" << c.value << ")";
}
std::vector<SlotCall> g_slot_calls;

template <class T, const char* kSlot>
int32_t record_slot(void* /*state*/, T value) {
    g_slot_calls.push_back({kSlot, uint64_t{value}});
    return 0;
}
constexpr char kSeedU32[] = "seed_u32";
constexpr char kSeedU64[] = "seed_u64";
constexpr char kStreamU32[] = "stream_u32";
constexpr char kStreamU64[] = "stream_u64";
constexpr char kKeyU32[] = "key_u32";
constexpr char kKeyU64[] = "key_u64";

// Keeps the installed method but records what its seed, stream and key slots receive.
void record_slots(RngMethod& method) {
    method.seed_u32 = &record_slot<uint32_t, kSeedU32>;
    method.seed_u64 = &record_slot<uint64_t, kSeedU64>;
    method.stream_u32 = &record_slot<uint32_t, kStreamU32>;
    method.stream_u64 = &record_slot<uint64_t, kStreamU64>;
    method.key_u32 = &record_slot<uint32_t, kKeyU32>;
    method.key_u64 = &record_slot<uint64_t, kKeyU64>;
    g_slot_calls.clear();
}

class RngObjectTest : public SessionHostTest {
  protected:
    // An object created as the environment creates one, with the method the setting names.
    RngObject* create(const char16_t* method, uint64_t seed = 0, uint64_t key = 0) {
        if (method != nullptr) set_method_setting(method);
        RngObject* object = rng_create(seed, key);
        EXPECT_NE(object, nullptr);
        return object;
    }
    void override_automatic_seeds(double seed) { host_.settings().set(kSeedOverride, seed); }

    size_t announcements() {
        return messages(kMsgAnnounce).size() + messages(kMsgAnnounceSeed).size() +
               messages(kMsgAnnounceSeedKey).size();
    }
    bool has_message(uint32_t number, const Args& args) {
        const auto found = messages(number);
        return std::any_of(found.begin(), found.end(),
                           [&](const stand_in::LogEntry& e) { return e.args == args; });
    }
};

TEST_F(RngObjectTest, FreshObjectUsesTheDefaultMethodWithAnAutomaticSeed) {
    RngObject* object = create(nullptr);
    EXPECT_EQ(object->status, 0);
    EXPECT_STREQ(object->record.name, "MTHYBRID");
    EXPECT_EQ(std::u16string(object->wide_name), u"MTHYBRID");
    EXPECT_NE(object->seed, 0u);
    EXPECT_LE(object->seed, 0x7FFFFFFEu);
    EXPECT_EQ(object->seed_used, object->seed);
    EXPECT_EQ(announcements(), 0u);

    EXPECT_EQ(object->start_marker, kRngStartMarker);
    EXPECT_EQ(object->end_marker, kRngEndMarker);
    EXPECT_EQ(object->creation_words[0], 1u);
    EXPECT_EQ(object->creation_words[1], 0u);
    EXPECT_EQ(object->method, &object->record);
    EXPECT_EQ(object->requested_name, object->record.name);
    for (void* state : object->state) EXPECT_EQ(state, object->state_area);
    EXPECT_EQ(object->log, host_.log().host());
    EXPECT_EQ(object->applied, 1);
    EXPECT_EQ(object->uniform, object->record.uniform_native);
    EXPECT_NE(object->uniform, nullptr);
    EXPECT_EQ(object->state_size, static_cast<uint64_t>(object->record.describe()));
}

TEST_F(RngObjectTest, AutomaticSeedFromTheClockHasAtMost53Bits) {
    host_.set_rdrand_hidden(true);
    const RngObject* object = create(u"MT64");
    EXPECT_NE(object->seed, 0u);
    EXPECT_LE(object->seed, (uint64_t{1} << 53) - 1);
}

TEST_F(RngObjectTest, AutomaticSeedHasTheMethodsWidth) {
    struct {
        const char16_t* method;
        double override_seed;
        uint64_t seed;
    } const cases[] = {
        {u"MT64", 4294967301.0, 4294967301u},
        {u"MTHYBRID", 4294967301.0, 5u},
        {u"MT64", -1.0, ~uint64_t{0}},
        {u"MTHYBRID", -1.0, ~uint64_t{0}},  // the 32-bit seed is sign-extended
    };
    for (const auto& c : cases) {
        override_automatic_seeds(c.override_seed);
        EXPECT_EQ(create(c.method)->seed, c.seed) << c.override_seed;
    }
}

enum class SeedOutcome { kTaken, kMapped, kAutomatic };

struct SeedDoubleCase {
    const char* label;
    double seed_as_double;
    SeedOutcome outcome;
};

std::ostream& operator<<(std::ostream& os, const SeedDoubleCase& c) {
    return os << c.label;
}

class SeedDoubleTest : public RngObjectTest,
                       public ::testing::WithParamInterface<SeedDoubleCase> {};

constexpr uint64_t kOverrideSeed = 77;

TEST_P(SeedDoubleTest, SeedGivenAsDoubleIsTakenMappedOrReplaced) {
    const SeedDoubleCase& c = GetParam();
    override_automatic_seeds(static_cast<double>(kOverrideSeed));
    RngObject* object = create(nullptr);
    object->seed = 0;
    object->seed_as_double = c.seed_as_double;
    EXPECT_EQ(rng_init(object), 0u);

    const uint64_t largest = object->record.largest_seed;
    switch (c.outcome) {
        case SeedOutcome::kTaken:
            EXPECT_EQ(object->seed, static_cast<uint64_t>(c.seed_as_double));
            break;
        case SeedOutcome::kMapped:
            EXPECT_EQ(object->seed,
                      static_cast<uint64_t>(seed_from_double(c.seed_as_double, largest)));
            EXPECT_TRUE(has_message(kMsgSeedReplaced,
                                    Args{c.seed_as_double, largest, std::u16string(u"MTHYBRID"),
                                         object->seed, object->seed}));
            break;
        case SeedOutcome::kAutomatic:
            EXPECT_EQ(object->seed, kOverrideSeed);
            break;
    }
    if (c.outcome != SeedOutcome::kMapped) {
        EXPECT_TRUE(messages(kMsgSeedReplaced).empty());
    }
    EXPECT_EQ(object->seed_used, object->seed);
}

INSTANTIATE_TEST_SUITE_P(
    Seeds, SeedDoubleTest,
    ::testing::Values(SeedDoubleCase{"WholeNumber", 42.0, SeedOutcome::kTaken},
                      SeedDoubleCase{"Fraction", 42.5, SeedOutcome::kMapped},
                      SeedDoubleCase{"Negative", -5.0, SeedOutcome::kAutomatic},
                      SeedDoubleCase{"Missing", std::bit_cast<double>(kMissingValueBits),
                                     SeedOutcome::kAutomatic},
                      SeedDoubleCase{"NotANumber", std::numeric_limits<double>::quiet_NaN(),
                                     SeedOutcome::kAutomatic},
                      SeedDoubleCase{"Infinite", std::numeric_limits<double>::infinity(),
                                     SeedOutcome::kAutomatic}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(RngObjectTest, MissingSeedDoubleIsCleared) {
    RngObject* object = create(nullptr);
    object->seed_as_double = std::bit_cast<double>(kMissingValueBits);
    object->key_as_double = std::bit_cast<double>(kMissingValueBits);
    EXPECT_EQ(rng_init(object), 0u);
    EXPECT_EQ(std::bit_cast<uint64_t>(object->seed_as_double), 0u);
    EXPECT_EQ(std::bit_cast<uint64_t>(object->key_as_double), 0u);
}

TEST_F(RngObjectTest, SeedGivenToTheHardwareMethodIsRefused) {
    if (!machine_has_rdrand()) GTEST_SKIP() << "this processor has no RDRAND";
    RngObject* object = create(u"RDRAND", 9);
    EXPECT_EQ(static_cast<uint32_t>(object->status), kStatusSeedNotTaken);
    EXPECT_TRUE(has_message(kMsgSeedNotTaken, Args{9.0, std::u16string(u"RDRAND")}));
    EXPECT_EQ(object->seed, 9u);

    object->seed_as_double = 2.5;
    EXPECT_EQ(rng_init(object), kStatusSeedNotTaken);
    EXPECT_TRUE(has_message(kMsgSeedNotTaken, Args{2.5, std::u16string(u"RDRAND")}));
    EXPECT_EQ(object->seed_as_double, 2.5);
}

TEST_F(RngObjectTest, KeyGivenToAMethodWithoutKeysIsRefused) {
    RngObject* object = create(u"XOR64", 0, 5);
    EXPECT_EQ(static_cast<uint32_t>(object->status), kStatusKeyNotTaken);
    EXPECT_TRUE(has_message(kMsgKeyNotTaken, Args{5.0, std::u16string(u"XOR64")}));

    object->key = 0;
    object->key_as_double = 2.5;
    EXPECT_EQ(rng_init(object), kStatusKeyNotTaken);
    EXPECT_TRUE(has_message(kMsgKeyNotTaken, Args{2.5, std::u16string(u"XOR64")}));
}

TEST_F(RngObjectTest, KeyGivenAsDoubleMustBeAWholeNumberInRange) {
    RngObject* object = create(u"PCG64I");
    const uint64_t largest = object->record.largest_key;
    for (const double key : {-1.0, 2.5, 1e30}) {
        object->key_as_double = key;
        EXPECT_EQ(rng_init(object), kStatusKeyOutOfRange) << key;
        EXPECT_TRUE(
            has_message(kMsgKeyDoubleInvalid, Args{key, largest, std::u16string(u"PCG64I")}))
            << key;
    }
    object->key_as_double = 7.0;
    EXPECT_EQ(rng_init(object), 0u);
}

TEST_F(RngObjectTest, OnlyTheFirstProblemIsKeptButEachIsReported) {
    if (!machine_has_rdrand()) GTEST_SKIP() << "this processor has no RDRAND";
    RngObject* object = create(u"RDRAND", 9, 5);
    EXPECT_EQ(static_cast<uint32_t>(object->status), kStatusSeedNotTaken);
    EXPECT_EQ(messages(kMsgSeedNotTaken).size(), 1u);
    EXPECT_EQ(messages(kMsgKeyNotTaken).size(), 1u);
}

struct ApplyCase {
    const char* label;
    const char16_t* method;
    uint64_t seed, stream, key;
    std::vector<SlotCall> calls;
    uint32_t status;
};

std::ostream& operator<<(std::ostream& os, const ApplyCase& c) {
    return os << c.label;
}

class ApplyOrderTest : public RngObjectTest, public ::testing::WithParamInterface<ApplyCase> {};

TEST_P(ApplyOrderTest, SeedThenStreamThenKeyReachTheSlots) {
    const ApplyCase& c = GetParam();
    RngObject* object = create(c.method);
    record_slots(object->record);
    object->seed = c.seed;
    object->stream = c.stream;
    object->key = c.key;
    object->variate_cache[1] = 0.25;
    object->variate_cache_int = 7;
    object->variate_cache_flags[0] = 1;

    EXPECT_EQ(rng_init(object), c.status);
    EXPECT_EQ(g_slot_calls, c.calls);
    for (const double cache : object->variate_cache)
        EXPECT_EQ(std::bit_cast<uint64_t>(cache), 0xC00921FB54442D18u);
    EXPECT_EQ(static_cast<uint32_t>(object->variate_cache_int), 0x80000001u);
    EXPECT_EQ(object->variate_cache_flags[0], 0);
    EXPECT_EQ(object->applied, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Methods, ApplyOrderTest,
    ::testing::Values(
        ApplyCase{
            "Wide", u"MT64", 11, 9, 4, {{"seed_u64", 11}, {"stream_u64", 9}, {"key_u64", 4}}, 0},
        ApplyCase{"Narrow",
                  u"MTHYBRID",
                  0x100000011,
                  0x100000009,
                  4,
                  {{"seed_u32", 0x11}, {"stream_u32", 9}, {"key_u32", 4}},
                  0},
        ApplyCase{"WithoutStreamsOrKeys", u"XOR64", 11, 9, 0, {{"seed_u64", 11}}, 0},
        ApplyCase{"PackedBelowA32BitKey",
                  u"PCG32I",
                  11,
                  7,
                  5,
                  {{"seed_u32", 11}, {"key_u32", (5u << 21) | 7}},
                  0},
        ApplyCase{"KeyBitAboveThe32BitField",
                  u"PCG32I",
                  11,
                  3,
                  1024,
                  {{"seed_u32", 11}, {"key_u32", (uint64_t{1} << 31) + 3}},
                  kStatusKeyOutOfRange},
        ApplyCase{"KeyShiftedOutOfThe32BitField",
                  u"PCG32I",
                  11,
                  3,
                  2048,
                  {{"seed_u32", 11}, {"key_u32", 3}},
                  kStatusKeyOutOfRange},
        ApplyCase{"PackedBelowA64BitKey",
                  u"SUBKEY64",
                  11,
                  7,
                  5,
                  {{"seed_u64", 11}, {"key_u64", (uint64_t{5} << 43) | 7}},
                  0}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(RngObjectTest, KeyTooWideForItsPackedFieldIsReported) {
    struct {
        const char16_t* method;
        uint64_t key;
        uint64_t largest;
    } const cases[] = {{u"PCG32I", 1024, 1023}, {u"SUBKEY64", uint64_t{1} << 20, 1048575}};
    for (const auto& c : cases) {
        RngObject* object = create(c.method);
        object->key = c.key;
        object->stream = 3;
        EXPECT_EQ(rng_init(object), kStatusKeyOutOfRange);
        EXPECT_TRUE(has_message(kMsgKeyOutOfRange,
                                Args{c.key, c.largest, std::u16string(object->wide_name)}));
    }
}

TEST_F(RngObjectTest, NewMethodNameReselectsAndIsAnnouncedOnce) {
    RngObject* object = create(nullptr);
    const uint64_t seed = object->seed;
    object->requested_name = u"XOR128";
    object->flags |= kRngNameIsWide;
    EXPECT_EQ(rng_init(object), 0u);

    EXPECT_STREQ(object->record.name, "XOR128");
    EXPECT_EQ(std::u16string(object->wide_name), u"XOR128");
    EXPECT_EQ(object->requested_name, object->record.name);
    EXPECT_EQ(object->uniform, object->record.uniform_default);
    EXPECT_EQ(object->seed, seed);
    ASSERT_EQ(announcements(), 1u);
    EXPECT_TRUE(
        has_message(kMsgAnnounceSeed, Args{std::string(object->record.description), seed, seed}));

    EXPECT_EQ(rng_init(object), 0u);
    EXPECT_EQ(announcements(), 1u);
}

TEST_F(RngObjectTest, AnnouncementNamesTheMethodAndWhatWasGiven) {
    struct {
        const char* requested;
        uint64_t key;
        bool seed_cleared;
        bool by_description;  // else by the record's name
        uint32_t number;
    } const cases[] = {
        {"mt64", 4, false, true, kMsgAnnounceSeedKey},
        {"RANUNI", 0, false, false, kMsgAnnounceSeed},
        {"RDRAND", 0, true, true, kMsgAnnounce},
    };
    for (const auto& c : cases) {
        if (std::string(c.requested) == "RDRAND" && !machine_has_rdrand()) continue;
        host_.log().clear();
        RngObject* object = create(nullptr);
        object->requested_name = c.requested;
        object->key = c.key;
        if (c.seed_cleared) object->seed = 0;
        EXPECT_EQ(rng_init(object), 0u) << c.requested;

        const RngMethod& record = object->record;
        const std::string name = c.by_description ? record.description : record.name;
        const uint64_t seed = object->seed;
        Args expected{name};
        if (c.number != kMsgAnnounce) expected.insert(expected.end(), {seed, seed});
        if (c.number == kMsgAnnounceSeedKey) expected.insert(expected.end(), {c.key, c.key});
        EXPECT_EQ(announcements(), 1u) << c.requested;
        EXPECT_TRUE(has_message(c.number, expected)) << c.requested;
    }
}

TEST_F(RngObjectTest, UnknownMethodNameFallsBackAndSaysSo) {
    RngObject* object = create(u"XOR64");
    object->requested_name = "ZIGGURAT";
    EXPECT_EQ(rng_init(object), kStatusUnknownMethod);
    EXPECT_STREQ(object->record.name, "MTHYBRID");
    EXPECT_EQ(std::u16string(object->wide_name), u"MTHYBRID");
    EXPECT_EQ(announcements(), 1u);
}

TEST_F(RngObjectTest, SeedHashFollowsTheWordWidth) {
    struct {
        const char16_t* method;
        uint32_t hash;  // published fmix64(1) low half, fmix32(1)
    } const cases[] = {{u"XOR64", 0x34C2CB2C}, {u"MTHYBRID", 0x514E28B7}};
    for (const auto& c : cases) {
        const RngObject* object = create(c.method, 1);
        EXPECT_EQ(object->seed_used, 1u);
        EXPECT_EQ(object->seed_hash, c.hash);
    }
}

TEST(RngObjectWithoutObject, CallsReportTheMissingObject) {
    EXPECT_EQ(rng_init(nullptr), kStatusNoObject);
    EXPECT_EQ(rng_apply(nullptr), kStatusNoObject);
}

}  // namespace
