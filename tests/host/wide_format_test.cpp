// The log's formatter, reached the way the module reaches it: through host_format's
// C varargs.
#include <gtest/gtest.h>

#include <string>

#include "host/log.h"
#include "host/message_catalogue.h"

namespace {

class WideFormatTest : public ::testing::Test {
  protected:
    template <class... Args>
    std::string format(const char16_t* text, Args... args) {
        char16_t buffer[256];
        uint64_t written = 0;
        HostLog* log = log_.host();
        EXPECT_EQ(log->host_format(log, text, 0, buffer, 256, &written, args...), 0u);
        return stand_in::to_utf8(std::u16string_view(buffer, written));
    }

    stand_in::Log log_;
};

TEST_F(WideFormatTest, RendersEachDirectiveOfTheModule) {
    EXPECT_EQ(format(u"%s", u"wide"), "wide");
    EXPECT_EQ(format(u"%hs", "narrow"), "narrow");
    EXPECT_EQ(format(u"%.*S!", 3, u"KEYWORD"), "KEY!");
    EXPECT_EQ(format(u"%lli", int64_t{-9007199254740992}), "-9007199254740992");
    EXPECT_EQ(format(u"%i", int32_t{-7}), "-7");
    EXPECT_EQ(format(u"%3i|%3i", 5, 1234), "  5|1234");
    EXPECT_EQ(format(u"%20g", 0.1), "                 0.1");
    EXPECT_EQ(format(u"%20g", -1.5e300), std::string(11, ' ') + "-1.5e+300");
    EXPECT_EQ(format(u"%16llx", uint64_t{0x1F}), std::string(14, ' ') + "1f");
    EXPECT_EQ(format(u"%16llx", ~uint64_t{0}), "ffffffffffffffff");
    // A 32-bit word arrives widened to 64 bits; only its low half is shown.
    EXPECT_EQ(format(u"%8x", uint64_t{0xABCD00000000001F}), "      1f");
}

TEST_F(WideFormatTest, RendersTheModulesLogLines) {
    EXPECT_EQ(format(u"   %3i: %16llx  %3i: %8x", 0, uint64_t{0x1F}, 1, uint64_t{0xDEADBEEF}),
              "     0:               1f    1: deadbeef");
    EXPECT_EQ(format(u"%s failed for %.*S in %hs", u"yvNameValueGet", 5, u"OSENV.X", "yvnrlget"),
              "yvNameValueGet failed for OSENV in yvnrlget");
    EXPECT_EQ(
        format(u"%hs(%.*S) '%.*S' == '%.*S' %i", "yvnrlook", 3, u"KEY", 4, u"WARN", 4, u"WARN", 3),
        "yvnrlook(KEY) 'WARN' == 'WARN' 3");
}

TEST_F(WideFormatTest, LeavesWhatIsNoDirectiveAsItStands) {
    EXPECT_EQ(format(u"100%% %q %i", 3), "100% %q 3");
    EXPECT_EQ(format(u"trailing %"), "trailing %");
    EXPECT_EQ(
        format(u"%s|%hs", static_cast<const char16_t*>(nullptr), static_cast<const char*>(nullptr)),
        "(null)|(null)");
    EXPECT_EQ(format(u"[%.*S]", -4, u"TEXT"), "[]");
}

TEST_F(WideFormatTest, CutsToTheBufferAndSaysSo) {
    char16_t buffer[8] = {};
    uint64_t written = 99;
    HostLog* log = log_.host();
    EXPECT_EQ(log->host_format(log, u"%lli", 0, buffer, 5, &written, int64_t{123456}),
              stand_in::kHostTextCut);
    EXPECT_EQ(written, 4u);
    EXPECT_EQ(std::u16string(buffer), u"1234");
    EXPECT_EQ(log->host_format(log, u"%lli", 0, buffer, 0, &written, int64_t{1}),
              stand_in::kHostTextCut);
    EXPECT_EQ(written, 0u);
}

}  // namespace
