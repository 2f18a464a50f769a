// Copies of generators at the front door: a copy of the state into a generator of the same
// method, a generator opened from a snapshot of any method, and the comparison of two
// generators' states.
#include <array>
#include <cstring>
#include <string>

#include "api/generator_object.h"
#include "api/last_error.h"
#include "api/refusal_texts.h"
#include "api/status_texts.h"
#include "engine/repeated_word.h"
#include "engine/rng_snapshot.h"
#include "qelrng/qelrng.h"

namespace {

bool same_method(const RngObject& a, const RngObject& b) {
    return std::strncmp(a.method->name, b.method->name, kRngNameCapacity) == 0;
}

// Everything a generator's sequence and its substreams depend on, beside its state.
bool same_settings(const RngObject& a, const RngObject& b) {
    return a.seed == b.seed && a.key == b.key && a.stream == b.stream &&
           a.seed_used == b.seed_used && a.seed_hash == b.seed_hash;
}

// A state to draw from, apart from its generator.
struct alignas(16) LooseState {
    std::array<uint8_t, kRngStateAreaBytes> bytes;
};

// Two states at one position can differ in bytes that their next draw rewrites before it
// reads them: a Threefry block not yet computed, a Twister whose block is regenerated at
// the next draw. After one draw from each, equal positions leave equal bytes.
bool equal_after_one_draw(const RngObject& a, const RngObject& b) {
    LooseState first, second;
    std::memcpy(first.bytes.data(), a.state_area, a.state_size);
    std::memcpy(second.bytes.data(), b.state_area, b.state_size);
    const uint64_t word_a = a.method->next_u64(first.bytes.data());
    const uint64_t word_b = b.method->next_u64(second.bytes.data());
    return word_a == word_b &&
           std::memcmp(first.bytes.data(), second.bytes.data(), a.state_size) == 0;
}

}  // namespace

extern "C" {

qelrng_status qelrng_copy(qelrng_generator* destination, const qelrng_generator* source) {
    constexpr std::string_view kCall = "qelrng_copy";
    if (destination == nullptr || source == nullptr) {
        return refused(destination, QELRNG_ERROR_NO_GENERATOR,
                       in_call(kCall, destination == nullptr ? "no destination was given"
                                                             : "no source was given"));
    }
    RngObject* to = object_of(destination);
    const RngObject* from = object_of(source);
    if (!same_method(*to, *from)) {
        return refused(
            destination, QELRNG_ERROR_OTHER_METHOD,
            in_call(kCall, "the source is of the method " + std::string(from->method->name) +
                               ", the destination of " + to->method->name));
    }
    if (to == from) return QELRNG_OK;
    std::memcpy(to->state_area, from->state_area, from->state_size);
    to->seed = from->seed;
    to->key = from->key;
    to->stream = from->stream;
    to->seed_used = from->seed_used;
    to->seed_hash = from->seed_hash;
    to->seed_as_double = from->seed_as_double;
    to->key_as_double = from->key_as_double;
    to->status = from->status;
    std::memcpy(to->variate_cache, from->variate_cache, sizeof to->variate_cache);
    to->variate_cache_int = from->variate_cache_int;
    std::memcpy(to->variate_cache_flags, from->variate_cache_flags, sizeof to->variate_cache_flags);
    return QELRNG_OK;
}

qelrng_status qelrng_open_snapshot(qelrng_generator** generator, const void* buffer,
                                   uint64_t size) {
    constexpr std::string_view kCall = "qelrng_open_snapshot";
    if (generator == nullptr) {
        return refused(nullptr, QELRNG_ERROR_NULL_ARGUMENT,
                       in_call(kCall, "the place for the generator is null"));
    }
    *generator = nullptr;
    if (buffer == nullptr) {
        return refused(nullptr, QELRNG_ERROR_NULL_ARGUMENT, in_call(kCall, "the buffer is null"));
    }
    attach_embedded_host();
    RngObject* object = rng_create(0, 0);
    if (object == nullptr) {
        return refused(nullptr, QELRNG_ERROR_OUT_OF_MEMORY,
                       in_call(kCall, "no memory for a generator"));
    }
    const qelrng_status status = rng_snapshot_restore(object, buffer, size);
    if (status != QELRNG_OK) {
        release_object(object);
        return refused(nullptr, status,
                       in_call(kCall, std::string(status_text(status)) + " (" +
                                          std::to_string(size) + " bytes given)"));
    }
    // As qelrng_restore does: a snapshot of a state that yields one word for ever is no
    // generator to hand out.
    if (rng_repeats_one_word(object)) {
        const std::string method = object->method->name;
        release_object(object);
        return refused(nullptr, QELRNG_ERROR_CONSTANT_SEQUENCE,
                       in_call(kCall, "from the snapshot the method " + method +
                                          " would repeat one word for ever"));
    }
    *generator = generator_of(object);
    return QELRNG_OK;
}

int qelrng_equal(const qelrng_generator* a, const qelrng_generator* b) {
    if (a == nullptr || b == nullptr) return 0;
    const RngObject& x = *object_of(a);
    const RngObject& y = *object_of(b);
    if (!same_method(x, y) || !same_settings(x, y) || x.state_size != y.state_size) return 0;
    if (std::memcmp(x.state_area, y.state_area, x.state_size) == 0) return 1;
    return equal_after_one_draw(x, y) ? 1 : 0;
}

}  // extern "C"
