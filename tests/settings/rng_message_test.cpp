#include "settings/rng_message.h"

#include <optional>
#include <string>

#include "settings/message_ids.h"
#include "settings_fixture.h"

namespace {

using stand_in::SettingValue;
using std::u16string;

constexpr char16_t kSeverityKey[] = u"OSENV.QEL_RNG_SEVERITY";
constexpr char16_t kThresholdKey[] = u"OSENV.QEL_RNG_MESSAGES";
constexpr char16_t kNoteLimitKey[] = u"OSENV.QEL_RNG_NOTE_LIMIT";
constexpr char16_t kErrorLimitKey[] = u"OSENV.QEL_RNG_ERROR_LIMIT";

class RngMessage : public SettingsTest {
  protected:
    // Issues the installer's message, whose catalogue text shows the argument arrived.
    uint32_t issue(int32_t severity) { return rng_message(severity, kMsgInstalled, "MT64"); }
};

struct RuleCase {
    const char* name;
    std::optional<u16string> severity_setting;
    std::optional<u16string> threshold_setting;
    int32_t severity;
    std::optional<int32_t> issued_at;  // nothing: suppressed
    std::optional<SettingValue> note_budget;
    std::optional<SettingValue> error_budget;
};

class RngMessageRules : public RngMessage, public ::testing::WithParamInterface<RuleCase> {};

TEST_P(RngMessageRules, GradeFilterAndCount) {
    const RuleCase& c = GetParam();
    if (c.severity_setting) set(kSeverityKey, *c.severity_setting);
    if (c.threshold_setting) set(kThresholdKey, *c.threshold_setting);
    EXPECT_EQ(issue(c.severity), 0u);
    const std::vector<stand_in::LogEntry> messages = host.log().messages();
    if (c.issued_at) {
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].number, kMsgInstalled);
        EXPECT_EQ(messages[0].level, *c.issued_at);
        EXPECT_EQ(messages[0].text, "Installed the random number generator MT64.");
    } else {
        EXPECT_TRUE(messages.empty());
    }
    EXPECT_EQ(stored(kNoteLimitKey), c.note_budget);
    EXPECT_EQ(stored(kErrorLimitKey), c.error_budget);
}

// A budget that had no value starts at its initial count, taking this message from it.
const SettingValue kOpened = int64_t{100};
const std::optional<SettingValue> kUntouched;

INSTANTIATE_TEST_SUITE_P(
    Settings, RngMessageRules,
    ::testing::Values(
        RuleCase{"DefaultWarningIsNotIssued", {}, {}, 3, {}, kUntouched, kUntouched},
        RuleCase{"DefaultErrorIsIssued", {}, {}, 4, 4, kUntouched, kOpened},
        RuleCase{"DefaultInfoIsNotIssued", {}, {}, 1, {}, kUntouched, kUntouched},
        RuleCase{"InfoThresholdIssuesInfoAsNote", {}, u"INFO", 1, 2, kOpened, kUntouched},
        RuleCase{"InfoThresholdIssuesWarning", {}, u"info", 3, 3, kUntouched, kOpened},
        RuleCase{"AllIssuesSeverityZeroAsNote", {}, u"ALL", 0, 2, kOpened, kUntouched},
        RuleCase{"NoneSilencesErrors", {}, u"NONE", 4, {}, kUntouched, kUntouched},
        RuleCase{"SeverityRegradesInfoToError", u"ERROR", {}, 1, 4, kUntouched, kOpened},
        RuleCase{"SeverityLeavesWarningsAlone", u"ERROR", {}, 3, {}, kUntouched, kUntouched},
        RuleCase{
            "SeverityAllKeepsInfoBelowThreshold", u"ALL", u"NOTE", 1, {}, kUntouched, kUntouched}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RngMessage, WithoutALogNothingIsRead) {
    host.set_log_present(false);
    set(kThresholdKey, u16string(u"ALL"));
    const size_t before = host.settings().access_count();
    EXPECT_EQ(issue(4), 0u);
    EXPECT_EQ(host.settings().access_count(), before);
}

TEST_F(RngMessage, UnknownThresholdFallsBackAndIsCleared) {
    set(kThresholdKey, u16string(u"LOUD"));
    EXPECT_EQ(issue(4), 0u);
    EXPECT_EQ(log_entries(), (std::vector{message(4, kMsgBadKeyword), message(4, kMsgInstalled)}));
    EXPECT_EQ(stored(kThresholdKey), SettingValue(u16string()));
}

TEST_F(RngMessage, EachIssuedMessageTakesOneFromItsBudget) {
    set(kErrorLimitKey, int64_t{50});
    set(kNoteLimitKey, int64_t{50});
    EXPECT_EQ(issue(4), 0u);
    EXPECT_EQ(issue(3), 0u);  // below the threshold: not counted
    EXPECT_EQ(stored(kErrorLimitKey), SettingValue(int64_t{49}));
    EXPECT_EQ(stored(kNoteLimitKey), SettingValue(int64_t{50}));
}

TEST_F(RngMessage, LastOfTheBudgetIsIssuedThenSuppressed) {
    set(kErrorLimitKey, int64_t{1});
    EXPECT_EQ(issue(4), 0u);
    EXPECT_EQ(log_entries(),
              (std::vector{message(2, kMsgBudgetUsedUp), message(4, kMsgInstalled)}));
    host.log().clear();
    EXPECT_EQ(issue(4), 0u);
    EXPECT_EQ(issue(4), 0u);
    EXPECT_TRUE(host.log().entries().empty());
    EXPECT_EQ(stored(kErrorLimitKey), SettingValue(int64_t{-1}));
}

TEST_F(RngMessage, FailureToIssueIsReportedAndReturned) {
    constexpr uint32_t kIssueFailed = 0x803FC0AF;
    host.log().set_message_status(kMsgInstalled, kIssueFailed);
    EXPECT_EQ(issue(4), kIssueFailed);
    EXPECT_EQ(log_entries(), (std::vector{message(4, kMsgInstalled), message(4, kIssueFailed)}));
}

TEST(RngMessageWithoutHost, IssuesNothing) {
    attach_host(nullptr);
    EXPECT_EQ(rng_message(4, kMsgInstalled, "MT64"), 0u);
}

}  // namespace
