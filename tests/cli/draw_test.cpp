// `qelrng draw`: numbers in each format checked against the published Mersenne Twister
// sequences, the object's own uniform, and settings, option text and object fields
// reaching the generator.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <bit>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "cli_process.h"

namespace qelrng_test {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;

// The published reference outputs, through the standard library's engines: MT32 is the
// 2002 Mersenne Twister, MT64 the 64-bit one, both with the reference seed 5489. The
// engines' result types may be wider than their words, so the words are taken exactly.
template <class Word, class Engine>
std::vector<Word> reference(size_t count, uint64_t seed = 5489) {
    Engine engine(static_cast<typename Engine::result_type>(seed));
    std::vector<Word> out(count);
    for (Word& value : out) value = static_cast<Word>(engine());
    return out;
}
std::vector<uint32_t> mt32_reference(size_t count) {
    return reference<uint32_t, std::mt19937>(count);
}
std::vector<uint64_t> mt64_reference(size_t count, uint64_t seed = 5489) {
    return reference<uint64_t, std::mt19937_64>(count, seed);
}

template <class T>
std::string expected_text(const std::vector<T>& values, const char* format) {
    std::string text;
    char line[64];
    for (const T value : values) {
        std::snprintf(line, sizeof line, format, value);
        text += line;
    }
    return text;
}

template <class T>
std::string expected_raw(const std::vector<T>& values) {
    std::string bytes;
    for (const T value : values) {
        for (size_t i = 0; i < sizeof value; ++i) {
            bytes.push_back(static_cast<char>(static_cast<uint64_t>(value) >> (8 * i)));
        }
    }
    return bytes;
}

struct FormatCase {
    const char* method;
    const char* slot;
    const char* format;
    std::string expected;
};

TEST(Draw, EachFormatOnA32And64BitSlotGivesTheReferenceSequence) {
    const auto mt32 = mt32_reference(12);
    const auto mt64 = mt64_reference(12);
    const FormatCase cases[] = {
        {"MT32", "next_u32", "dec", expected_text(mt32, "%" PRIu32 "\n")},
        {"MT32", "next_u32", "hex", expected_text(mt32, "0x%08" PRIx32 "\n")},
        {"MT32", "next_u32", "raw", expected_raw(mt32)},
        {"MT64", "next_u64", "dec", expected_text(mt64, "%" PRIu64 "\n")},
        {"MT64", "next_u64", "hex", expected_text(mt64, "0x%016" PRIx64 "\n")},
        {"MT64", "next_u64", "raw", expected_raw(mt64)},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " " + c.slot + " " + c.format);
        // The seed in hexadecimal: 0x1571 is 5489.
        const CliResult r = run_cli({"draw", "--method", c.method, "--seed", "0x1571", "--slot",
                                     c.slot, "--format", c.format, "--count", "12"});
        EXPECT_EQ(r.exit_status, 0);
        EXPECT_EQ(r.out, c.expected);
        EXPECT_THAT(r.err, IsEmpty());
    }
}

TEST(Draw, TenThousandthOutputsAreThePublishedOnes) {
    const CliResult mt32 = run_cli(
        {"draw", "--method", "MT2002", "--seed", "5489", "--slot", "next_u32", "--count", "10000"});
    const CliResult mt64 = run_cli(
        {"draw", "--method", "MT64", "--seed", "5489", "--slot", "next_u64", "--count", "10000"});
    ASSERT_EQ(lines_of(mt32.out).size(), 10000u);
    ASSERT_EQ(lines_of(mt64.out).size(), 10000u);
    EXPECT_EQ(lines_of(mt32.out).back(), "4123659995");
    EXPECT_EQ(lines_of(mt64.out).back(), "9981545732273789042");
}

