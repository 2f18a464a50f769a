#include <optional>
#include <string>

#include "settings/message_ids.h"
#include "settings/settings.h"
#include "settings_fixture.h"

namespace {

using stand_in::SettingValue;
using std::u16string;

constexpr char16_t kKey[] = u"K.LEVEL";
constexpr int32_t kDefault = 7;
constexpr Keyword kKeywords[] = {{u"WARN", 3}, {u"WARNING", 3}, {u"ERROR", 4}, {nullptr, 0}};

struct LookupCase {
    const char* name;
    std::optional<u16string> value;
    int32_t result;
    bool rejected;  // reported as none of the keywords and emptied
};

class KeywordLookup : public SettingsTest, public ::testing::WithParamInterface<LookupCase> {};

TEST_P(KeywordLookup, MapsTheTrimmedUpperCasedValue) {
    const LookupCase& c = GetParam();
    if (c.value) set(kKey, *c.value);
    EXPECT_EQ(yvnrlook(kKey, 0, kDefault, kKeywords), c.result);
    EXPECT_EQ(host.log().message_count(kMsgBadKeyword), c.rejected ? 1u : 0u);
    if (c.value) {
        EXPECT_EQ(stored(kKey), SettingValue(c.rejected ? u16string() : *c.value));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Values, KeywordLookup,
    ::testing::Values(LookupCase{"Missing", std::nullopt, kDefault, false},
                      LookupCase{"LowerCaseWithTrailingBlanks", u"warn  ", 3, false},
                      LookupCase{"MixedCase", u"Warning", 3, false},
                      LookupCase{"LaterKeyword", u"ERROR", 4, false},
                      LookupCase{"LeadingBlankMatchesNothing", u" WARN", kDefault, true},
                      LookupCase{"LongerThanAnyKeyword", u"WARNINGS", kDefault, true},
                      LookupCase{"PrefixOfAKeyword", u"WAR", kDefault, true},
                      LookupCase{"BlanksOnlyKeepTheDefault", u"   ", kDefault, false},
                      LookupCase{"Empty", u"", kDefault, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(KeywordLookup, RejectedValueIsNamedInTheMessage) {
    set(kKey, u16string(u" warn  "));
    yvnrlook(kKey, 0, kDefault, kKeywords);
    EXPECT_EQ(message_text(kMsgBadKeyword),
              "The value ' WARN' of the setting K.LEVEL is none of its keywords; the setting was "
              "cleared.");
}

TEST_F(KeywordLookup, FailedRejectionMessageIsReported) {
    constexpr uint32_t kIssueFailed = 0x803FC0AD;
    host.log().set_message_status(kMsgBadKeyword, kIssueFailed);
    set(kKey, u16string(u"LOUD"));
    EXPECT_EQ(yvnrlook(kKey, 0, kDefault, kKeywords), kDefault);
    EXPECT_EQ(log_entries(), (std::vector{message(4, kMsgBadKeyword), message(4, kIssueFailed)}));
}

TEST_F(KeywordLookup, TraceShowsEveryComparison) {
    trace_on();
    set(kKey, u16string(u"error "));
    EXPECT_EQ(yvnrlook(kKey, 0, kDefault, kKeywords), 4);
    EXPECT_EQ(line_texts(), (std::vector<std::string>{
                                "yvnrtget(K.LEVEL)='error '",
                                "yvnrlook(K.LEVEL) 'ERROR' != 'WARN' 3",
                                "yvnrlook(K.LEVEL) 'ERROR' != 'WARNING' 3",
                                "yvnrlook(K.LEVEL) 'ERROR' == 'ERROR' 4",
                                "yvnrlook(K.LEVEL)=4 'ERROR'",
                            }));
}

TEST_F(KeywordLookup, TraceOfAMissingValue) {
    trace_on();
    EXPECT_EQ(yvnrlook(kKey, 0, kDefault, kKeywords), kDefault);
    EXPECT_EQ(line_texts(),
              (std::vector<std::string>{"yvnrtget(K.LEVEL)=''", "yvnrlook(K.LEVEL)=7 ''"}));
}

}  // namespace
