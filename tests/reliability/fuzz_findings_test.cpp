// Inputs the fuzz harnesses found wrong, kept where the test suites catch them again. The
// inputs themselves are also in the harnesses' seed corpora (fuzz/corpus/).
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "settings/integer_text.h"

namespace {

// The digits of 2^53 + 1 summed in a double round back to 2^53, so a negative text just
// past the limit once read as the limit instead of being refused.
TEST(IntegerTextFinding, MagnitudeJustPastTheLimitIsSeenAsPastIt) {
    const std::u16string negative = u"-9007199254740993";
    const std::u16string positive = u"9007199254740993";
    EXPECT_EQ(parse_integer_text(negative.data(), static_cast<int32_t>(negative.size())),
              std::nullopt);
    EXPECT_EQ(parse_integer_text(positive.data(), static_cast<int32_t>(positive.size())),
              kIntegerTextLimit);
}

}  // namespace
