#include <functional>
#include <string>

#include "settings/message_ids.h"
#include "settings/settings.h"
#include "settings_fixture.h"

namespace {

using std::u16string;

constexpr uint32_t kStoreBroken = 0x803FC0AB;  // a store failure the catalogue does not know

class SettingsReadWrite : public SettingsTest {};

TEST_F(SettingsReadWrite, MissingKeysGiveTheDefaultsSilently) {
    char16_t buffer[8] = {u'x', u'x'};
    EXPECT_EQ(yvnrtget(u"K.TEXT", 0, buffer, 8), 0);
    EXPECT_EQ(buffer[0], u'\0');
    EXPECT_EQ(yvnrdget(u"K.DOUBLE", 0, 2.5), 2.5);
    EXPECT_EQ(yvnrlget(u"K.INT", 0), kNoInteger);
    EXPECT_TRUE(host.log().entries().empty());
}

TEST_F(SettingsReadWrite, TextIsCutToTheCapacityLessTheTerminator) {
    set(u"K.TEXT", u16string(u"ABCDEFGHIJKLMNOPQRST"));
    char16_t buffer[16];
    buffer[15] = u'#';
    EXPECT_EQ(yvnrtget(u"K.TEXT", 0, buffer, 15), 14);
    EXPECT_EQ(u16string(buffer), u"ABCDEFGHIJKLMN");
    EXPECT_EQ(buffer[15], u'#');
}

TEST_F(SettingsReadWrite, CountedKeyUsesOnlyItsLength) {
    set(u"K.TEXT", u16string(u"counted"));
    char16_t buffer[16];
    EXPECT_EQ(yvnrtget(u"K.TEXTANDMORE", 6, buffer, 16), 7);
    EXPECT_EQ(u16string(buffer), u"counted");
}

TEST_F(SettingsReadWrite, ReadsEachType) {
    set(u"K.DOUBLE", 0.25);
    set(u"K.INT", int64_t{-12345678901});
    EXPECT_EQ(yvnrdget(u"K.DOUBLE", 0, 1.0), 0.25);
    EXPECT_EQ(yvnrlget(u"K.INT", 0), -12345678901);
}

TEST_F(SettingsReadWrite, IntegerStoredAsTextIsParsed) {
    set(u"K.INT", u16string(u" 12 "));
    EXPECT_EQ(yvnrlget(u"K.INT", 0), 12);
    EXPECT_TRUE(host.log().entries().empty());
}

TEST_F(SettingsReadWrite, IntegerTextThatIsNoNumberIsReported) {
    set(u"K.INT", u16string(u"abc"));
    EXPECT_EQ(yvnrlget(u"K.INT", 0), kNoInteger);
    EXPECT_EQ(log_entries(), (std::vector{message(4, kMsgBadIntegerText)}));
    EXPECT_EQ(message_text(kMsgBadIntegerText),
              "The value 'abc' of the setting K.INT is not a whole number from "
              "-9007199254740992 to 9007199254740992.");
}

TEST_F(SettingsReadWrite, IntegerReadFromAnEmptyTextIsATypeFailure) {
    set(u"K.INT", u16string());
    EXPECT_EQ(yvnrlget(u"K.INT", 0), kNoInteger);
    EXPECT_EQ(log_entries(), (std::vector{line(4, "yvNameValueGet failed for K.INT in yvnrlget"),
                                          message(4, kStoreOtherType)}));
}

TEST_F(SettingsReadWrite, IntegerReadFromADoubleReportsBothReads) {
    set(u"K.INT", 3.0);
    EXPECT_EQ(yvnrlget(u"K.INT", 0), kNoInteger);
    EXPECT_EQ(log_entries(), (std::vector{line(4, "yvNameValueGet failed for K.INT in yvnrtget"),
                                          message(4, kStoreOtherType),
                                          line(4, "yvNameValueGet failed for K.INT in yvnrlget"),
                                          message(4, kStoreOtherType)}));
}

TEST_F(SettingsReadWrite, IntegerWrittenToATextKeepsTheTextType) {
    set(u"K.INT", u16string(u"old"));
    EXPECT_EQ(yvnrlset(u"K.INT", 0, -9223372036854775807 - 1), 0u);
    EXPECT_EQ(stored(u"K.INT"), stand_in::SettingValue(u16string(u"-9223372036854775808")));
    EXPECT_TRUE(host.log().entries().empty());
}

TEST_F(SettingsReadWrite, WritesTextsAndIntegers) {
    EXPECT_EQ(yvnrlset(u"K.INT", 0, 42), 0u);
    EXPECT_EQ(yvnrtset(u"K.TEXT", 0, u"value"), 0u);
    EXPECT_EQ(yvnrtset(u"K.EMPTY", 0, u""), 0u);
    EXPECT_EQ(stored(u"K.INT"), stand_in::SettingValue(int64_t{42}));
    EXPECT_EQ(stored(u"K.TEXT"), stand_in::SettingValue(u16string(u"value")));
    EXPECT_EQ(stored(u"K.EMPTY"), stand_in::SettingValue(u16string()));
}

// Every settings function reports a failing store call the same way: the failure line
// naming the service, the key and the function, then the status as a message.
struct FailureCase {
    const char* name;
    std::function<void()> call;
    std::string failure_line;
};

class StoreFailure : public SettingsTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(StoreFailure, IsReportedAndTheDefaultStands) {
    host.settings().fail_key(u"K", kStoreBroken);
    GetParam().call();
    EXPECT_EQ(log_entries(),
              (std::vector{line(4, GetParam().failure_line), message(4, kStoreBroken)}));
}

TEST_P(StoreFailure, AFailedPrintIsReportedToo) {
    constexpr uint32_t kPrintFailed = 0x803FC0AC;
    host.settings().fail_key(u"K", kStoreBroken);
    host.log().set_print_status(kPrintFailed);
    GetParam().call();
    EXPECT_EQ(log_entries(), (std::vector{line(4, GetParam().failure_line),
                                          message(4, kStoreBroken), message(4, kPrintFailed)}));
}

INSTANTIATE_TEST_SUITE_P(
    Functions, StoreFailure,
    ::testing::Values(FailureCase{"Text",
                                  [] {
                                      char16_t buffer[4] = {u'x'};
                                      EXPECT_EQ(yvnrtget(u"K", 0, buffer, 4), 0);
                                      EXPECT_EQ(buffer[0], u'\0');
                                  },
                                  "yvNameValueGet failed for K in yvnrtget"},
                      FailureCase{"Double", [] { EXPECT_EQ(yvnrdget(u"K", 0, 1.5), 1.5); },
                                  "yvNameValueGet failed for K in yvnrdget"},
                      FailureCase{"Integer", [] { EXPECT_EQ(yvnrlget(u"K", 0), kNoInteger); },
                                  "yvNameValueGet failed for K in yvnrlget"},
                      FailureCase{"IntegerSet",
                                  [] { EXPECT_EQ(yvnrlset(u"K", 0, 1), kStoreBroken); },
                                  "yvNameValueSet failed for K in yvnrlset"},
                      FailureCase{"TextSet",
                                  [] { EXPECT_EQ(yvnrtset(u"K", 0, u"v"), kStoreBroken); },
                                  "yvNameValueSet failed for K in yvnrtset"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsReadWrite, TypeMismatchOnBothWritesIsReturned) {
    set(u"K.INT", 1.0);
    EXPECT_EQ(yvnrlset(u"K.INT", 0, 5), kStoreOtherType);
    EXPECT_EQ(yvnrtset(u"K.INT", 0, u"5"), kStoreOtherType);
    EXPECT_EQ(line_texts(),
              (std::vector<std::string>{"yvNameValueSet failed for K.INT in yvnrlset",
                                        "yvNameValueSet failed for K.INT in yvnrtset"}));
    EXPECT_EQ(stored(u"K.INT"), stand_in::SettingValue(1.0));
}

TEST_F(SettingsReadWrite, TraceLogsEveryReadAndWrite) {
    trace_on();
    set(u"K.TEXT", u16string(u"abc"));
    set(u"K.DOUBLE", 2.5);
    set(u"K.INT", int64_t{42});
    set(u"K.INTTEXT", u16string(u"10"));
    char16_t buffer[8];
    yvnrtget(u"K.TEXT", 0, buffer, 8);
    yvnrdget(u"K.DOUBLE", 0, 0.0);
    yvnrlget(u"K.INT", 0);
    yvnrlset(u"K.INT", 0, -7);
    yvnrlset(u"K.INTTEXT", 0, 11);
    yvnrtset(u"K.TEXT", 0, u"new");
    EXPECT_EQ(log_entries(), (std::vector{
                                 line(1, "yvnrtget(K.TEXT)='abc'"),
                                 line(1, "yvnrdget(K.DOUBLE)=                 2.5"),
                                 line(1, "yvnrlget(K.INT)=42"),
                                 line(1, "yvnrlset(K.INT)=-7"),
                                 line(1, "yvnrlset(K.INTTEXT)=11"),
                                 message(4, kStoreOtherType),
                                 line(1, "yvnrlset(K.INTTEXT)='11'"),
                             }));
}

TEST_F(SettingsReadWrite, TraceOfAnIntegerTextRead) {
    trace_on();
    set(u"K.INT", u16string(u"12"));
    EXPECT_EQ(yvnrlget(u"K.INT", 0), 12);
    EXPECT_EQ(log_entries(),
              (std::vector{line(1, "yvnrtget(K.INT)='12'"), message(4, kStoreOtherType),
                           line(1, "yvnrlget(K.INT)=12")}));
}

TEST_F(SettingsReadWrite, WithoutALogNothingIsPrintedAndResultsStand) {
    host.set_log_present(false);
    trace_on();
    host.settings().fail_key(u"K", kStoreBroken);
    set(u"K.INT", u16string(u"abc"));
    EXPECT_EQ(yvnrdget(u"K", 0, 1.5), 1.5);
    EXPECT_EQ(yvnrlget(u"K.INT", 0), kNoInteger);
    EXPECT_EQ(yvnrlset(u"K", 0, 1), kStoreBroken);
    EXPECT_TRUE(host.log().entries().empty());
}

// Without an attached host every function gives its default and touches nothing.
TEST(SettingsWithoutHost, GiveTheirDefaults) {
    attach_host(nullptr);
    char16_t buffer[4] = {u'x'};
    EXPECT_EQ(yvnrtget(u"K", 0, buffer, 4), 0);
    EXPECT_EQ(buffer[0], u'\0');
    EXPECT_EQ(yvnrdget(u"K", 0, 1.5), 1.5);
    EXPECT_EQ(yvnrlget(u"K", 0), kNoInteger);
    EXPECT_EQ(yvnrlset(u"K", 0, 1), 0u);
    EXPECT_EQ(yvnrtset(u"K", 0, u"v"), 0u);
    EXPECT_EQ(yvnrlimit(u"K", 0, 100), 100);
    const Keyword keywords[] = {{u"YES", 1}, {nullptr, 0}};
    EXPECT_EQ(yvnrlook(u"K", 0, 7, keywords), 7);
}

}  // namespace
