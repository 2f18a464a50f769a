// `qelrng draw --save-state FILE` and `--load-state FILE`: a draw split in two at a saved
// state prints the numbers of one draw, for methods with blocks and without and for
// integer and uniform slots; snapshot files that cannot be used are named and refused.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "cli_process.h"

namespace qelrng_test {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

std::string temporary_path(const std::string& name) {
    const std::string path =
        ::testing::TempDir() + "qelrng_draw_state_" + std::to_string(getpid()) + "_" + name;
    std::remove(path.c_str());
    return path;
}

std::vector<std::string> with(std::vector<std::string> args, const std::vector<std::string>& more) {
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

std::string file_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_bytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

TEST(DrawState, ADrawSplitAtASavedStatePrintsTheNumbersOfOneDraw) {
    const struct {
        const char* method;
        const char* slot;
    } cases[] = {
        {"MT64", "next_u64"},                  // ten words into a Twister block
        {"MTHYBRID", "standard"},              // the object's own uniform
        {"FRY4X64", "uniform53_closed_open"},  // inside a Threefry block
        {"PCG32I", "next_u64"},                // two words a number
        {"SUBKEY64", "uniform_full"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " " + c.slot);
        const std::string state = temporary_path(c.method);
        // Keyed, so that no method keeps a key from the state area of the session's first.
        const std::vector<std::string> setup = {"draw", "--method", c.method, "--seed",
                                                "7",    "--key",    "5"};
        const std::vector<std::string> slot = {"--slot", c.slot, "--format", "hex"};
        const CliResult whole = run_cli(with(with(setup, {"--count", "20"}), slot));
        const CliResult first =
            run_cli(with(with(setup, {"--count", "10", "--save-state", state}), slot));
        const CliResult second =
            run_cli(with({"draw", "--load-state", state, "--count", "10"}, slot));
        EXPECT_EQ(first.exit_status, 0);
        EXPECT_EQ(second.exit_status, 0);
        EXPECT_THAT(first.err + second.err, IsEmpty());
        ASSERT_EQ(lines_of(whole.out).size(), 20u);
        EXPECT_EQ(first.out + second.out, whole.out);
    }
}

TEST(DrawState, AStateLoadedAndSavedToTheSameFileGoesOnFromThere) {
    const std::string state = temporary_path("chain");
    const std::vector<std::string> draw = {"draw", "--slot", "next_u32", "--count", "5"};
    const CliResult whole = run_cli(
        {"draw", "--method", "FRY2X32", "--seed", "3", "--slot", "next_u32", "--count", "15"});
    std::string parts =
        run_cli(with(draw, {"--method", "FRY2X32", "--seed", "3", "--save-state", state})).out;
    for (int i = 0; i < 2; ++i) {
        parts += run_cli(with(draw, {"--load-state", state, "--save-state", state})).out;
    }
    EXPECT_EQ(parts, whole.out);
}

TEST(DrawState, SnapshotFilesThatCannotBeUsedAreNamed) {
    const std::string good = temporary_path("good");
    ASSERT_EQ(
        run_cli({"draw", "--method", "XOR128", "--count", "1", "--save-state", good}).exit_status,
        0);
    const std::string snapshot = file_bytes(good);
    std::string changed = snapshot;
    changed[changed.size() - 10] ^= 1;  // a byte of the state
    const struct {
        const char* what;
        std::string bytes;
        const char* names;
    } cases[] = {
        {"empty", "", "ends before its snapshot does"},
        {"cut", snapshot.substr(0, snapshot.size() - 1), "ends before its snapshot does"},
        {"text", std::string(200, 'x'), "is not a generator snapshot"},
        {"changed", changed, "was changed after it was saved"},
        {"longer", snapshot + "x", "holds a state whose size is not its method's"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = temporary_path(c.what);
        write_bytes(path, c.bytes);
        const CliResult r = run_cli({"draw", "--load-state", path});
        EXPECT_EQ(r.exit_status, 2);
        EXPECT_THAT(r.out, IsEmpty());
        EXPECT_EQ(lines_of(r.err).size(), 1u);
        EXPECT_THAT(r.err, HasSubstr("qelrng: --load-state: '" + path + "' " + c.names));
    }
    const CliResult missing = run_cli({"draw", "--load-state", temporary_path("missing")});
    EXPECT_EQ(missing.exit_status, 2);
    EXPECT_THAT(missing.err, HasSubstr("No such file or directory"));
}

TEST(DrawState, NoStateIsSavedThatDoesNotFollowTheLastNumberWritten) {
    // The reader closes the pipe long before the last number.
    const std::string closed = temporary_path("closed");
    const CliResult r =
        run_cli_closing_after({"draw", "--method", "MT64", "--slot", "next_u64", "--format", "raw",
                               "--count", "10000000", "--save-state", closed},
                              4096);
    EXPECT_EQ(r.exit_status, 1);
    EXPECT_THAT(r.err, HasSubstr("no state was saved"));
    EXPECT_FALSE(std::ifstream(closed).good());

    // A file that cannot be written is refused before any number is drawn (the usage
    // tests). One that fails only when written (here the file written beside it first is
    // in the way) is named as the user gave it.
    const std::string blocked = temporary_path("blocked");
    std::filesystem::create_directory(blocked + ".partial");
    const CliResult unwritable = run_cli({"draw", "--count", "2", "--save-state", blocked});
    EXPECT_EQ(unwritable.exit_status, 1);
    EXPECT_EQ(lines_of(unwritable.out).size(), 2u);
    EXPECT_THAT(unwritable.err, HasSubstr("qelrng: --save-state: '" + blocked + "': "));
    EXPECT_THAT(unwritable.err, Not(HasSubstr(".partial")));
    std::filesystem::remove(blocked + ".partial");
}

}  // namespace
}  // namespace qelrng_test
