// A stand-in session with a generator object set up as a request asks: the host's option
// text and settings, the session environment created as a routine creates it, then the
// object's fields and rng_init (or a snapshot file), then byte seeding, the substream, the
// position and the advance.
// What the session itself reports (its own fallbacks, as a host sees them) goes to
// standard error through the stand-in log; what the command line asked of the object
// must be taken without an error, or the set-up fails.
#pragma once

#include <optional>
#include <string>

#include "cli/cli_request.h"
#include "engine/rng_object.h"
#include "host/stand_in_host.h"

namespace qelrng_cli {

// A set-up that cannot go on: the line to print and the exit status (2 for what the
// command line asked of a method that cannot do it, 1 when the session did not start).
struct SetupFailure {
    std::string message;
    int exit_status;
};

class GeneratorSession {
  public:
    GeneratorSession();
    GeneratorSession(const GeneratorSession&) = delete;
    GeneratorSession& operator=(const GeneratorSession&) = delete;

    // Runs the set-up; the object is usable when this returns nothing.
    std::optional<SetupFailure> start(const GeneratorSetup& setup);

    stand_in::Host& host() { return host_; }
    RngObject& object() { return *object_; }
    const RngMethod& method() const { return *object_->method; }

  private:
    // Shows a non-zero status with its catalogue text, as the host reports one.
    void report_status(uint32_t status);
    std::optional<SetupFailure> set_object_fields(const GeneratorSetup& setup);
    void write_object_fields(const GeneratorSetup& setup);
    std::optional<std::string> fields_the_method_refuses(const GeneratorSetup& setup) const;
    std::optional<SetupFailure> seed_from_bytes(const GeneratorSetup& setup);
    SetupFailure repeating_one_word() const;
    std::optional<SetupFailure> substream(uint64_t index);
    std::optional<SetupFailure> seek(uint64_t position);
    std::optional<SetupFailure> advance(const Unsigned128& distance);
    std::optional<SetupFailure> refused_advance(const char* option, uint32_t status) const;
    void warn_of_a_kept_key() const;

    stand_in::Host host_;
    RngObject* object_ = nullptr;
};

}  // namespace qelrng_cli
