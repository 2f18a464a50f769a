// `qelrng draw --variate`: each variate's values are its words' (the raw next_u64 or
// next_u32 words of the same set-up, converted), in every format; threads change no byte;
// --advance and --substream move the variate's words as they move the slots'; bad
// parameters and options that do not go together are usage errors.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "cli_process.h"

namespace qelrng_test {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Runs the command-line tool several times from one fixed method and seed and compares the outputs
// with each other, so no table of expected variates is needed. Each test extends the shared set-up
// with its own options. Where numbers matter, raw output is read back as typed values and checked
// bit for bit against generator words converted by the test's own arithmetic, or against another
// run that must agree. The last test turns to rejected command lines, where exit status and
// message count instead. The 128-bit type holds the product of a 64-bit word and a range size,
// which would overflow 64 bits.
__extension__ typedef unsigned __int128 Wide;

// Takes the first list by value, so extending the shared set-up for one run leaves it unchanged
// for the next.
std::vector<std::string> with(std::vector<std::string> args, const std::vector<std::string>& more) {
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// The seed is fixed because the comparisons hold only if separate runs start from the same
// generator state.
const std::vector<std::string> kSetup = {"draw", "--method", "PCG64I", "--seed", "42"};

// T must match the width the chosen slot or variate writes: 8 bytes for next_u64, integers and
// double variates, 4 for next_u32 and the _f32 ones. A wrong width would still yield values, only
// wrong ones and a different number of them.
template <class T>
std::vector<T> raw_values(const std::vector<std::string>& args) {
    const CliResult result = run_cli(with(args, {"--format", "raw"}));
    EXPECT_EQ(result.exit_status, 0) << result.err;
    // Division drops an incomplete last value, and a failed run does not stop here, so callers
    // check the size where a short result would matter.
    std::vector<T> values(result.out.size() / sizeof(T));
    std::memcpy(values.data(), result.out.data(), values.size() * sizeof(T));
    return values;
}

TEST(DrawVariates, IntegersAndUniformsAreTheirWordsConverted) {
    const std::vector<uint64_t> words =
        raw_values<uint64_t>(with(kSetup, {"--slot", "next_u64", "--count", "200"}));
    const std::vector<int64_t> integers = raw_values<int64_t>(
        with(kSetup, {"--variate", "integers", "--low", "-10", "--high", "989", "--count", "200"}));
    const std::vector<double> uniforms = raw_values<double>(
        with(kSetup, {"--variate", "uniform", "--low", "1", "--high", "3", "--count", "200"}));
    ASSERT_EQ(words.size(), 200u);
    ASSERT_EQ(integers.size(), 200u);
    ASSERT_EQ(uniforms.size(), 200u);
    for (size_t i = 0; i < words.size(); ++i) {
        // Both bounds are included, so -10 to 989 is 1000 values. The high half of word times 1000
        // picks one: the word 2^63 gives 500, hence 490.
        EXPECT_EQ(integers[i], -10 + static_cast<int64_t>((Wide{words[i]} * 1000) >> 64));
        // The top 53 bits become a fraction that a double holds exactly, then are scaled by high
        // minus low. The word 2^63 gives 0.5, hence 2.0. Equality is exact, so the tool must round
        // as this expression does.
        EXPECT_EQ(uniforms[i], 1.0 + 2.0 * (static_cast<double>(words[i] >> 11) * 0x1p-53));
    }
    const std::vector<uint32_t> words32 =
        raw_values<uint32_t>(with(kSetup, {"--slot", "next_u32", "--count", "50"}));
    const std::vector<float> floats =
        raw_values<float>(with(kSetup, {"--variate", "uniform_f32", "--count", "50"}));
    ASSERT_EQ(floats.size(), 50u);
    for (size_t i = 0; i < words32.size(); ++i)
        EXPECT_EQ(floats[i], static_cast<float>(words32[i] >> 8) * 0x1p-24F);
}

// Raw output serves as the yardstick: decimal text must parse back to the identical value, and
// hexadecimal text must spell its bit pattern.
TEST(DrawVariates, EachFormatWritesTheSameValues) {
    const std::vector<double> raw = raw_values<double>(
        with(kSetup, {"--variate", "normal", "--mean", "5", "--sd", "2", "--count", "20"}));
    const CliResult dec =
        run_cli(with(kSetup, {"--variate", "normal", "--mean", "5", "--sd", "2", "--count", "20"}));
    const CliResult hex = run_cli(with(kSetup, {"--variate", "normal", "--mean", "5", "--sd", "2",
                                                "--count", "20", "--format", "hex"}));
    const std::vector<std::string> dec_lines = lines_of(dec.out);
    const std::vector<std::string> hex_lines = lines_of(hex.out);
    // The line counts are asserted first because the loop indexes both lists by the position in
    // the raw values.
    ASSERT_EQ(dec_lines.size(), 20u);
    ASSERT_EQ(hex_lines.size(), 20u);
    for (size_t i = 0; i < raw.size(); ++i) {
        EXPECT_EQ(std::strtod(dec_lines[i].c_str(), nullptr), raw[i]);
        uint64_t bits;
        std::memcpy(&bits, &raw[i], sizeof bits);
        EXPECT_EQ(std::strtoull(hex_lines[i].c_str(), nullptr, 16), bits);
        // Leading zeros are kept: "0x" and 16 digits make 18 characters, whatever the value. For
        // floats it is "0x" and 8 digits, 10 in all.
        EXPECT_EQ(hex_lines[i].size(), 18u);
    }
    // Floats: nine digits read back exactly, eight hex digits.
    const std::vector<float> floats =
        raw_values<float>(with(kSetup, {"--variate", "normal_f32", "--count", "20"}));
    const CliResult float_dec = run_cli(with(kSetup, {"--variate", "normal_f32", "--count", "20"}));
    const CliResult float_hex =
        run_cli(with(kSetup, {"--variate", "normal_f32", "--count", "20", "--format", "hex"}));
    for (size_t i = 0; i < floats.size(); ++i) {
        EXPECT_EQ(std::strtof(lines_of(float_dec.out)[i].c_str(), nullptr), floats[i]);
        EXPECT_EQ(lines_of(float_hex.out)[i].size(), 10u);
    }
}

TEST(DrawVariates, ThreadsChangeNoByte) {
    for (const char* variate : {"normal", "exponential", "integers", "uniform_f32"}) {
        SCOPED_TRACE(variate);
        const std::vector<std::string> args =
            with(kSetup, {"--variate", variate, "--count", "1200000", "--format", "raw"});
        const CliResult one = run_cli(args);
        const CliResult many = run_cli(with(args, {"--threads", "4"}));
        ASSERT_EQ(one.exit_status, 0) << one.err;
        ASSERT_EQ(many.exit_status, 0) << many.err;
        // A plain comparison keeps a failure from printing megabytes of binary: 1200000 doubles
        // are 9.6 million bytes.
        EXPECT_TRUE(one.out == many.out);
    }
}

TEST(DrawVariates, AdvanceAndSubstreamMoveTheVariatesWords) {
    // PCG64I makes one native word per 64-bit value: --advance 30 skips 30 values.
    const std::vector<double> whole =
        raw_values<double>(with(kSetup, {"--variate", "exponential", "--count", "40"}));
    const std::vector<double> tail = raw_values<double>(
        with(kSetup, {"--variate", "exponential", "--count", "10", "--advance", "30"}));
    ASSERT_EQ(tail.size(), 10u);
    // Values 30 to 39 of the long run must be the ten of the advanced run.
    EXPECT_EQ(std::vector<double>(whole.begin() + 30, whole.end()), tail);
    const std::vector<uint64_t> substream_words = raw_values<uint64_t>(
        with(kSetup, {"--slot", "next_u64", "--count", "10", "--substream", "3"}));
    const std::vector<double> substream_uniforms = raw_values<double>(
        with(kSetup, {"--variate", "uniform", "--count", "10", "--substream", "3"}));
    // Words and uniforms are both taken from substream 3, so this shows that the option moves them
    // alike. Without bounds the uniform is the bare fraction, with no scaling.
    for (size_t i = 0; i < substream_words.size(); ++i)
        EXPECT_EQ(substream_uniforms[i], static_cast<double>(substream_words[i] >> 11) * 0x1p-53);
}

TEST(DrawVariates, APermutationHoldsEveryNumberOnce) {
    const CliResult result = run_cli(with(kSetup, {"--variate", "permutation", "--count", "500"}));
    ASSERT_EQ(result.exit_status, 0) << result.err;
    std::vector<bool> seen(500, false);
    for (const std::string& line : lines_of(result.out)) {
        const unsigned long value = std::stoul(line);
        // Must stop the test on failure, since the value indexes the 500 flags next. Valid values
        // are 0 to 499.
        ASSERT_LT(value, 500u);
        EXPECT_FALSE(seen[value]);
        seen[value] = true;
    }
    // The check in the loop catches repeats; this one catches numbers that never appeared, as when
    // too few lines are printed.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), true), 500);
}

TEST(DrawVariates, BadParametersAndOptionsAreUsageErrors) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // Equal bounds are refused for uniform, while integers is tried with high below low. The last
    // case needs a count because a permutation has a finite length, whereas a count of 0 with raw
    // output otherwise means an endless stream.
    const Case kCases[] = {
        {{"--variate", "normal", "--sd", "-1"}, "outside its domain (mean 0, sd -1)"},
        {{"--variate", "normal", "--mean", "inf"}, "outside its domain"},
        {{"--variate", "exponential", "--scale", "nan"}, "outside its domain"},
        {{"--variate", "uniform", "--low", "2", "--high", "2"}, "outside its domain"},
        {{"--variate", "integers", "--low", "5", "--high", "4"},
         "outside its domain (low 5, high 4)"},
        {{"--variate", "integers", "--low", "0.5"}, "--low: '0.5' is not a whole number"},
        {{"--variate", "exponential", "--sd", "1"},
         "--sd is no parameter of the variate exponential"},
        {{"--mean", "1"}, "--mean is a parameter of a variate and needs --variate"},
        {{"--variate", "normal", "--slot", "next_u64"}, "cannot be combined with --slot"},
        {{"--variate", "gamma"}, "unknown variate 'gamma'"},
        {{"--variate", "permutation", "--count", "0", "--format", "raw"}, "needs a --count"},
    };
    for (const Case& c : kCases) {
        const CliResult result = run_cli(with(kSetup, c.args));
        // Status 2 marks a usage error, and standard output must stay empty, so a refused command
        // never leaves numbers for a reader to take as valid.
        EXPECT_EQ(result.exit_status, 2) << c.message;
        EXPECT_THAT(result.out, IsEmpty());
        EXPECT_THAT(result.err, HasSubstr(c.message));
    }
}

}  // namespace
}  // namespace qelrng_test