TEST(Draw, DoublesPrintAsShortestRoundTripTextAndAsTheirBitPattern) {
    // MT64's 53-bit closed-open uniform is the top 53 bits of a word times 2^-53.
    std::vector<double> values;
    for (const uint64_t word : mt64_reference(8)) {
        values.push_back(static_cast<double>(word >> 11) * 0x1p-53);
    }
    std::vector<uint64_t> patterns;
    for (const double value : values) patterns.push_back(std::bit_cast<uint64_t>(value));
    const std::vector<std::string> base = {
        "draw",    "--method", "MT64", "--seed", "5489", "--slot", "uniform53_closed_open",
        "--count", "8"};
    const auto with_format = [&base](const char* format) {
        std::vector<std::string> args = base;
        args.insert(args.end(), {"--format", format});
        return run_cli(args).out;
    };
    EXPECT_EQ(with_format("dec"), expected_text(values, "%.17g\n"));
    EXPECT_EQ(with_format("hex"), expected_text(patterns, "0x%016" PRIx64 "\n"));
    EXPECT_EQ(with_format("raw"), expected_raw(patterns));
}

TEST(Draw, StandardIsTheObjectsOwnUniform) {
    // The 32-bit Twisters have a uniform of their own; the other methods use the default.
    const struct {
        const char* method;
        const char* own_uniform;
    } cases[] = {
        {"MTHYBRID", "uniform_native"}, {"MT64", "uniform_default"}, {"XOR128", "uniform_default"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method);
        const std::vector<std::string> base = {"draw", "--method", c.method, "--seed", "99"};
        std::vector<std::string> standard = base;
        standard.insert(standard.end(), {"--slot", "standard"});
        std::vector<std::string> own = base;
        own.insert(own.end(), {"--slot", c.own_uniform});
        const CliResult by_default = run_cli(base);
        EXPECT_EQ(by_default.exit_status, 0);
        EXPECT_EQ(lines_of(by_default.out).size(), 10u);
        EXPECT_EQ(by_default.out, run_cli(standard).out);
        EXPECT_EQ(by_default.out, run_cli(own).out);
    }
}

