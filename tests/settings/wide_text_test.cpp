#include "settings/wide_text.h"

#include <string>

#include "settings_fixture.h"

namespace {

using std::u16string;

struct CaseMappingCase {
    const char* name;
    char16_t ch;
    char16_t upper;
    char16_t lower;
};

class CaseTables : public ::testing::TestWithParam<CaseMappingCase> {};

TEST_P(CaseTables, FollowTheSimpleMappingsInTheListedBlocks) {
    const CaseMappingCase& c = GetParam();
    EXPECT_EQ(case_table_upper(c.ch), c.upper);
    EXPECT_EQ(case_table_lower(c.ch), c.lower);
}

INSTANTIATE_TEST_SUITE_P(
    Characters, CaseTables,
    ::testing::Values(CaseMappingCase{"LatinSmallAGrave", 0x00E0, 0x00C0, 0x00E0},
                      CaseMappingCase{"MicroSignUnchanged", 0x00B5, 0x00B5, 0x00B5},
                      CaseMappingCase{"SharpSHasNoSimpleUpper", 0x00DF, 0x00DF, 0x00DF},
                      CaseMappingCase{"YDiaeresisToExtendedA", 0x00FF, 0x0178, 0x00FF},
                      CaseMappingCase{"DotlessIByPair", 0x0131, u'I', 0x0131},
                      CaseMappingCase{"DottedCapitalIByPair", 0x0130, 0x0130, u'i'},
                      CaseMappingCase{"LongSByPair", 0x017F, u'S', 0x017F},
                      CaseMappingCase{"TitleCaseDz", 0x01C5, 0x01C4, 0x01C6},
                      CaseMappingCase{"GreekFinalSigma", 0x03C2, 0x03A3, 0x03C2},
                      CaseMappingCase{"CyrillicCapitalIo", 0x0401, 0x0401, 0x0451},
                      CaseMappingCase{"ArmenianSmallAyb", 0x0561, 0x0531, 0x0561},
                      CaseMappingCase{"GeorgianCapitalAnByPair", 0x10A0, 0x10A0, 0x2D00},
                      CaseMappingCase{"CapitalSharpS", 0x1E9E, 0x1E9E, 0x00DF},
                      CaseMappingCase{"GreekWithYpogegrammeni", 0x1F80, 0x1F88, 0x1F80},
                      CaseMappingCase{"KelvinSignByPair", 0x212A, 0x212A, u'k'},
                      CaseMappingCase{"SmallRomanOne", 0x2170, 0x2160, 0x2170},
                      CaseMappingCase{"CircledCapitalA", 0x24B6, 0x24B6, 0x24D0},
                      CaseMappingCase{"FullWidthSmallA", 0xFF41, 0xFF21, 0xFF41},
                      CaseMappingCase{"CombiningBlockNotListed", 0x0345, 0x0345, 0x0345},
                      CaseMappingCase{"LatinExtendedCNotListed", 0x2C65, 0x2C65, 0x2C65}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CaseTablesAscii, MapExactlyTheLatinLetters) {
    for (char16_t ch = 0; ch < 128; ++ch) {
        const bool small = ch >= u'a' && ch <= u'z';
        const bool capital = ch >= u'A' && ch <= u'Z';
        EXPECT_EQ(case_table_upper(ch), small ? ch - 32 : ch) << int{ch};
        EXPECT_EQ(case_table_lower(ch), capital ? ch + 32 : ch) << int{ch};
    }
}

struct EqualCase {
    const char* name;
    u16string a;
    u16string b;
    bool equal;
};

class WideEqualNocase : public ::testing::TestWithParam<EqualCase> {};

TEST_P(WideEqualNocase, ComparesThroughTheLowerCaseTable) {
    const EqualCase& c = GetParam();
    EXPECT_EQ(wide_equal_nocase(c.a.data(), static_cast<int32_t>(c.a.size()), c.b.data(),
                                static_cast<int32_t>(c.b.size())),
              c.equal);
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, WideEqualNocase,
    ::testing::Values(EqualCase{"MethodName", u"mt64", u"MT64", true},
                      EqualCase{"LengthsDiffer", u"mt64", u"MT64X", false},
                      EqualCase{"OneCharacterDiffers", u"mt64", u"MT65", false},
                      EqualCase{"BothEmpty", u"", u"", true},
                      EqualCase{"Greek", u"\u03a3\u0391", u"\u03c3\u03b1", true},
                      EqualCase{"KelvinSignAndK", u"\u212a", u"k", true},
                      EqualCase{"DotlessIIsNotI", u"\u0131", u"I", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WideTrimRight, DropsTrailingSpacesOnly) {
    EXPECT_EQ(wide_trim_right(u"ab  ", 4), 2);
    EXPECT_EQ(wide_trim_right(u"   ", 3), 0);
    EXPECT_EQ(wide_trim_right(u" a b", 4), 4);
    EXPECT_EQ(wide_trim_right(u"a\t", 2), 2);
    EXPECT_EQ(wide_trim_right(u"ab  ", 3), 2);
    EXPECT_EQ(wide_trim_right(u"", 0), 0);
}

class WideTextWithHost : public SettingsTest {};

TEST_F(WideTextWithHost, UpcaseLeavesCharactersAbove127ToTheHostMapper) {
    // The stand-in's mapper knows Latin-1 but not Latin Extended-A; the module's own
    // table knows both.
    u16string text = u"a\u00e9\u0101";
    wide_upcase(text.data(), 3);
    EXPECT_EQ(text, u"A\u00c9\u0101");

    host.set_case_mapper_present(false);
    text = u"a\u00e9\u0101";
    wide_upcase(text.data(), 3);
    EXPECT_EQ(text, u"A\u00c9\u0100");
}

TEST_F(WideTextWithHost, UpcaseTouchesOnlyTheCountGiven) {
    u16string text = u"abc";
    wide_upcase(text.data(), 2);
    EXPECT_EQ(text, u"ABc");
}

TEST_F(WideTextWithHost, NarrowToWideUsesTheTranscoder) {
    char16_t wide[8] = {};
    EXPECT_EQ(narrow_to_wide("MT64", wide, 4), 4);
    EXPECT_EQ(u16string(wide), u"MT64");
    EXPECT_TRUE(host.log().entries().empty());
}

TEST_F(WideTextWithHost, NarrowToWideReportsATranscoderFailure) {
    constexpr uint32_t kTranscodeFailed = 0x803FC0AE;
    host.set_transcode_status(kTranscodeFailed);
    char16_t wide[8] = {};
    EXPECT_EQ(narrow_to_wide("XOR64", wide, 5), 5);
    EXPECT_EQ(log_entries(), (std::vector{message(4, kTranscodeFailed)}));
}

TEST(WideTextWithoutHost, UpcaseUsesTheModuleTableAndBytesWidenAsLatin1) {
    attach_host(nullptr);
    u16string text = u"x\u0101";
    wide_upcase(text.data(), 2);
    EXPECT_EQ(text, u"X\u0100");
    char16_t wide[4] = {};
    EXPECT_EQ(narrow_to_wide("MT\xE9", wide, 3), 3);
    EXPECT_EQ(u16string(wide), u"MT\u00e9");
}

}  // namespace
