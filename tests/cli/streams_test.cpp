// `--advance` and `--substream` in draw and dump: an advance skips exactly the words a draw
// would, so that pieces of one sequence drawn apart join into the serial draw; a substream
// is the seeded sequence advanced by its stride; what cannot advance is refused.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli_process.h"

namespace qelrng_test {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;

struct Method {
    const char* name;
    const char* native_slot;
    bool keyed = false;
    // SUBKEY's key takes the stream in its low bits: the stream 1 makes it odd, so that its
    // period of 2^32 or 2^64 words holds the pieces (an even key's is far shorter, and an
    // advance past it is refused).
    const char* stream = nullptr;
};

// Every method that advances, with the slot that draws one native word.
const Method kAdvancing[] = {
    {"XOR64", "next_u64"},
    {"XOR1024", "next_u64"},
    {"XOR4096", "next_u64"},
    {"XORGENS", "next_u64"},
    {"PCG64I", "next_u64", true},
    {"PCG32I", "next_u32", true},
    {"MT1998", "next_u32", true},
    {"MT32", "next_u32", true},
    {"MTHYBRID", "next_u32", true},
    {"MT64", "next_u64", true},
    {"RANUNI", "next_u32"},
    {"FRY2X64", "next_u64", true},
    {"FRY2X32", "next_u32", true},
    {"FRY4X64", "next_u64", true},
    {"SUBKEY32", "next_u32", true, "1"},
    {"SUBKEY64", "next_u64", true, "1"},
};

std::vector<std::string> draw_args(const Method& m, const std::string& count) {
    std::vector<std::string> args = {"draw",     "--method", m.name,        "--seed",
                                     "20260101", "--slot",   m.native_slot, "--format",
                                     "raw",      "--count",  count};
    if (m.keyed) args.insert(args.end(), {"--key", "77"});
    if (m.stream != nullptr) args.insert(args.end(), {"--stream", m.stream});
    return args;
}

CliResult drawn(const Method& m, const std::string& count, std::vector<std::string> more = {}) {
    std::vector<std::string> args = draw_args(m, count);
    args.insert(args.end(), more.begin(), more.end());
    return run_cli(args);
}

TEST(Streams, PiecesDrawnApartByAdvancingJoinIntoTheSerialDraw) {
    // Three pieces, the last one far beyond every characteristic polynomial's degree.
    for (const Method& m : kAdvancing) {
        SCOPED_TRACE(m.name);
        const CliResult serial = drawn(m, "41000");
        ASSERT_EQ(serial.exit_status, 0) << serial.err;
        std::string joined;
        const char* kPieces[][2] = {{"0", "700"}, {"700", "40000"}, {"40700", "300"}};
        for (const auto& piece : kPieces) {
            const CliResult part = drawn(m, piece[1], {"--advance", piece[0]});
            ASSERT_EQ(part.exit_status, 0) << part.err;
            joined += part.out;
        }
        EXPECT_TRUE(joined == serial.out);
    }
}

TEST(Streams, ASubstreamIsItsStrideOfWordsAfterTheSeed) {
    // Substream 1 of a Twister starts 2^128 words after the seed: the largest advance, and
    // one word more.
    for (const char* name : {"MT32", "MT64"}) {
        SCOPED_TRACE(name);
        const Method m{name, std::string(name) == "MT64" ? "next_u64" : "next_u32"};
        const CliResult substream = drawn(m, "5", {"--substream", "1"});
        const CliResult advanced =
            drawn(m, "6", {"--advance", "340282366920938463463374607431768211455"});
        ASSERT_EQ(substream.exit_status, 0) << substream.err;
        ASSERT_EQ(advanced.exit_status, 0) << advanced.err;
        EXPECT_TRUE(advanced.out.substr(advanced.out.size() - substream.out.size()) ==
                    substream.out);
    }
}

TEST(Streams, DumpShowsTheAdvancedState) {
    // FRY4X64 seeded stands at word 4; an advance by 6 is a seek to word 10.
    const std::vector<std::string> base = {"dump", "--method", "FRY4X64", "--seed",
                                           "9",    "--count",  "13"};
    std::vector<std::string> advanced = base;
    advanced.insert(advanced.end(), {"--advance", "6"});
    std::vector<std::string> sought = base;
    sought.insert(sought.end(), {"--seek", "10"});
    const CliResult a = run_cli(advanced);
    ASSERT_EQ(a.exit_status, 0) << a.err;
    EXPECT_EQ(a.out, run_cli(sought).out);
    EXPECT_NE(a.out, run_cli(base).out);
}

TEST(Streams, WhatCannotAdvanceIsRefused) {
    struct BadCase {
        std::vector<std::string> args;
        std::string names;
    };
    const BadCase cases[] = {
        {{"draw", "--method", "MH3", "--advance", "1"}, "--advance: the method MH3 cannot advance"},
        {{"draw", "--method", "PCG64I", "--substream", "65536"},
         "--substream: the period of PCG64I holds 65536 substreams (0 to 65535)"},
        // SUBKEY with the stream 0: an even key word, 2,048 words of period.
        {{"draw", "--method", "SUBKEY32", "--key", "5", "--substream", "1"},
         "--substream: the period of SUBKEY32 holds 1 substreams (0 to 0); a later one would "
         "overlap another (SUBKEY packs the stream below the key"},
        {{"draw", "--method", "SUBKEY64", "--key", "1", "--substream", "18446744073709551615"},
         "an odd --stream gives the whole period"},
        {{"draw", "--method", "PCG32I", "--advance", "4294967296"},
         "--advance: the distance is not below the period of PCG32I"},
        {{"dump", "--method", "XOR128", "--substream", "2"},
         "--substream: the method XOR128 cannot advance"},
        {{"draw", "--advance", "340282366920938463463374607431768211456"},
         "is out of range (0 to 2^128 - 1)"},
        {{"draw", "--advance", "0x1g"}, "--advance: '0x1g' is not a whole number"},
        {{"draw", "--advance", "-3"}, "the distance cannot be negative"},
        {{"draw", "--substream", "1", "--seed-bytes", "0102"},
         "--substream starts from the seed, stream and key"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.args[1] + " " + c.args.back());
        const CliResult result = run_cli(c.args);
        EXPECT_EQ(result.exit_status, 2);
        EXPECT_THAT(result.out, IsEmpty());
        EXPECT_THAT(result.err, HasSubstr(c.names));
    }
}

}  // namespace
}  // namespace qelrng_test
