// The variates' exp and log against their values in 256-bit arithmetic
// (tests/data/deterministic_math_reference.txt, written by
// scripts/gen_deterministic_math_reference.py with mpmath): within one unit in the last
// place everywhere, over the ranges the variates use, the whole domains and the places where
// the argument reduction changes.
#include "variates/deterministic_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/variates/ulp_error.h"

namespace {

TEST(DeterministicMathTest, WithinOneUlpOfTheHighPrecisionValues) {
    std::ifstream file(QELRNG_TEST_DATA_DIR "/deterministic_math_reference.txt");
    ASSERT_TRUE(file) << "tests/data/deterministic_math_reference.txt is missing";
    struct Worst {
        long double error = 0;
        double at = 0;
        int cases = 0;
    } exp_worst, log_worst;
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string function, input, exact_text;
        fields >> function >> input >> exact_text;
        const double x = std::strtod(input.c_str(), nullptr);
        const long double exact = std::strtold(exact_text.c_str(), nullptr);
        ASSERT_TRUE(function == "exp" || function == "log") << line;
        const bool is_exp = function == "exp";
        const double value =
            is_exp ? variates::deterministic_exp(x) : variates::deterministic_log(x);
        Worst& worst = is_exp ? exp_worst : log_worst;
        ++worst.cases;
        // log(1) is 0 exactly, where an ulp is no measure.
        const long double error =
            exact == 0 ? (value == 0 ? 0 : INFINITY) : ulp_error(value, exact);
        EXPECT_LE(error, 1.0L) << function << "(" << input << ") = " << value << ", exactly "
                               << exact_text;
        if (error > worst.error) worst = {error, x, worst.cases};
    }
    EXPECT_GT(exp_worst.cases, 1000);
    EXPECT_GT(log_worst.cases, 1000);
    std::printf("  exp: %d inputs, largest error %.3Lf ulp at %a\n", exp_worst.cases,
                exp_worst.error, exp_worst.at);
    std::printf("  log: %d inputs, largest error %.3Lf ulp at %a\n", log_worst.cases,
                log_worst.error, log_worst.at);
}

}  // namespace
