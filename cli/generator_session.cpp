#include "cli/generator_session.h"

#include <iostream>
#include <sstream>

#include "cli/method_catalogue.h"
#include "cli/print_problem.h"
#include "cli/state_file.h"
#include "engine/byte_seeding.h"
#include "engine/repeated_word.h"
#include "engine/rng_advance.h"
#include "module/func_env.h"
#include "settings/message_ids.h"

namespace qelrng_cli {

namespace {

constexpr int32_t kErrorLevel = 4;

std::string beyond_largest(const char* option, uint64_t value, const char* what,
                           const RngMethod& record, uint64_t largest) {
    return std::string(option) + ": " + std::to_string(value) + " is beyond the largest " + what +
           " of the method " + record.name + " (" + std::to_string(largest) +
           "; 'qelrng methods' lists them)";
}

std::string takes_none(const char* option, const char* what, const RngMethod& record) {
    return std::string(option) + ": the method " + record.name + " takes no " + what +
           " ('qelrng methods' lists what each method takes)";
}

// SUBKEY's period is its key word's, where the stream is packed below the key: an even
// word (the stream 0 with any key) repeats long before a second substream.
std::string period_of_a_key_word(const std::string& name) {
    if (!name.starts_with("SUBKEY")) return "";
    return " (SUBKEY packs the stream below the key, and an even key word shortens the "
           "period: an odd --stream gives the whole period)";
}

}  // namespace

GeneratorSession::GeneratorSession() {
    host_.log().set_sink(&std::cerr);
}

void GeneratorSession::report_status(uint32_t status) {
    if (status == 0) return;
    HostLog* log = host_.log().host();
    log->host_message(log, kErrorLevel, status);
}

std::optional<SetupFailure> GeneratorSession::start(const GeneratorSetup& setup) {
    for (const SettingAssignment& setting : setup.settings) {
        host_.settings().set(setting.key, setting.value);
    }
    host_.set_option_text(setup.option_text);
    host_.attach_in_process();

    const uint32_t created = create_session_env(host_.session());
    report_status(created);
    const auto* env = static_cast<const FuncEnv*>(host_.slots()[kSessionSlotFuncEnv]);
    if (env == nullptr || env->generator == nullptr) {
        return SetupFailure{"the session's generator could not be created", 1};
    }
    object_ = env->generator;
    report_status(static_cast<uint32_t>(object_->status));

    if (setup.load_state) {
        if (std::optional<std::string> problem = load_state_file(*setup.load_state, *object_)) {
            return SetupFailure{"--load-state: " + *problem, 2};
        }
        if (rng_repeats_one_word(object_)) return repeating_one_word();
        return setup.advance ? advance(*setup.advance) : std::nullopt;
    }
    if (setup.sets_object_fields()) {
        if (std::optional<SetupFailure> failure = set_object_fields(setup)) return failure;
    }
    if (setup.seed_bytes) {
        if (std::optional<SetupFailure> failure = seed_from_bytes(setup)) return failure;
    }
    if (rng_repeats_one_word(object_)) return repeating_one_word();
    if (setup.substream) {
        if (std::optional<SetupFailure> failure = substream(*setup.substream)) return failure;
    }
    if (setup.seek) {
        if (std::optional<SetupFailure> failure = seek(*setup.seek)) return failure;
    }
    if (setup.advance) {
        if (std::optional<SetupFailure> failure = advance(*setup.advance)) return failure;
    }
    warn_of_a_kept_key();
    return std::nullopt;
}

// The engine's messages of this step are held until the step is seen to have worked, so
// that a refused command line shows its one line alone.
std::optional<SetupFailure> GeneratorSession::set_object_fields(const GeneratorSetup& setup) {
    stand_in::Log& log = host_.log();
    const size_t first_entry = log.entries().size();
    std::ostringstream held;
    log.set_sink(&held);
    write_object_fields(setup);
    report_status(rng_init(object_));
    log.set_sink(&std::cerr);

    if (std::optional<std::string> refused = fields_the_method_refuses(setup)) {
        return SetupFailure{*refused, 2};
    }
    // The first error names the problem best: the status report comes after the message.
    const std::vector<stand_in::LogEntry>& entries = log.entries();
    for (size_t i = first_entry; i < entries.size(); ++i) {
        if (entries[i].level >= kErrorLevel) {
            return SetupFailure{stand_in::Log::rendered(entries[i]), 2};
        }
    }
    std::cerr << held.str();
    return std::nullopt;
}

void GeneratorSession::write_object_fields(const GeneratorSetup& setup) {
    if (setup.method) {
        object_->requested_name = setup.method->c_str();
        object_->flags &= ~kRngNameIsWide;
    }
    if (setup.seed) {
        object_->seed = *setup.seed;
    } else if (setup.method && !setup.seed_as_double && option_value("-rngseed") == 0) {
        // The session's seed was made automatically for its first method: the newly chosen
        // method makes its own (of its width, or none where it takes no seed).
        object_->seed = 0;
    }
    if (setup.seed_as_double) object_->seed_as_double = *setup.seed_as_double;
    if (setup.key) object_->key = *setup.key;
    if (setup.key_as_double) object_->key_as_double = *setup.key_as_double;
    if (setup.stream) object_->stream = *setup.stream;
}

// What the command line gave that the installed method cannot take as given, where the
// engine would cut it or pass over it without an error.
std::optional<std::string> GeneratorSession::fields_the_method_refuses(
    const GeneratorSetup& setup) const {
    const RngMethod& record = method();
    const bool seed_given = setup.seed.value_or(0) != 0;
    if (seed_given && takes_seed(record) && *setup.seed > record.largest_seed) {
        return beyond_largest("--seed", *setup.seed, "seed", record, record.largest_seed);
    }
    const bool key_given = setup.key.value_or(0) != 0;
    if ((key_given || setup.key_as_double.value_or(0.0) != 0.0) && !takes_key(record)) {
        return takes_none(key_given ? "--key" : "--key-double", "key", record);
    }
    if (key_given && *setup.key > record.largest_key) {
        return beyond_largest("--key", *setup.key, "key", record, record.largest_key);
    }
    if (setup.stream.value_or(0) != 0 && !takes_stream(record)) {
        return takes_none("--stream", "stream", record);
    }
    return std::nullopt;
}

std::optional<SetupFailure> GeneratorSession::seed_from_bytes(const GeneratorSetup& setup) {
    const RngMethod& record = method();
    if ((record.capability_flags & kRngSeedsFromBytes) == 0 || record.seed_bytes == nullptr) {
        return SetupFailure{
            "--seed-bytes: the method " + std::string(record.name) + " does not take byte strings",
            2};
    }
    const std::vector<uint8_t>& bytes = *setup.seed_bytes;
    const int32_t result = record.seed_bytes(object_->state[0], bytes.data(),
                                             static_cast<int32_t>(bytes.size()), setup.bytes_mode);
    if (result == kSeedBytesFixedPoint) {
        return SetupFailure{"--seed-bytes: these bytes would leave the method " +
                                std::string(record.name) +
                                " at its all-zero state, from which it yields only zeros",
                            2};
    }
    // Copies of a short string leave a Twister's state periodic, and the Twister's linear
    // recurrence keeps that pattern for many blocks. Repeat mode lays the copies out as
    // the record's contract says, so the bytes are taken, with a word of warning.
    if (result == kSeedBytesRepeated && std::string_view(record.name).starts_with("MT")) {
        print_problem("warning: --bytes-mode 2 fills the state of " + std::string(record.name) +
                      " with copies of " + std::to_string(bytes.size()) +
                      " bytes, and a Twister's words stay few and repetitive for thousands of "
                      "draws from such a state (mode 0 spreads a short string over the state)");
    }
    return std::nullopt;
}

// Whatever road set the generator up (the command line, the session's options, a
// snapshot), one that would draw one word for ever is refused, as the C API refuses it.
SetupFailure GeneratorSession::repeating_one_word() const {
    return SetupFailure{
        "the method " + std::string(method().name) +
            " as set up would draw one word for ever (RANUNI: a seed that is a multiple of "
            "2147483647; SUBKEY32 and SUBKEY64: no key; any method: a state of zeros)",
        2};
}

std::optional<SetupFailure> GeneratorSession::seek(uint64_t position) {
    const RngMethod& record = method();
    if (record.seek_u64 != nullptr) {
        record.seek_u64(object_->state[0], position);
        return std::nullopt;
    }
    if (record.seek_u32 != nullptr) {
        if (position > UINT32_MAX) {
            return SetupFailure{"--seek: " + std::to_string(position) +
                                    " is out of range for the method " + record.name +
                                    " (0 to 4294967295)",
                                2};
        }
        record.seek_u32(object_->state[0], static_cast<uint32_t>(position));
        return std::nullopt;
    }
    return SetupFailure{"--seek: the method " + std::string(record.name) + " has no seek slot", 2};
}

// An advance the method cannot make; the method list says why. One that would overlap
// another stream names the bound it passes.
std::optional<SetupFailure> GeneratorSession::refused_advance(const char* option,
                                                              uint32_t status) const {
    if (status == 0) return std::nullopt;
    const std::string name = method().name;
    if (status == kStatusBeyondPeriod) {
        if (std::string_view(option) == "--substream") {
            return SetupFailure{
                std::string(option) + ": the period of " + name + " holds " +
                    std::to_string(rng_substream_count(object_)) + " substreams (0 to " +
                    std::to_string(rng_substream_count(object_) - 1) +
                    "); a later one would overlap another" + period_of_a_key_word(name),
                2};
        }
        return SetupFailure{std::string(option) + ": the distance is not below the period of " +
                                name + ", so the words reached would repeat earlier ones",
                            2};
    }
    return SetupFailure{std::string(option) + ": the method " + name +
                            " cannot advance ('qelrng methods' says why)",
                        2};
}

std::optional<SetupFailure> GeneratorSession::substream(uint64_t index) {
    return refused_advance("--substream", rng_substream(object_, index));
}

std::optional<SetupFailure> GeneratorSession::advance(const Unsigned128& distance) {
    return refused_advance("--advance", rng_advance(object_, distance.low, distance.high));
}

// SUBKEY's seeding leaves its key as the state area held it (here a word of the session's
// first method, seeded automatically), so without a key its numbers change from run to run.
void GeneratorSession::warn_of_a_kept_key() const {
    const std::string_view name = method().name;
    if (!name.starts_with("SUBKEY") || object_->key != 0 || object_->stream != 0) return;
    print_problem("warning: the method " + std::string(name) +
                  " keeps the key its state area held, so without --key its numbers differ "
                  "from run to run");
}

}  // namespace qelrng_cli
