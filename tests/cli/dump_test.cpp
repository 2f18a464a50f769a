// `qelrng dump`: the method's state rows on standard output, after the same set-up as a
// draw, byte seeding included.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include <unistd.h>

#include "cli_process.h"

namespace qelrng_test {
namespace {

constexpr const char* kOmitted = "        Further elements omitted.";

std::string row64(int index, unsigned long long word) {
    char text[64];
    std::snprintf(text, sizeof text, "   %3i: %16llx", index, word);
    return text;
}

std::string row32(int index, unsigned word) {
    char text[64];
    std::snprintf(text, sizeof text, "   %3i: %8x", index, word);
    return text;
}

TEST(Dump, ShowsTheStateInEitherView) {
    // XOR64's state is its one seed word.
    const CliResult wide =
        run_cli({"dump", "--method", "XOR64", "--seed", "0x1f", "--view", "64", "--count", "1"});
    EXPECT_EQ(wide.exit_status, 0);
    EXPECT_EQ(lines_of(wide.out), std::vector<std::string>{row64(0, 0x1f)});
    EXPECT_THAT(wide.err, ::testing::IsEmpty());

    const CliResult narrow = run_cli(
        {"dump", "--method", "XOR64", "--seed", "0x100000002", "--view", "32", "--count", "1"});
    EXPECT_EQ(lines_of(narrow.out), (std::vector<std::string>{row32(0, 2), kOmitted}));
}

TEST(Dump, DefaultsToTenWordsOfTheSixtyFourBitView) {
    // Right after seeding, MT64's words are those of the published initialisation.
    unsigned long long words[10] = {5489};
    for (int k = 1; k < 10; ++k) {
        words[k] = 6364136223846793005ull * (words[k - 1] ^ (words[k - 1] >> 62)) + k;
    }
    const auto row = [&words](int first, int n) {
        std::string text = row64(first, words[first]);
        for (int i = first + 1; i < first + n; ++i) text += "  " + row64(i, words[i]).substr(3);
        return text;
    };
    const CliResult r = run_cli({"dump", "--method", "MT64", "--seed", "5489"});
    EXPECT_EQ(lines_of(r.out),
              (std::vector<std::string>{row(0, 4), row(4, 4), row(8, 2), kOmitted}));
}

TEST(Dump, ByteSeedingComesBeforeTheDump) {
    const struct {
        const char* mode;
        unsigned long long word;
    } cases[] = {
        {"0", 0x030201},            // the bytes, padded with zero bytes
        {"2", 0x0201030201030201},  // repeated to fill the state
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        const CliResult r = run_cli({"dump", "--method", "XOR64", "--seed", "9", "--seed-bytes",
                                     "010203", "--bytes-mode", c.mode, "--count", "1"});
        EXPECT_EQ(r.exit_status, 0);
        EXPECT_EQ(lines_of(r.out), std::vector<std::string>{row64(0, c.word)});
    }
}

// A state saved by a draw is dumped as the draw left it.
TEST(Dump, ShowsAStateLoadedFromASnapshot) {
    const std::string path =
        ::testing::TempDir() + "qelrng_dump_snapshot_" + std::to_string(getpid());
    const std::vector<std::string> generator = {"--method", "XOR1024", "--seed", "7"};
    std::vector<std::string> draw = {"draw", "--count", "0", "--save-state", path};
    draw.insert(draw.end(), generator.begin(), generator.end());
    ASSERT_EQ(run_cli(draw).exit_status, 0);
    const CliResult loaded = run_cli({"dump", "--load-state", path, "--count", "3"});
    std::vector<std::string> direct = {"dump", "--count", "3"};
    direct.insert(direct.end(), generator.begin(), generator.end());
    EXPECT_EQ(loaded.exit_status, 0);
    EXPECT_EQ(loaded.out, run_cli(direct).out);
    EXPECT_THAT(loaded.out, ::testing::HasSubstr(row64(0, 7)));
    std::remove(path.c_str());
}

}  // namespace
}  // namespace qelrng_test
