// Command lines the tool cannot run, and --help. A bad command line is named in one line
// on standard error, exits 2 and writes nothing to standard output.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli_process.h"

namespace qelrng_test {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;

struct BadCase {
    std::vector<std::string> args;
    std::string names;  // what the one line must say
};

TEST(Usage, BadCommandLinesAreNamedAndExitTwo) {
    const BadCase cases[] = {
        {{}, "no command given"},
        {{"frobnicate"}, "unknown command 'frobnicate'"},
        {{"draw", "--frob", "1"}, "unknown option '--frob' for draw"},
        {{"draw", "--view", "32"}, "unknown option '--view' for draw"},
        {{"dump", "--format", "hex"}, "unknown option '--format' for dump"},
        {{"draw", "stray"}, "unexpected argument 'stray'"},
        {{"draw", "--seed"}, "--seed needs a value"},
        // A method name must name a method or an alias, as selection reads it; the
        // session's own setting keeps the engine's fallback (see the draw tests).
        {{"draw", "--method", "ZIGGURAT"},
         "--method: 'ZIGGURAT' names no method ('qelrng methods'"},
        {{"draw", "--method", "XOR64X"}, "'XOR64X' names no method"},
        {{"dump", "--method", "MT64 MT"}, "'MT64 MT' names no method"},
        {{"draw", "--method", "THREEFRY4X64____"}, "'THREEFRY4X64____' names no method"},
        {{"draw", "--method", std::string(100, 'M')}, "'" + std::string(60, 'M') + "...' names"},
        {{"draw", "--slot", "uniform_nothing"}, "unknown slot 'uniform_nothing'"},
        {{"draw", "--slot", "seed_u32"}, "unknown slot 'seed_u32'"},
        {{"draw", "--method", "MT64", "--slot", "uniform32_open_mid"},
         "the method MT64 leaves the slot uniform32_open_mid empty"},
        {{"draw", "--method", "MTHYBRID", "--slot", "uniform53_open_odd"},
         "the method MTHYBRID leaves the slot uniform53_open_odd empty"},
        {{"draw", "--method", "MT64", "--seek", "5"}, "the method MT64 has no seek slot"},
        {{"draw", "--method", "FRY2X32", "--seek", "0x100000000"},
         "4294967296 is out of range for the method FRY2X32"},
        {{"draw", "--seed", "12x"}, "--seed: '12x' is not a whole number"},
        {{"draw", "--seed", "-1"}, "--seed: the seed cannot be negative"},
        {{"draw", "--count", "-5"}, "--count: the count cannot be negative"},
        {{"draw", "--seed", std::string(200, '9')},
         "--seed: '" + std::string(60, '9') + "...' is out of range"},
        {{"draw", "--unknown-" + std::string(100, 'x')},
         "unknown option '--unknown-" + std::string(50, 'x') + "...' for draw"},
        {{"draw", "--seed", "0x"}, "--seed: '0x' is not a whole number"},
        {{"draw", "--seed", " 5"}, "--seed: ' 5' is not a whole number"},
        {{"draw", "--seed", "18446744073709551616"},
         "--seed: '18446744073709551616' is out of range"},
        {{"draw", "--key=0x10000000000000000"}, "--key: '0x10000000000000000' is out of range"},
        {{"draw", "--stream", ""}, "--stream: '' is not a whole number"},
        {{"draw", "--seed-double", "1e999"}, "--seed-double: '1e999' is out of range"},
        {{"draw", "--key-double", "4.2abc"}, "--key-double: '4.2abc' is not a number"},
        {{"draw", "--seed-bytes", "abc"}, "--seed-bytes: 'abc' is not pairs of hexadecimal digits"},
        {{"draw", "--seed-bytes", "0g"}, "--seed-bytes: '0g' is not pairs of hexadecimal digits"},
        {{"draw", "--method", "XORGENS", "--seed-bytes", "01"},
         "the method XORGENS does not take byte strings"},
        {{"draw", "--bytes-mode", "1"}, "--bytes-mode needs --seed-bytes"},
        {{"draw", "--load-state", "s", "--seed", "5"}, "it cannot be combined with --method"},
        {{"draw", "--load-state", "s", "--seek", "5"}, "it cannot be combined with --method"},
        {{"draw", "--format", "raw", "--count", "0", "--save-state", "s"},
         "--save-state needs a --count"},
        {{"draw", "--count", "ten"}, "--count: 'ten' is not a whole number"},
        {{"draw", "--format", "bin"}, "--format: 'bin' is not dec, hex or raw"},
        {{"dump", "--view", "16"}, "--view: '16' is not 32 or 64"},
        {{"dump", "--count", "2147483648"}, "--count: '2147483648' is out of range"},
        {{"draw", "--set", "NOEQUALS"}, "--set: 'NOEQUALS' is not KEY=VALUE"},
        {{"draw", "--set", "=5"}, "--set: '=5' is not KEY=VALUE"},
        {{"draw", "--set", "KEY=\xff"}, "--set: '\xff' is not UTF-8 text"},
        {{"draw", "--set-int", "KEY=1.5"}, "--set-int: '1.5' is not a whole number"},
        {{"draw", "--set-double", "KEY=x"}, "--set-double: 'x' is not a number"},
        {{"methods", "--format", "xml"}, "--format: 'xml' is not table, tsv or json"},
        {{"draw", "--messages", "junk"}, "--messages: 'junk' is not ALL, INFO, NOTE, WARNING"},
        // Seeds and keys beyond the method's largest, not cut to their low bits.
        {{"draw", "--method", "MT32", "--seed", "4294967296"},
         "--seed: 4294967296 is beyond the largest seed of the method MT32 (4294967295"},
        {{"draw", "--method", "PCG32I", "--seed", "4294967297"},
         "beyond the largest seed of the method PCG32I"},
        {{"draw", "--method", "MTHYBRID", "--key", "4294967296"},
         "--key: 4294967296 is beyond the largest key of the method MTHYBRID"},
        // A key or stream the method cannot take.
        {{"draw", "--method", "XOR64", "--stream", "5"},
         "--stream: the method XOR64 takes no stream"},
        {{"draw", "--method", "RANUNI", "--stream", "1"}, "the method RANUNI takes no stream"},
        {{"draw", "--method", "XOR64", "--key", "5"}, "--key: the method XOR64 takes no key"},
        {{"draw", "--method", "XORGENS", "--key-double", "2"},
         "--key-double: the method XORGENS takes no key"},
        {{"draw", "--set", "OSENV.QEL_RNG_METHOD=MH3", "--stream", "2"},
         "the method MH3 takes no stream"},
        // Any error the engine reports for the values given: its message, alone.
        {{"draw", "--method", "RDRAND", "--seed", "5"}, "ERROR 8C7FE80D: A seed was given"},
        {{"draw", "--method", "MT64", "--key-double", "1.5"},
         "ERROR 8C7FE81B: The key 1.5 is not a whole number"},
        {{"draw", "--method", "PCG32I", "--key", "1024", "--stream", "3"},
         "ERROR 8C7FE81C: The key 1024 is above 1023"},
        // RANUNI's zero fixed point, the multiples of 2^31 - 1, by every road a seed takes.
        {{"draw", "--method", "RANUNI", "--seed", "2147483647"},
         "the method RANUNI as set up would draw one word for ever"},
        {{"draw", "--method", "RANUNI", "--seed", "4294967294"},
         "the method RANUNI as set up would draw one word for ever"},
        {{"draw", "--method", "RANUNI", "--seed-double", "2147483647"},
         "the method RANUNI as set up would draw one word for ever"},
        {{"dump", "--method", "RANUNI", "--seed-double", "4294967294"},
         "the method RANUNI as set up would draw one word for ever"},
        {{"draw", "--option-text", "RNGSEED=2147483647", "--method", "RANUNI"},
         "the method RANUNI as set up would draw one word for ever"},
        {{"draw", "--option-text", "RNGSEED=2147483647", "--set", "OSENV.QEL_RNG_METHOD=RANUNI"},
         "the method RANUNI as set up would draw one word for ever"},
        // A seed double that is no number: not a seed.
        {{"draw", "--method", "RANUNI", "--seed-double", "nan"},
         "--seed-double: 'nan' is not a finite number"},
        {{"draw", "--method", "MT1998", "--seed-double", "-nan"}, "is not a finite number"},
        {{"draw", "--method", "MT64", "--seed-double", "inf"},
         "--seed-double: 'inf' is not a finite number"},
        {{"draw", "--seed-double", "-infinity"}, "is not a finite number"},
        // Byte seeding that would leave a method at its all-zero fixed point.
        {{"draw", "--method", "XOR64", "--seed-bytes", "00"},
         "--seed-bytes: these bytes would leave the method XOR64 at its all-zero state"},
        {{"draw", "--method", "XOR128", "--seed-bytes", "0000"}, "the method XOR128 at its"},
        {{"draw", "--method", "XOR1024", "--seed-bytes", "00", "--bytes-mode", "2"},
         "the method XOR1024 at its"},
        {{"draw", "--method", "XOR4096", "--seed-bytes", "00"}, "the method XOR4096 at its"},
        {{"draw", "--method", "MH3", "--seed-bytes", "00"}, "the method MH3 at its"},
        {{"draw", "--method", "MT32", "--seed-bytes", "00"}, "the method MT32 at its"},
        {{"draw", "--method", "MT1998", "--seed-bytes", "00"}, "the method MT1998 at its"},
        {{"draw", "--method", "MTHYBRID", "--seed-bytes", "00"}, "the method MTHYBRID at its"},
        {{"draw", "--method", "MT64", "--seed-bytes", "00"}, "the method MT64 at its"},
        // A snapshot that cannot be saved is named before anything is drawn.
        {{"draw", "--count", "3", "--save-state", "/nonexistent/dir/state"},
         "--save-state: '/nonexistent/dir/state': its folder cannot take the file"},
        {{"draw", "--count", "3", "--save-state", "/"}, "--save-state: '/' is a folder"},
        {{"dump", "--method", "RDRAND"}, "the method RDRAND has no state to dump"},
        {{"dump", "--load-state", "/nonexistent/state"}, "--load-state: '/nonexistent/state'"},
        {{"dump", "--load-state", "s", "--seed", "1"}, "it cannot be combined with --method"},
    };
    for (const BadCase& c : cases) {
        std::string line;
        for (const std::string& arg : c.args) line += arg + " ";
        SCOPED_TRACE(line);
        const CliResult r = run_cli(c.args);
        EXPECT_EQ(r.exit_status, 2);
        EXPECT_THAT(r.out, IsEmpty());
        ASSERT_EQ(lines_of(r.err).size(), 1u) << r.err;
        EXPECT_THAT(r.err, StartsWith("qelrng: "));
        EXPECT_THAT(r.err, HasSubstr(c.names));
    }
}

TEST(Usage, HelpIsPrintedForTheToolAndEachCommand) {
    const struct {
        std::vector<std::string> args;
        const char* begins;
    } cases[] = {
        {{"--help"}, "qelrng: try a generator method"},
        {{"help"}, "qelrng: try a generator method"},
        {{"--version"}, "qelrng 0."},
        {{"draw", "--help"}, "Usage: qelrng draw"},
        {{"dump", "--seed", "1", "--help"}, "Usage: qelrng dump"},
        {{"methods", "--help"}, "Usage: qelrng methods"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.begins);
        const CliResult r = run_cli(c.args);
        EXPECT_EQ(r.exit_status, 0);
        EXPECT_THAT(r.out, StartsWith(c.begins));
        EXPECT_THAT(r.err, IsEmpty());
    }
    // The draw help lists every slot it accepts; the tool's help the generator options.
    EXPECT_THAT(run_cli({"draw", "--help"}).out,
                HasSubstr("standard next_u32 next_u64 uniform_default"));
    EXPECT_THAT(run_cli({"--help"}).out, HasSubstr("--seed-double X"));
}

}  // namespace
}  // namespace qelrng_test