TEST(Draw, OptionTextAndSettingsReachTheObject) {
    const std::string mt64 = expected_text(mt64_reference(5), "%" PRIu64 "\n");
    const struct {
        std::vector<std::string> args;
        std::vector<std::string> same_as;
    } cases[] = {
        // The session seed from the host's option text.
        {{"--option-text", "RNGSEED=42"}, {"--method", "MTHYBRID", "--seed", "42"}},
        {{"--option-text", "NOSOURCE rngseed=7 RNGSEED=9"}, {"--seed", "9"}},
        // The method from its setting; the object is then only seeded again.
        {{"--set", "OSENV.QEL_RNG_METHOD=XOR1024", "--seed", "3"},
         {"--method", "XOR1024", "--seed", "3"}},
        // A seed given as a whole double is that seed.
        {{"--seed-double", "42"}, {"--seed", "42"}},
        // An unknown name in the setting installs the default method, which then draws as
        // usual (a name given with --method must name a method: the usage tests).
        {{"--set", "OSENV.QEL_RNG_METHOD=ZIGGURAT", "--seed", "5"},
         {"--method", "MTHYBRID", "--seed", "5"}},
        // A method name as selection reads it: trimmed, in any case; a blank one leaves
        // the choice to the setting.
        {{"--method", "  mt64 ", "--seed", "3"}, {"--method", "MT64", "--seed", "3"}},
        {{"--method", " ", "--set", "OSENV.QEL_RNG_METHOD=XOR128", "--seed", "3"},
         {"--method", "XOR128", "--seed", "3"}},
        // A seed double that the engine maps with a warning is drawn from its mapped seed.
        {{"--seed-double", "42.5"}, {"--seed", "1409286144"}},
        // RANUNI's first step reduces its seed modulo 2^31 - 1: s and s + 2^31 - 1 are one.
        {{"--method", "RANUNI", "--seed", "2147483648"}, {"--method", "RANUNI", "--seed", "1"}},
        {{"--method", "RANUNI", "--seed", "4294967295"}, {"--method", "RANUNI", "--seed", "1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.front() + " " + c.args[1]);
        std::vector<std::string> args = {"draw", "--format", "hex"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        std::vector<std::string> same = {"draw", "--format", "hex"};
        same.insert(same.end(), c.same_as.begin(), c.same_as.end());
        const CliResult r = run_cli(args);
        EXPECT_EQ(r.exit_status, 0);
        EXPECT_EQ(r.out, run_cli(same).out);
    }

    // The debug seed override, a double setting, seeds the method chosen by its setting.
    const CliResult overridden =
        run_cli({"draw", "--set", "OSENV.QEL_RNG_METHOD=MT64", "--set-double", "yvbug.RNGSEED=5489",
                 "--slot", "next_u64", "--count", "5"});
    EXPECT_EQ(overridden.out, mt64);
}

TEST(Draw, KeyStreamAndSeekReachTheMethod) {
    const auto draw = [](std::vector<std::string> extra) {
        std::vector<std::string> args = {"draw",   "--method", "FRY2X64", "--seed", "7",
                                         "--slot", "next_u64", "--count", "6"};
        args.insert(args.end(), extra.begin(), extra.end());
        return lines_of(run_cli(args).out);
    };
    const std::vector<std::string> plain = draw({});
    ASSERT_EQ(plain.size(), 6u);
    EXPECT_NE(draw({"--key", "4"}), plain);
    EXPECT_NE(draw({"--stream", "9"}), plain);
    // Seeding leaves the counter at position 2; position 3 is one word further on.
    EXPECT_EQ(draw({"--seek", "2"}), plain);
    const std::vector<std::string> one_on = draw({"--seek", "3"});
    EXPECT_EQ(std::vector<std::string>(one_on.begin(), one_on.end() - 1),
              std::vector<std::string>(plain.begin() + 1, plain.end()));
}

TEST(Draw, TheSessionsOwnRoadsKeepTheEnginesFallbackAsAHostSeesIt) {
    // An unknown name in the session's setting is the engine's own result: the status is
    // shown and drawing goes on with the default method.
    const CliResult unknown =
        run_cli({"draw", "--set", "OSENV.QEL_RNG_METHOD=ZIGGURAT", "--count", "3"});
    EXPECT_EQ(unknown.exit_status, 0);
    EXPECT_EQ(lines_of(unknown.out).size(), 3u);
    EXPECT_EQ(unknown.err,
              "ERROR 8C7FE80B: The method name is not recognised or too long; the default "
              "method was installed.\n");
}

TEST(Draw, SubtractKeyWithoutAKeyIsDrawnWithAWarning) {
    const CliResult kept = run_cli({"draw", "--method", "SUBKEY32", "--seed", "5", "--count", "2"});
    EXPECT_EQ(kept.exit_status, 0);
    EXPECT_EQ(lines_of(kept.out).size(), 2u);
    ASSERT_EQ(lines_of(kept.err).size(), 1u);
    EXPECT_THAT(kept.err, HasSubstr("qelrng: warning: the method SUBKEY32 keeps the key"));
    for (const char* given : {"--key", "--stream"}) {
        const CliResult keyed =
            run_cli({"draw", "--method", "SUBKEY64", "--seed", "5", given, "3", "--count", "2"});
        EXPECT_EQ(keyed.exit_status, 0);
        EXPECT_THAT(keyed.err, IsEmpty()) << given;
    }
}

// Repeat mode lays copies of a short string over a Twister's whole state, as the record's
// byte seeding says; such a state draws few and repetitive words for thousands of draws,
// which the tool says when it takes the bytes.
TEST(Draw, ATwisterSeededWithCopiesOfAShortStringIsDrawnWithAWarning) {
    for (const char* method : {"MT64", "MT32", "MT1998", "MTHYBRID"}) {
        SCOPED_TRACE(method);
        const CliResult repeated = run_cli({"draw", "--method", method, "--seed-bytes", "01",
                                            "--bytes-mode", "2", "--count", "2"});
        EXPECT_EQ(repeated.exit_status, 0);
        EXPECT_EQ(lines_of(repeated.out).size(), 2u);
        ASSERT_EQ(lines_of(repeated.err).size(), 1u);
        EXPECT_THAT(repeated.err, HasSubstr("qelrng: warning: --bytes-mode 2 fills the state of " +
                                            std::string(method) + " with copies of 1 bytes"));
        const CliResult spread =
            run_cli({"draw", "--method", method, "--seed-bytes", "01", "--count", "2"});
        EXPECT_EQ(spread.exit_status, 0);
        EXPECT_THAT(spread.err, IsEmpty());
    }
}

TEST(Draw, AChosenMethodWithoutASeedMakesItsOwnAutomaticSeed) {
    // The session's first method was seeded automatically; a method that takes no seed is
    // not handed that seed, and a given session seed still reaches the chosen method.
    const CliResult negative = run_cli({"draw", "--seed-double", "-1", "--count", "2"});
    EXPECT_EQ(negative.exit_status, 0);
    EXPECT_EQ(lines_of(negative.out).size(), 2u);
    EXPECT_THAT(negative.err, IsEmpty());

    const CliResult hardware = run_cli({"draw", "--method", "RDRAND", "--count", "2"});
    EXPECT_EQ(hardware.exit_status, 0);
    EXPECT_EQ(lines_of(hardware.out).size(), 2u);
    EXPECT_THAT(hardware.err, IsEmpty());

    EXPECT_EQ(run_cli({"draw", "--option-text", "RNGSEED=42", "--method", "MT64"}).out,
              run_cli({"draw", "--method", "MT64", "--seed", "42"}).out);
}

TEST(Draw, MessagesLevelAndIntegerSettingsReachTheMessageRules) {
    const std::vector<std::string> announce = {"draw",    "--method", "XOR64",      "--seed", "1",
                                               "--count", "1",        "--messages", "note"};
    const CliResult announced = run_cli(announce);
    EXPECT_THAT(announced.err, HasSubstr("NOTE 8C7FE829: The random number generator"));

    // A note budget already used up silences the announcement.
    std::vector<std::string> silenced = announce;
    silenced.insert(silenced.end(), {"--set-int", "OSENV.QEL_RNG_NOTE_LIMIT=0"});
    const CliResult quiet = run_cli(silenced);
    EXPECT_EQ(quiet.exit_status, 0);
    EXPECT_EQ(quiet.out, announced.out);
    EXPECT_THAT(quiet.err, IsEmpty());
}

TEST(Draw, EndlessRawOutputEndsQuietlyWhenTheReaderCloses) {
    // More than one output buffer, then the pipe is closed as `head -c` closes it.
    constexpr size_t kWords = 3 * (1 << 20) / 8 + 5;
    const CliResult r = run_cli_closing_after({"draw", "--method", "MT64", "--seed", "1", "--slot",
                                               "next_u64", "--format", "raw", "--count", "0"},
                                              kWords * 8);
    EXPECT_EQ(r.exit_status, 0);
    EXPECT_THAT(r.err, IsEmpty());
    EXPECT_EQ(r.out, expected_raw(mt64_reference(kWords, 1)));
}

TEST(Draw, AnOutputThatCannotBeWrittenIsAFailure) {
    // Unlike a closed pipe, a full device loses the numbers: exit status 1.
    const std::string command = std::string(QELRNG_CLI_PATH) + " draw > /dev/full 2>/dev/null";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
}

TEST(Draw, CountZeroInTextFormatsDrawsNothing) {
    const CliResult r = run_cli({"draw", "--count", "0"});
    EXPECT_EQ(r.exit_status, 0);
    EXPECT_THAT(r.out, IsEmpty());
}

}  // namespace
}  // namespace qelrng_test
