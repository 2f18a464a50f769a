// `qelrng draw --save-state FILE` and `--load-state FILE`: a draw split in two at a saved
// state prints the numbers of one draw, for methods with blocks and without and for
// integer and uniform slots; snapshot files that cannot be used are named and refused.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "cli_process.h"
#include "engine/rng_snapshot.h"

namespace qelrng_test {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// The files of this process's tests, in a folder of its own that goes when they end.
struct TemporaryFolder {
    const std::filesystem::path path = std::filesystem::path(::testing::TempDir()) /
                                       ("qelrng_draw_state_" + std::to_string(getpid()));
    TemporaryFolder() { std::filesystem::create_directories(path); }
    ~TemporaryFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

std::string temporary_path(const std::string& name) {
    static const TemporaryFolder folder;
    const std::string path = (folder.path / name).string();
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
    // The reader closes the pipe long before the last number: while the numbers are drawn,
    // or only when the output held at the end is written (40,000 numbers fit in the tool's
    // buffer, not in the pipe's).
    const struct {
        const char* count;
        const char* format;
    } cases[] = {{"10000000", "raw"}, {"40000", "dec"}, {"40000", "raw"}, {"40000", "hex"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.count) + " " + c.format);
        const std::string closed = temporary_path("closed");
        const CliResult r =
            run_cli_closing_after({"draw", "--method", "MT64", "--slot", "next_u64", "--format",
                                   c.format, "--count", c.count, "--save-state", closed},
                                  10);
        EXPECT_EQ(r.exit_status, 1);
        EXPECT_THAT(r.err, HasSubstr("no state was saved"));
        EXPECT_FALSE(std::ifstream(closed).good());
    }
}

TEST(DrawState, AStateFileThatCannotBeWrittenIsRefusedBeforeTheFirstNumber) {
    // The file written beside the state file first is in the way: a folder, or a link to
    // a place where no file can be made. The line names that file and why.
    const std::string folder = temporary_path("blocked");
    std::filesystem::create_directory(folder + ".partial");
    const std::string linked = temporary_path("linked");
    std::filesystem::remove(linked + ".partial");
    std::filesystem::create_symlink("/nonexistent/folder/file", linked + ".partial");
    const struct {
        std::string path;
        std::string names;
    } cases[] = {
        {folder, "'" + folder + ".partial', where the snapshot is written first, is a folder"},
        {linked, "'" + linked +
                     ".partial', where the snapshot is written first: No such file or directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const CliResult r = run_cli({"draw", "--count", "2", "--save-state", c.path});
        EXPECT_EQ(r.exit_status, 2);
        EXPECT_THAT(r.out, IsEmpty());
        EXPECT_EQ(lines_of(r.err).size(), 1u);
        EXPECT_THAT(r.err, HasSubstr("qelrng: --save-state: " + c.names));
        EXPECT_FALSE(std::ifstream(c.path).good());
    }
    std::filesystem::remove(folder + ".partial");
    std::filesystem::remove(linked + ".partial");
}

// A snapshot of RANUNI at its zero fixed point (x a multiple of 2^31 - 1) would draw only
// zeros: refused as the C API refuses it, with the one line of a usage error.
TEST(DrawState, ASnapshotThatWouldDrawOneWordForEverIsRefused) {
    const std::string good = temporary_path("ranuni");
    ASSERT_EQ(
        run_cli({"draw", "--method", "RANUNI", "--seed", "5", "--count", "1", "--save-state", good})
            .exit_status,
        0);
    const std::string snapshot = file_bytes(good);
    for (const uint32_t x : {0u, 0x7FFFFFFFu, 0xFFFFFFFEu}) {
        SCOPED_TRACE(x);
        std::string fixed = snapshot;
        std::memcpy(fixed.data() + sizeof(RngSnapshotHeader), &x, sizeof x);
        const uint32_t checksum =
            snapshot_checksum(reinterpret_cast<const uint8_t*>(fixed.data()), fixed.size() - 4);
        std::memcpy(fixed.data() + fixed.size() - 4, &checksum, 4);
        const std::string path = temporary_path("fixed");
        write_bytes(path, fixed);
        for (const char* command : {"draw", "dump"}) {
            const CliResult r = run_cli({command, "--load-state", path});
            EXPECT_EQ(r.exit_status, 2);
            EXPECT_THAT(r.out, IsEmpty());
            EXPECT_EQ(lines_of(r.err).size(), 1u);
            EXPECT_THAT(r.err,
                        HasSubstr("the method RANUNI as set up would draw one word for ever"));
        }
    }
}

}  // namespace
}  // namespace qelrng_test
