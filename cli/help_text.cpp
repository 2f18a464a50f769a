#include "cli/help_text.h"

#include "cli/draw_slots.h"

namespace qelrng_cli {

namespace {

constexpr const char* kGeneratorOptions =
    "Generator options (draw and dump):\n"
    "  --method NAME        the method to select; its name or an alias (see qelrng methods)\n"
    "  --seed N             integer seed, up to the method's largest; 0 asks for an\n"
    "                       automatic seed\n"
    "  --seed-double X      seed given as a double: a whole X within the method's range is\n"
    "                       the seed; X of 0 or less asks for an automatic seed; any other\n"
    "                       X is mapped into the range from its mantissa, with a warning\n"
    "                       that --messages WARNING shows\n"
    "  --key K              key, up to the method's largest; 0 means none\n"
    "  --key-double X       key given as a double (checked against the method's range)\n"
    "  --stream S           stream number; PCG and SUBKEY pack it below the key, whose\n"
    "                       largest is then 1023 (PCG32I, SUBKEY32) or 1048575 (PCG64I,\n"
    "                       SUBKEY64)\n"
    "  --load-state FILE    start from a state saved by draw --save-state, in place of\n"
    "                       the generator's fields, --seed-bytes and --seek\n"
    "  --option-text TEXT   the host's option text, such as \"RNGSEED=42\"\n"
    "  --set KEY=TEXT       a text setting, such as OSENV.QEL_RNG_METHOD=MT64\n"
    "  --set-int KEY=N      an integer setting\n"
    "  --set-double KEY=X   a double setting, such as yvbug.RNGSEED=42\n"
    "  --messages LEVEL     shorthand for --set OSENV.QEL_RNG_MESSAGES=LEVEL\n"
    "                       (ALL, INFO, NOTE, WARNING, ERROR or NONE)\n"
    "  --seed-bytes HEX     seed the state from bytes given as pairs of hex digits\n"
    "  --bytes-mode M       byte seeding mode: 1 exact, 2 repeat (default 0)\n"
    "  --seek P             position of a counter-based method, in native words\n"
    "  --substream I        substream I of the seed (the seed's own sequence is 0): the\n"
    "                       sequence seeded again and advanced by I times the method's\n"
    "                       stride, or a counter word of its own for Threefry; an I\n"
    "                       whose substream the period cannot hold whole is refused\n"
    "  --advance N          skip N native words (up to 2^128 - 1) as N draws would,\n"
    "                       in O(log N); MH3, XOR128 and RDRAND cannot advance, and\n"
    "                       N at or past a short period (PCG32I's 2^32) is refused\n"
    "  --threads T          fill the draws on up to T threads (0: every processor); the\n"
    "                       numbers are the same on any number of threads\n"
    "\n"
    "The session starts with the option text and settings; then, if any of --method,\n"
    "--seed, --seed-double, --key, --key-double or --stream is given, those fields of the\n"
    "generator object are set and it is initialised again; then come byte seeding, the\n"
    "substream, the position and the advance. Integers are decimal or 0x hexadecimal;\n"
    "doubles take any form strtod reads, or \"missing\" for the host's missing value. A\n"
    "value the method cannot take as given (a seed or key beyond its largest, a key or\n"
    "stream it takes none of, any error the engine reports for the values, bytes that\n"
    "would leave it at its all-zero state, an advance it cannot make) is refused with\n"
    "exit status 2. SUBKEY32 and SUBKEY64 keep the key their state area held\n"
    "when no --key is given: give one, or their numbers differ from run to run.\n";

}  // namespace

std::string tool_help() {
    return std::string(
               "qelrng: try a generator method, feed a statistical battery, or see a state.\n"
               "\n"
               "Usage:\n"
               "  qelrng draw [generator options] [--slot SLOT] [--count N] [--format F]\n"
               "              [--save-state FILE]\n"
               "  qelrng dump [generator options] [--view 32|64] [--count C]\n"
               "  qelrng methods [--format table|tsv|json]\n"
               "  qelrng help | --help | --version | COMMAND --help\n"
               "\n"
               "Engine messages go to standard error. A command line that cannot be run is\n"
               "named in one line on standard error, nothing is written to standard output,\n"
               "and the exit status is 2.\n"
               "\n") +
           kGeneratorOptions;
}

std::string version_text() {
    return "qelrng " QELRNG_VERSION "\n";
}

std::string draw_help() {
    std::string text =
        "Usage: qelrng draw [generator options] [--slot SLOT] [--count N] [--format F]\n"
        "\n"
        "Draws N numbers (default 10) from a slot of the method record, one a line.\n"
        "  --slot SLOT     the slot to draw from (default standard, the object's own uniform)\n"
        "  --count N       how many; 0 with --format raw runs until the reader closes the pipe\n"
        "  --format F      dec (default): integers in decimal, doubles as %.17g\n"
        "                  hex: 0x and 8 or 16 digits; doubles as their 16-digit bit pattern\n"
        "                  raw: little-endian binary, 4 or 8 bytes a number\n"
        "  --save-state FILE  once every number is written, save the generator's state (the\n"
        "                  file is checked before the first number is drawn)\n"
        "  --variate V     draw a variate in place of a slot's numbers (each value reads one\n"
        "                  next_u64 word, one next_u32 word for the _f32 ones, on RANUNI words\n"
        "                  of three and two whole draws; the same values on any number of\n"
        "                  threads):\n"
        "                    normal --mean M --sd S (0, 1); normal_f32 likewise, as floats\n"
        "                    exponential --scale X (1)\n"
        "                    uniform --low A --high B: [A, B) (0, 1); uniform_f32 likewise\n"
        "                    integers --low L --high H: 64-bit integers in [L, H], unbiased\n"
        "                      (0, 2^63 - 1)\n"
        "                    permutation: 0 .. N - 1 in a uniform order (needs --count)\n"
        "                  floats print as %.9g and in hex as 8 digits, raw as 4 bytes\n"
        "\n"
        "draw --count 10 --save-state s, then draw --load-state s --count 10, prints the\n"
        "numbers of one draw --count 20.\n"
        "\n";
    text += kGeneratorOptions;
    text += "\nSlots:";
    for (const DrawSlot& slot : draw_slots()) {
        text += ' ';
        text += slot.name;
    }
    text += '\n';
    return text;
}

std::string dump_help() {
    return std::string(
               "Usage: qelrng dump [generator options] [--view 32|64] [--count C]\n"
               "\n"
               "Prints the first C words (default 10) of the method's state after the set-up,\n"
               "as 32-bit or 64-bit words (default 64), through the method's dump slot.\n"
               "\n") +
           kGeneratorOptions;
}

std::string methods_help() {
    return "Usage: qelrng methods [--format table|tsv|json]\n"
           "\n"
           "Lists every method: its name, the names that select it, its description, word\n"
           "width, what it takes (seed, key, stream, seek, bytes; a stream that PCG and\n"
           "SUBKEY pack below the key counts), its largest seed and key, the size of its\n"
           "state in bytes, the uniform slots it fills (32-bit, 53-bit, 64-bit, full,\n"
           "native), its standard uniform and the bits that carries, the --seek position in\n"
           "native words that a freshly seeded generator stands at (seeded_at), and how\n"
           "parallel workers get sequences of their own (streams). SUBKEY32 and SUBKEY64\n"
           "keep the key their state area held unless one is given. tsv and json are for\n"
           "programs.\n";
}

}  // namespace qelrng_cli
