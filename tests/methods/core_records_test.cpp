// The records of XOR64 and the 32-bit Twisters: fields, announcements and which slots
// each fills.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "methods/installers.h"
#include "settings/message_ids.h"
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
    int32_t described_size;
};

const RecordCase kRecords[] = {
    {&install_xor64, "XOR64", "64-bit XORSHIFT64*", 8, 64, 64, 0x1017, ~0ULL, 0, 8},
    {&install_mt1998, "MT1998", "1998 32-bit Mersenne Twister", 2496, 19968, 32, 0x28AF, 0xFFFFFFFF,
     0xFFFFFFFF, 2500},
    {&install_mt2002, "MT32", "2002 32-bit Mersenne Twister", 2496, 19968, 32, 0x28AF, 0xFFFFFFFF,
     0xFFFFFFFF, 2500},
    {&install_mthybrid, "MTHYBRID", "Hybrid 1998/2002 32-bit Mersenne Twister", 2496, 19968, 32,
     0x28AF, 0xFFFFFFFF, 0xFFFFFFFF, 2500},
};

class CoreRecord : public ::testing::TestWithParam<RecordCase> {};

TEST_P(CoreRecord, FieldsAndAnnouncements) {
    const RecordCase& c = GetParam();
    stand_in::Host host;
    host.attach_in_process();
    host.settings().set(u"OSENV.QEL_RNG_MESSAGES", std::u16string(u"ALL"));
    RngMethod r;
    std::memset(&r, 0x5C, sizeof r);
    c.install(&r);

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

    const auto messages = host.log().messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].number, kMsgInstalled);
    EXPECT_EQ(std::get<std::string>(messages[0].args.at(0)), c.description);
    EXPECT_EQ(messages[1].number, kMsgStateSize);
    EXPECT_EQ(std::get<std::string>(messages[1].args.at(0)), c.name);
    EXPECT_EQ(std::get<uint64_t>(messages[1].args.at(1)), uint64_t(c.described_size));
}

TEST_P(CoreRecord, FillsTheSlotsOfItsWidth) {
    InstalledMethod method(GetParam().install);
    const RngMethod& r = method.record();
    const bool wide = r.word_width == 64;
    for (const RngUniformFn slot :
         {r.uniform53_open_reject, r.uniform53_open_odd, r.uniform53_open_closed,
          r.uniform53_closed_open, r.uniform53_closed_even, r.uniform64_open_reject,
          r.uniform64_open_odd, r.uniform64_open_closed, r.uniform64_closed_open,
          r.uniform64_closed, r.uniform_full})
        EXPECT_EQ(slot != nullptr, wide);
    for (const RngUniformFn slot :
         {r.uniform32_open_reject, r.uniform32_open_mid, r.uniform32_open_closed,
          r.uniform32_closed_open, r.uniform32_closed_even, r.uniform_native})
        EXPECT_EQ(slot != nullptr, !wide);
    EXPECT_EQ(r.uniform_default, wide ? r.uniform64_open_reject : r.uniform32_open_reject);
    EXPECT_EQ(r.uniform_closed_default, wide ? r.uniform64_closed : r.uniform32_closed_open);
    EXPECT_EQ(r.seek_u32, nullptr);
    EXPECT_EQ(r.seek_u64, nullptr);
    for (const void* slot :
         {(void*)r.describe, (void*)r.dump_words32, (void*)r.dump_words64, (void*)r.seed_bytes,
          (void*)r.seed_u32, (void*)r.seed_u64, (void*)r.seed_double, (void*)r.key_u32,
          (void*)r.key_u64, (void*)r.key_double, (void*)r.stream_u32, (void*)r.stream_u64,
          (void*)r.next_u32, (void*)r.next_u64})
        EXPECT_NE(slot, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Methods, CoreRecord, ::testing::ValuesIn(kRecords),
                         [](const auto& info) { return std::string(info.param.name); });

// An installer overwrites a record whole: nothing of the method it held before remains.
TEST(CoreRecordReplacement, LeavesNothingOfTheOldMethod) {
    stand_in::Host host;
    host.attach_in_process();
    RngMethod fresh{};
    install_mt1998(&fresh);
    RngMethod reused{};
    install_xor64(&reused);
    install_mt1998(&reused);
    EXPECT_EQ(std::memcmp(&fresh, &reused, sizeof fresh), 0);
    install_xor64(&fresh);
    EXPECT_EQ(fresh.uniform_native, nullptr);
    EXPECT_EQ(fresh.uniform32_open_reject, nullptr);
}

// The three Twisters share their draws and state slots; only seeding and describe differ.
TEST(CoreRecordSharing, TheTwistersShareEverythingButSeedingAndNames) {
    stand_in::Host host;
    host.attach_in_process();
    RngMethod mt1998{};
    RngMethod hybrid{};
    install_mt1998(&mt1998);
    install_mthybrid(&hybrid);
    EXPECT_EQ(mt1998.next_u32, hybrid.next_u32);
    EXPECT_EQ(mt1998.uniform_native, hybrid.uniform_native);
    EXPECT_EQ(mt1998.key_u32, hybrid.key_u32);
    EXPECT_EQ(mt1998.stream_u64, hybrid.stream_u64);
    EXPECT_EQ(mt1998.seed_bytes, hybrid.seed_bytes);
    EXPECT_EQ(mt1998.dump_words32, hybrid.dump_words32);
    EXPECT_NE(mt1998.seed_u32, hybrid.seed_u32);
    EXPECT_NE(mt1998.describe, hybrid.describe);
}

}  // namespace
