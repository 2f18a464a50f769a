#include "settings/integer_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

struct IntegerTextCase {
    const char* name;
    std::u16string text;
    std::optional<int64_t> value;
};

class IntegerTextTest : public ::testing::TestWithParam<IntegerTextCase> {};

TEST_P(IntegerTextTest, ParsesWholeNumbersOnly) {
    const IntegerTextCase& c = GetParam();
    EXPECT_EQ(parse_integer_text(c.text.data(), static_cast<int32_t>(c.text.size())), c.value);
}

constexpr int64_t kLimit = 9007199254740992;

INSTANTIATE_TEST_SUITE_P(
    Texts, IntegerTextTest,
    ::testing::Values(IntegerTextCase{"NegativeAfterBlank", u" -42", -42},
                      IntegerTextCase{"ExplicitPlus", u"+7", 7}, IntegerTextCase{"Zero", u"0", 0},
                      IntegerTextCase{"ZeroDecimalsAndBlanks", u"5.000  ", 5},
                      IntegerTextCase{"BarePoint", u"5.", 5},
                      IntegerTextCase{"Fraction", u"5.5", std::nullopt},
                      IntegerTextCase{"TrailingLetter", u"12x", std::nullopt},
                      IntegerTextCase{"BlankInside", u"5 5", std::nullopt},
                      IntegerTextCase{"BlankAfterSign", u"- 5", std::nullopt},
                      IntegerTextCase{"TwoSigns", u"+-5", std::nullopt},
                      IntegerTextCase{"SignOnly", u"-", std::nullopt},
                      IntegerTextCase{"PointFirst", u".5", std::nullopt},
                      IntegerTextCase{"Empty", u"", std::nullopt},
                      IntegerTextCase{"BlanksOnly", u"   ", std::nullopt},
                      IntegerTextCase{"LeadingTab", u"\t5", std::nullopt},
                      IntegerTextCase{"TwentyNinesStopAtLimit", u"99999999999999999999", kLimit},
                      IntegerTextCase{"MinusTwentyNines", u"-99999999999999999999", std::nullopt},
                      IntegerTextCase{"NegativeLimit", u"-9007199254740992", -kLimit},
                      IntegerTextCase{"LimitThenLetter", u"99999999999999999999x", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(IntegerText, ReadsOnlyTheCharactersCounted) {
    EXPECT_EQ(parse_integer_text(u"12x", 2), 12);
    EXPECT_EQ(parse_integer_text(u"12", 0), std::nullopt);
    EXPECT_EQ(parse_integer_text(nullptr, 3), std::nullopt);
}

}  // namespace
