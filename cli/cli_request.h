// What a command line asks for, once read: the command and everything it needs, checked
// as far as it can be without a generator. Made by parse_args (parse_args.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "cli/draw_slots.h"
#include "cli/draw_variates.h"
#include "cli/number_text.h"
#include "host/settings_store.h"

namespace qelrng_cli {

// One value put into the host's settings store before the session starts.
struct SettingAssignment {
    std::u16string key;
    stand_in::SettingValue value;
};

// How the generator is set up: the session (option text and settings), then the object's
// fields, then byte seeding and the position; or, from a snapshot file, the state saved
// there in place of the object's fields, byte seeding and position. Shared by draw and dump.
struct GeneratorSetup {
    std::string option_text;
    std::vector<SettingAssignment> settings;  // in command-line order: a later one wins

    // The object's own fields; any of them given means rng_init runs again.
    std::optional<std::string> method;
    std::optional<uint64_t> seed;
    std::optional<double> seed_as_double;
    std::optional<uint64_t> key;
    std::optional<double> key_as_double;
    std::optional<uint64_t> stream;

    std::optional<std::vector<uint8_t>> seed_bytes;
    int32_t bytes_mode = 0;
    std::optional<uint64_t> substream;
    std::optional<uint64_t> seek;
    std::optional<Unsigned128> advance;  // native words, after everything else
    std::optional<std::string> load_state;

    // The threads the draws are filled on, 0 for every processor; the numbers are the same
    // on any number of threads.
    uint32_t threads = 1;

    bool sets_object_fields() const {
        return method || seed || seed_as_double || key || key_as_double || stream;
    }
};

enum class DrawFormat { dec, hex, raw };

struct DrawRequest {
    GeneratorSetup setup;
    const DrawSlot* slot;  // never null
    bool slot_given = false;
    // A variate drawn in place of the slot's numbers, with its parameters: the options as
    // given, and once the command line is read, their values.
    const DrawVariate* variate = nullptr;
    VariateOptions variate_options;
    VariateParameters parameters;
    uint64_t count = 10;  // 0 with raw: until the reader closes the pipe
    DrawFormat format = DrawFormat::dec;
    // A snapshot file to write once every number has been written.
    std::optional<std::string> save_state;
};

struct DumpRequest {
    GeneratorSetup setup;
    int view = 64;  // word width of the dump: 32 or 64
    int32_t count = 10;
};

enum class MethodsFormat { table, tsv, json };

struct MethodsRequest {
    MethodsFormat format = MethodsFormat::table;
};

// --help on the tool or on a command, or --version: the text to print.
struct HelpRequest {
    std::string text;
};

using Request = std::variant<DrawRequest, DumpRequest, MethodsRequest, HelpRequest>;

// A command line that cannot be run: one line naming what was wrong.
struct UsageError {
    std::string message;
};

}  // namespace qelrng_cli
