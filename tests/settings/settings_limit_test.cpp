#include <optional>
#include <string>

#include "settings/message_ids.h"
#include "settings/settings.h"
#include "settings_fixture.h"

namespace {

using stand_in::SettingValue;
using std::u16string;

constexpr char16_t kKey[] = u"OSENV.QEL_RNG_ERROR_LIMIT";

struct LimitCase {
    const char* name;
    std::optional<SettingValue> held;
    int32_t result;
    SettingValue stored;
    std::vector<uint32_t> messages;
};

class LimitCounter : public SettingsTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(LimitCounter, TakesOneAndStoresWhatIsLeft) {
    const LimitCase& c = GetParam();
    if (c.held) set(kKey, *c.held);
    EXPECT_EQ(yvnrlimit(kKey, 0, 100), c.result);
    EXPECT_EQ(stored(kKey), c.stored);
    std::vector<uint32_t> numbers;
    for (const stand_in::LogEntry& entry : host.log().messages()) numbers.push_back(entry.number);
    EXPECT_EQ(numbers, c.messages);
}

INSTANTIATE_TEST_SUITE_P(
    Counters, LimitCounter,
    ::testing::Values(
        LimitCase{"MissingStartsAtTheInitialCount", std::nullopt, 100, int64_t{100}, {}},
        LimitCase{"OneIsTheLast", int64_t{1}, 0, int64_t{0}, {kMsgBudgetUsedUp}},
        LimitCase{"ZeroIsUsedUp", int64_t{0}, -1, int64_t{-1}, {}},
        LimitCase{"FarBelowRestsAtMinusOne", int64_t{-50}, -1, int64_t{-1}, {}},
        LimitCase{"TextCountsDownAsText", u16string(u"12"), 11, u16string(u"11"), {}},
        LimitCase{"LettersRestartFromHundred",
                  u16string(u"many"),
                  99,
                  u16string(u"99"),
                  {kMsgBadIntegerText}},
        LimitCase{
            "HugeCountStaysPositive", int64_t{1} << 40, 2147483647, (int64_t{1} << 40) - 1, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LimitCounter, CountsDownToMinusOne) {
    for (int32_t expected = 100; expected >= 0; --expected)
        ASSERT_EQ(yvnrlimit(kKey, 0, 100), expected);
    EXPECT_EQ(host.log().message_count(kMsgBudgetUsedUp), 1u);
    EXPECT_EQ(yvnrlimit(kKey, 0, 100), -1);
    EXPECT_EQ(yvnrlimit(kKey, 0, 100), -1);
    EXPECT_EQ(message_text(kMsgBudgetUsedUp),
              "The message limit OSENV.QEL_RNG_ERROR_LIMIT is used up; further messages of its "
              "kind are suppressed.");
}

TEST_F(LimitCounter, WithoutAKeyGivesTheInitialCount) {
    EXPECT_EQ(yvnrlimit(nullptr, 0, 5), 5);
    EXPECT_EQ(yvnrlimit(nullptr, 0, 5), 5);
}

TEST_F(LimitCounter, FailedWriteIsReportedTwice) {
    constexpr uint32_t kStoreBroken = 0x803FC0AB;
    set(kKey, int64_t{10});
    host.settings().fail_key(kKey, kStoreBroken);
    EXPECT_EQ(yvnrlimit(kKey, 0, 100), 99);
    EXPECT_EQ(
        log_entries(),
        (std::vector{line(4, "yvNameValueGet failed for OSENV.QEL_RNG_ERROR_LIMIT in yvnrlget"),
                     message(4, kStoreBroken),
                     line(4, "yvNameValueSet failed for OSENV.QEL_RNG_ERROR_LIMIT in yvnrlset"),
                     message(4, kStoreBroken), message(4, kStoreBroken)}));
}

TEST_F(LimitCounter, TraceOfAnUnreadableCounter) {
    trace_on();
    set(u"K", u16string(u"many"));
    EXPECT_EQ(yvnrlimit(u"K", 0, 100), 99);
    EXPECT_EQ(log_entries(),
              (std::vector{
                  line(1, "yvnrtget(K)='many'"),
                  message(4, kStoreOtherType),
                  message(4, kMsgBadIntegerText),
                  line(1, "yvnrlget(K)=-666"),
                  line(4,
                       "yvNameValueGet failed for K in yvnrlimit. The existing value may not "
                       "be a YVChar string or QELLONG."),
                  line(1, "yvnrlset(K)=99"),
                  message(4, kStoreOtherType),
                  line(1, "yvnrlset(K)='99'"),
                  line(1, "yvnrlimit(K)=99"),
              }));
}

TEST_F(LimitCounter, TraceOfANewCounter) {
    trace_on();
    EXPECT_EQ(yvnrlimit(u"K", 0, 100), 100);
    EXPECT_EQ(line_texts(), (std::vector<std::string>{"yvnrlset(K)=100"}));
}

}  // namespace
