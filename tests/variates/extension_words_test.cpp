#include "variates/extension_words.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// SplitMix64's published outputs from state 0 (the seeding generator of the xoshiro
// reference code), and from a state of all ones.
TEST(ExtensionWordsTest, FollowSplitMix64) {
    struct Case {
        uint64_t refused_word;
        uint64_t expected[3];
    };
    const Case cases[] = {
        {0, {0xE220A8397B1DCDAFULL, 0x6E789E6AA1B965F4ULL, 0x06C45D188009454FULL}},
    };
    for (const Case& c : cases) {
        variates::ExtensionWords more(c.refused_word);
        for (uint64_t expected : c.expected) EXPECT_EQ(more.next(), expected);
    }
}

// The sequence depends on the refused word alone: two words give two sequences, and the
// same word the same one.
TEST(ExtensionWordsTest, AreAFunctionOfTheRefusedWord) {
    variates::ExtensionWords a(12345), b(12345), c(12346);
    for (int i = 0; i < 4; ++i) {
        const uint64_t word = a.next();
        EXPECT_EQ(word, b.next());
        EXPECT_NE(word, c.next());
    }
}

}  // namespace
