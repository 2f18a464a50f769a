#include "cli/generator_session.h"

#include <iostream>

#include "module/func_env.h"

namespace qelrng_cli {

GeneratorSession::GeneratorSession() {
    host_.log().set_sink(&std::cerr);
}

void GeneratorSession::report_status(uint32_t status) {
    if (status == 0) return;
    HostLog* log = host_.log().host();
    log->host_message(log, 4, status);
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

    if (setup.sets_object_fields()) {
        set_object_fields(setup);
        report_status(rng_init(object_));
    }
    if (setup.seed_bytes) {
        if (std::optional<SetupFailure> failure = seed_from_bytes(setup)) return failure;
    }
    if (setup.seek) return seek(*setup.seek);
    return std::nullopt;
}

void GeneratorSession::set_object_fields(const GeneratorSetup& setup) {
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

std::optional<SetupFailure> GeneratorSession::seed_from_bytes(const GeneratorSetup& setup) {
    const RngMethod& record = method();
    if ((record.capability_flags & kRngSeedsFromBytes) == 0 || record.seed_bytes == nullptr) {
        return SetupFailure{
            "--seed-bytes: the method " + std::string(record.name) + " does not take byte strings",
            2};
    }
    const std::vector<uint8_t>& bytes = *setup.seed_bytes;
    record.seed_bytes(object_->state[0], bytes.data(), static_cast<int32_t>(bytes.size()),
                      setup.bytes_mode);
    return std::nullopt;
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

}  // namespace qelrng_cli
