// The ziggurat variates against their exact construction: the same words read the same way,
// computed in 256-bit arithmetic with the unrounded layer edges and the exact density and
// logarithm (tests/data/ziggurat_reference.txt, written by scripts/gen_ziggurat_reference.py
// with mpmath). The words cover every layer's inside boundary and largest candidate, the
// wedges, the tails and accepted words; every value is within two units in the last place
// of the construction's (docs/variates.md gives the largest errors).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "tests/variates/ulp_error.h"

#include "variates/exponential.h"
#include "variates/normal.h"

namespace {

TEST(ZigguratConstructionTest, ValuesWithinTwoUlpOfTheExactConstruction) {
    std::ifstream file(QELRNG_TEST_DATA_DIR "/ziggurat_reference.txt");
    ASSERT_TRUE(file) << "tests/data/ziggurat_reference.txt is missing";
    struct Worst {
        long double error = 0;
        uint64_t word = 0;
        int cases = 0;
    };
    std::map<std::string, Worst> worst;
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string variate, word_text, exact_text;
        fields >> variate >> word_text >> exact_text;
        const uint64_t word = std::stoull(word_text, nullptr, 16);
        const long double exact = std::strtold(exact_text.c_str(), nullptr);
        long double error = 0;
        if (variate == "normal") {
            error = ulp_error(variates::standard_normal(word), exact);
        } else if (variate == "exponential") {
            error = ulp_error(variates::standard_exponential(word), exact);
        } else if (variate == "normal_f32") {
            error = ulp_error(variates::standard_normal_f32(static_cast<uint32_t>(word)), exact);
        } else {
            FAIL() << "unknown variate in: " << line;
        }
        if (exact == 0) error = error == 0 ? 0 : INFINITY;  // m = 0: exactly zero
        EXPECT_LE(error, 2.0L) << variate << "(" << word_text << "), exactly " << exact_text;
        Worst& w = worst[variate];
        ++w.cases;
        if (error > w.error) {
            w.error = error;
            w.word = word;
        }
    }
    for (const auto& [variate, w] : worst) {
        EXPECT_GT(w.cases, 1000) << variate;
        std::printf("  %s: %d words, largest error %.3Lf ulp at word 0x%llx\n", variate.c_str(),
                    w.cases, w.error, static_cast<unsigned long long>(w.word));
    }
    EXPECT_EQ(worst.size(), 3U);
}

}  // namespace
