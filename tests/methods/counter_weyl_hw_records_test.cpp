// The method records of FRY2X64, FRY2X32, FRY4X64, SUBKEY32, SUBKEY64, RANUNI and RDRAND.
#include <gtest/gtest.h>

#include <string>

#include "methods/installers.h"
#include "settings/message_ids.h"
#include "tests/methods/installed_method.h"
#include "tests/methods/record_expectations.h"

namespace {

const RecordCase kRecords[] = {
    {&install_fry2x64, "FRY2X64", "64-bit Random123 2x64-bit Threefry", 16, 128, 64, 0x1557, ~0ULL,
     ~0ULL, 56, false},
    {&install_fry2x32, "FRY2X32", "32-bit Random123 2x32-bit Threefry", 8, 64, 32, 0xAAF,
     0xFFFFFFFF, 0xFFFFFFFF, 28, false},
    {&install_fry4x64, "FRY4X64", "64-bit Random123 4x64-bit Threefry", 32, 256, 64, 0x1557, ~0ULL,
     ~0ULL, 104, false},
    {&install_subkey32, "SUBKEY32", "32-bit Subtract Key", 4, 32, 32, 0x82F, 0xFFFFFFFF, 0xFFFFFFFF,
     8, false},
    {&install_subkey64, "SUBKEY64", "64-bit Subtract Key", 8, 64, 64, 0x1057, ~0ULL, ~0ULL, 16,
     false},
    {&install_ranuni, "RANUNI", "", 0, 0, 31, 0x80A, 0xFFFFFFFF, 0, 4, true},
    {&install_rdrand, "RDRAND", "Intel RDRAND", 0, 0, 0, 0x3801, 0, 0, 0, false},
};

class MethodRecord : public ::testing::TestWithParam<RecordCase> {};

TEST_P(MethodRecord, Fields) {
    InstalledMethod method(GetParam().install);
    expect_record_fields(method.record(), GetParam());
}

TEST_P(MethodRecord, SlotsFollowTheFlags) {
    InstalledMethod method(GetParam().install);
    expect_slots_follow_flags(method.record(), GetParam().has_native_uniform);
}

// The installer announces the method by its description, or by its name when it has none.
TEST_P(MethodRecord, AnnouncesItsInstallation) {
    const RecordCase& c = GetParam();
    stand_in::Host host;
    host.settings().set(u"OSENV.QEL_RNG_MESSAGES", std::u16string(u"ALL"));
    host.attach_in_process();
    RngMethod record{};
    c.install(&record);
    ASSERT_EQ(host.log().message_count(kMsgInstalled), 1u);
    const std::string announced = *c.description != '\0' ? c.description : c.name;
    EXPECT_EQ(std::get<std::string>(host.log().messages().front().args.at(0)), announced);
}

INSTANTIATE_TEST_SUITE_P(CounterWeylHardware, MethodRecord, ::testing::ValuesIn(kRecords),
                         [](const auto& info) { return std::string(info.param.name); });

// RDRAND keeps no state, so only the others can be compared state for state.
TEST(MethodRecords, DrawsAndConversionsShareOneWordSource) {
    for (const RecordCase& c : kRecords) {
        if ((c.flags & kRngHasState) == 0) continue;
        SCOPED_TRACE(c.name);
        InstalledMethod method(c.install);
        expect_draws_share_one_word_source(method.record());
    }
}

}  // namespace
