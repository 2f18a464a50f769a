#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "methods/installers.h"
#include "tests/methods/installed_method.h"

namespace {

struct RecordCase {
    RngInstaller install;
    const char* name;
    const char* description;
    uint64_t state_size;
    int32_t state_bits;
    int32_t word_width;
    uint32_t flags;
    uint64_t largest_seed;
    uint64_t largest_key;
    int32_t described_size;  // the whole state area, bookkeeping included
};

const RecordCase kRecords[] = {
    {&install_xor128, "XOR128", "64-bit XORSHIFT128+", 16, 128, 64, 0x1017, ~0ULL, 0, 16},
    {&install_xor1024, "XOR1024", "64-bit XORSHIFT1024*", 128, 1024, 64, 0x1017, ~0ULL, 0, 136},
    {&install_xor4096, "XOR4096", "64-bit XORSHIFT4096*", 512, 4096, 64, 0x1017, ~0ULL, 0, 520},
    {&install_xorgens, "XORGENS", "64-bit XORGENS*", 0, 0, 64, 0x1013, ~0ULL, 0, 528},
    {&install_mh3, "MH3", "64-bit Murmur Hash 3", 8, 64, 64, 0x1017, ~0ULL, 0, 8},
    {&install_pcg64i, "PCG64I", "64-bit PCG64i", 8, 64, 64, 0x1057, ~0ULL, 0x7FFFFFFFFFFFFFFFULL,
     16},
    {&install_pcg32i, "PCG32I", "32-bit PCG32i", 4, 32, 32, 0x82F, 0xFFFFFFFF, 0x7FFFFFFF, 8},
    {&install_mt64, "MT64", "64-bit Mersenne Twister", 2496, 19968, 64, 0x1157, ~0ULL, ~0ULL, 2504},
};

class MethodRecord : public ::testing::TestWithParam<RecordCase> {};

TEST_P(MethodRecord, Fields) {
    const RecordCase& c = GetParam();
    InstalledMethod method(c.install);
    const RngMethod& r = method.record();
    EXPECT_EQ(r.name_capacity, 16);
    EXPECT_EQ(r.description_capacity, 64);
    EXPECT_STREQ(r.name, c.name);
    EXPECT_EQ(std::u16string(r.wide_name), std::u16string(c.name, c.name + strlen(c.name)));
    EXPECT_STREQ(r.description, c.description);
    EXPECT_EQ(r.state_size, c.state_size);
    EXPECT_EQ(r.state_bits, c.state_bits);
    EXPECT_EQ(r.word_width, c.word_width);
    EXPECT_EQ(r.capability_flags, c.flags);
    EXPECT_EQ(r.largest_seed, c.largest_seed);
    EXPECT_EQ(r.largest_key, c.largest_key);
    EXPECT_EQ(r.describe(), c.described_size);
}

TEST_P(MethodRecord, SlotsMatchTheWordWidth) {
    InstalledMethod method(GetParam().install);
    const RngMethod& r = method.record();
    const bool wide = r.word_width == 64;
    for (const RngUniformFn slot :
         {r.uniform53_open_reject, r.uniform53_open_odd, r.uniform53_open_closed,
          r.uniform53_closed_open, r.uniform53_closed_even, r.uniform64_open_reject,
          r.uniform64_open_odd, r.uniform64_open_closed, r.uniform64_closed_open,
          r.uniform64_closed, r.uniform_full}) {
        EXPECT_EQ(slot != nullptr, wide);
    }
    for (const RngUniformFn slot :
         {r.uniform32_open_reject, r.uniform32_open_mid, r.uniform32_open_closed,
          r.uniform32_closed_open, r.uniform32_closed_even}) {
        EXPECT_EQ(slot != nullptr, !wide);
    }
    EXPECT_EQ(r.uniform_default, wide ? r.uniform64_open_reject : r.uniform32_open_reject);
    EXPECT_EQ(r.uniform_closed_default, wide ? r.uniform64_closed : r.uniform32_closed_open);
    EXPECT_EQ(r.uniform_native, nullptr);
    EXPECT_EQ(r.seek_u32, nullptr);
    EXPECT_EQ(r.seek_u64, nullptr);
    for (const void* slot :
         {(void*)r.describe, (void*)r.dump_words32, (void*)r.dump_words64, (void*)r.seed_bytes,
          (void*)r.seed_u32, (void*)r.seed_u64, (void*)r.seed_double, (void*)r.key_u32,
          (void*)r.key_u64, (void*)r.key_double, (void*)r.stream_u32, (void*)r.stream_u64,
          (void*)r.next_u32, (void*)r.next_u64}) {
        EXPECT_NE(slot, nullptr);
    }
}

// Every draw and conversion takes its words from this method's own step.
TEST_P(MethodRecord, DrawsAndConversionsShareOneWordSource) {
    InstalledMethod method(GetParam().install);
    const RngMethod& r = method.record();
    StateArea a, b;
    r.seed_u64(a.get(), 12345);
    r.seed_u64(b.get(), 12345);
    if (r.word_width == 64) {
        const uint64_t word = r.next_u64(b.get());
        EXPECT_EQ(r.next_u32(a.get()), word >> 32);
        const uint64_t next = r.next_u64(b.get());
        EXPECT_EQ(r.uniform53_closed_open(a.get()),
                  std::ldexp(static_cast<double>(next >> 11), -53));
    } else {
        const uint64_t high = r.next_u32(b.get());
        const uint64_t low = r.next_u32(b.get());
        EXPECT_EQ(r.next_u64(a.get()), high << 32 | low);
        const uint32_t next = r.next_u32(b.get());
        EXPECT_EQ(r.uniform32_closed_open(a.get()), std::ldexp(static_cast<double>(next), -32));
    }
    EXPECT_EQ(a, b);
}

TEST_P(MethodRecord, KeysAndStreamsItDoesNotTakeChangeNothing) {
    InstalledMethod method(GetParam().install);
    const RngMethod& r = method.record();
    StateArea a;
    r.seed_u64(a.get(), 12345);
    const StateArea seeded = a;
    if ((r.capability_flags & (kRngKeyU32 | kRngKeyU64)) == 0) {
        EXPECT_EQ(r.key_u32(a.get(), 5), 0);
        EXPECT_EQ(r.key_u64(a.get(), 5), 0);
        EXPECT_EQ(r.key_double(a.get(), 5.0), 0);
    }
    if ((r.capability_flags & (kRngStreamU32 | kRngStreamU64)) == 0) {
        EXPECT_EQ(r.stream_u32(a.get(), 5), 0);
        EXPECT_EQ(r.stream_u64(a.get(), 5), 0);
    }
    EXPECT_EQ(a, seeded);
}

INSTANTIATE_TEST_SUITE_P(ShiftPcgMt64, MethodRecord, ::testing::ValuesIn(kRecords),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
