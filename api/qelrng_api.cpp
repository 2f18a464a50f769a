// The C API over the engine: generators are the engine's objects, created from the
// embedded host's allocator and closed back into it. This door is stricter than the
// host's: a name that is no method's, and seeds, keys and streams a method cannot take,
// are refused instead of replaced; a new or re-seeded generator starts from a cleared
// state area, so that the same arguments always give the same sequence, and arguments that
// leave the method repeating one word for ever are refused too.
#include "qelrng/qelrng.h"

#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>

#include "api/generator_object.h"
#include "api/last_error.h"
#include "api/method_lookup.h"
#include "api/refusal_texts.h"
#include "api/status_texts.h"
#include "api/vector_state.h"
#include "embed/embedded_host.h"
#include "engine/method_advance.h"
#include "engine/method_table.h"
#include "engine/repeated_word.h"
#include "engine/rng_advance.h"
#include "engine/rng_fill.h"
#include "engine/rng_fill_parallel.h"
#include "engine/rng_object.h"
#include "engine/rng_snapshot.h"
#include "engine/slot_table.h"
#include "engine/word_distance.h"

namespace {

// A keyed method without stream slots takes the stream packed into the bits below its
// key: 21 bits for 32-bit words, 43 bits for 64-bit words.
constexpr uint64_t kPackedStreams32 = uint64_t{1} << 21;
constexpr uint64_t kPackedStreams64 = uint64_t{1} << 43;
// The key then has the bits above the stream's: 10 bits for 32-bit words, 20 for 64-bit.
constexpr uint64_t kPackedKeys32 = uint64_t{1} << 10;
constexpr uint64_t kPackedKeys64 = uint64_t{1} << 20;

bool narrow_words(const RngMethod& m) {
    return m.word_width <= 32;
}

// The largest key the method takes as it is given: a key that shares its word with a
// packed stream has only the bits above the stream's.
uint64_t largest_key(const RngMethod& m) {
    if ((m.capability_flags & (kRngStreamU32 | kRngStreamU64)) != 0) return m.largest_key;
    const uint64_t packed = (narrow_words(m) ? kPackedKeys32 : kPackedKeys64) - 1;
    return packed < m.largest_key ? packed : m.largest_key;
}

// What the engine would silently change or pass over: a seed beyond the method's largest
// and a stream it has no room for. Keys are checked by the engine itself. A refusal's
// detail goes to `detail`.
qelrng_status check_seed_and_stream(const RngMethod& m, uint64_t seed, uint64_t stream,
                                    std::string& detail) {
    const bool takes_seed = (m.capability_flags & (kRngSeedU32 | kRngSeedU64)) != 0;
    if (takes_seed && seed > m.largest_seed) {
        detail = beyond_largest("seed", seed, m, m.largest_seed);
        return QELRNG_ERROR_SEED_RANGE;
    }
    if (stream == 0) return QELRNG_OK;
    uint64_t largest = 0;
    if ((m.capability_flags & (kRngStreamU32 | kRngStreamU64)) != 0) {
        largest = narrow_words(m) ? UINT32_MAX : UINT64_MAX;
    } else if ((m.capability_flags & (kRngKeyU32 | kRngKeyU64)) != 0) {
        largest = (narrow_words(m) ? kPackedStreams32 : kPackedStreams64) - 1;
    } else {
        detail = takes_none("stream", stream, m);
        return QELRNG_ERROR_STREAM_RANGE;
    }
    if (stream <= largest) return QELRNG_OK;
    detail = beyond_largest("stream", stream, m, largest);
    return QELRNG_ERROR_STREAM_RANGE;
}

// What leaves a method drawing one word for ever, where its own values do.
std::string why_one_word(const RngMethod& m) {
    const std::string_view name = m.name;
    if (name.starts_with("SUBKEY")) return " (SUBKEY needs a key)";
    if (name == "RANUNI") return " (a multiple of 2147483647 is RANUNI's zero fixed point)";
    return "";
}

// The detail of a status the engine gave for a seed, key and stream.
std::string engine_refusal(qelrng_status status, const RngMethod& m, uint64_t seed, uint64_t key,
                           uint64_t stream) {
    switch (status) {
        case QELRNG_ERROR_SEED_NOT_TAKEN:
            return takes_none("seed", seed, m);
        case QELRNG_ERROR_KEY_NOT_TAKEN:
            return takes_none("key", key, m);
        case QELRNG_ERROR_KEY_RANGE:
            return beyond_largest("key", key, m, largest_key(m));
        case QELRNG_ERROR_NO_HARDWARE:
            return "the method " + std::string(m.name) +
                   " needs the processor's RDRAND instruction, which this processor lacks";
        case QELRNG_ERROR_CONSTANT_SEQUENCE:
            return "the method " + std::string(m.name) +
                   " would repeat one word for ever with the seed " + std::to_string(seed) +
                   ", the key " + std::to_string(key) + " and the stream " +
                   std::to_string(stream) + why_one_word(m);
        default:
            return "the method " + std::string(m.name) + " refuses the seed " +
                   std::to_string(seed) + ", the key " + std::to_string(key) + " and the stream " +
                   std::to_string(stream) + ": " + status_text(status);
    }
}

// Room for the snapshot of any method: the header, the largest state and the checksum.
using SnapshotBuffer = std::array<uint8_t, kRngLongestSnapshot>;

qelrng_status start_again(RngObject* object, uint64_t seed, uint64_t key, uint64_t stream,
                          std::string& detail) {
    const qelrng_status checked = check_seed_and_stream(*object->method, seed, stream, detail);
    if (checked != QELRNG_OK) return checked;
    SnapshotBuffer before;
    const uint64_t before_size = rng_snapshot_size(object);
    if (rng_snapshot_save(object, before.data(), before.size()) != 0) {
        detail =
            "the method " + std::string(object->method->name) + " keeps a state too large to save";
        return QELRNG_ERROR_NO_ROOM;
    }
    std::memset(object->state_area, 0, sizeof object->state_area);
    object->seed = seed;
    object->key = key;
    object->stream = stream;
    object->seed_as_double = 0.0;
    object->key_as_double = 0.0;
    uint32_t status = rng_init(object);
    if (status == 0 && rng_repeats_one_word(object)) status = QELRNG_ERROR_CONSTANT_SEQUENCE;
    if (status != 0) {
        detail = engine_refusal(status, *object->method, seed, key, stream);
        rng_snapshot_restore(object, before.data(), before_size);
    }
    return status;
}

uint64_t value_bytes(qelrng_slot slot) {
    return slot == QELRNG_SLOT_NEXT_U32 ? sizeof(uint32_t) : sizeof(uint64_t);
}

constexpr std::string_view kStandardSlotName = "standard";

// The drawing slot of that number, or null (for `standard` too).
const DrawingSlot* drawing_slot(qelrng_slot slot) {
    const auto at = static_cast<uint64_t>(slot) - kRngSlotNextU32;
    return at < kDrawingSlots.size() ? &kDrawingSlots[at] : nullptr;
}

// The function of a uniform slot: the generator's standard one, or a record member that
// returns a double; null for the raw draws and numbers of no slot.
RngUniformFn uniform_slot(const RngObject& object, qelrng_slot slot) {
    if (slot == QELRNG_SLOT_STANDARD) return object.uniform;
    const DrawingSlot* row = drawing_slot(slot);
    return row != nullptr && row->uniform != nullptr ? object.method->*row->uniform : nullptr;
}

// Every call that is given no generator says which call it was.
qelrng_status no_generator(std::string_view function) {
    return refused(nullptr, QELRNG_ERROR_NO_GENERATOR, in_call(function, "no generator was given"));
}

// An advance, substream or jump that the method cannot make, or passes.
qelrng_status advance_refusal(qelrng_generator* generator, std::string_view function,
                              std::string_view action, qelrng_status status) {
    if (status == QELRNG_OK) return QELRNG_OK;
    const RngMethod& method = *object_of(generator)->method;
    std::string what = status == QELRNG_ERROR_CANNOT_ADVANCE ? cannot_advance(method, action)
                                                             : status_text(status);
    if (status == QELRNG_ERROR_BEYOND_PERIOD) {
        what += " (the period of " + std::string(method.name) + " holds " +
                std::to_string(rng_substream_count(object_of(generator))) + " substreams)";
    }
    return refused(generator, status, in_call(function, what));
}

// A snapshot refused by the engine: what was wrong, with the bytes given.
std::string snapshot_refusal(qelrng_status status, uint64_t size, const char* method) {
    return std::string(status_text(status)) + " (" + std::to_string(size) +
           " bytes given to a generator of the method " + method + ")";
}

// The name of a slot as this door spells it, or its number where it names none.
std::string slot_text(qelrng_slot slot) {
    const char* name = qelrng_slot_name(slot);
    return name != nullptr ? std::string(name) : "number " + std::to_string(static_cast<int>(slot));
}

}  // namespace

extern "C" {

qelrng_status qelrng_open(qelrng_generator** generator, const char* method, uint64_t seed,
                          uint64_t key, uint64_t stream) {
    if (generator == nullptr) {
        return refused(nullptr, QELRNG_ERROR_NULL_ARGUMENT,
                       in_call("qelrng_open", "the place for the generator is null"));
    }
    *generator = nullptr;
    if (method == nullptr) {
        return refused(nullptr, QELRNG_ERROR_NULL_ARGUMENT,
                       in_call("qelrng_open", "the method name is null"));
    }
    attach_embedded_host();
    if (!is_method_name(method)) {
        return refused(nullptr, QELRNG_ERROR_UNKNOWN_METHOD,
                       in_call("qelrng_open", no_method_named(method)));
    }
    RngObject* object = rng_create(0, 0);
    if (object == nullptr) {
        return refused(nullptr, QELRNG_ERROR_OUT_OF_MEMORY,
                       in_call("qelrng_open",
                               "no memory for a generator of the method " + std::string(method)));
    }
    // Selecting the method announces it, with the seed and key it is to run with: the
    // default method's automatic seed is not the wanted method's, and a seed of 0 becomes
    // the wanted method's automatic seed, which the generator then keeps.
    object->requested_name = method;
    object->flags &= ~kRngNameIsWide;
    object->seed = seed;
    object->key = key;
    object->stream = stream;
    std::string detail;
    qelrng_status status = rng_init(object);
    if (status == QELRNG_ERROR_NO_HARDWARE) {
        detail = "the method " + std::string(method) + " cannot start: " + status_text(status);
    } else if (status != QELRNG_OK) {
        detail = engine_refusal(status, *object->method, seed, key, stream);
    } else {
        status = start_again(object, object->seed, key, stream, detail);
    }
    if (status != QELRNG_OK) {
        release_object(object);
        return refused(nullptr, status, in_call("qelrng_open", detail));
    }
    *generator = generator_of(object);
    return QELRNG_OK;
}

void qelrng_close(qelrng_generator* generator) {
    if (generator == nullptr) return;
    forget_refusals(generator);
    release_object(object_of(generator));
}

qelrng_status qelrng_reseed(qelrng_generator* generator, uint64_t seed, uint64_t key,
                            uint64_t stream) {
    if (generator == nullptr) return no_generator("qelrng_reseed");
    std::string detail;
    const qelrng_status status = start_again(object_of(generator), seed, key, stream, detail);
    if (status != QELRNG_OK) return refused(generator, status, in_call("qelrng_reseed", detail));
    return QELRNG_OK;
}

const char* qelrng_method(const qelrng_generator* generator) {
    return generator != nullptr ? object_of(generator)->method->name : "";
}

uint64_t qelrng_seed_used(const qelrng_generator* generator) {
    return generator != nullptr ? object_of(generator)->seed_used : 0;
}

int qelrng_word_bits(const qelrng_generator* generator) {
    return generator != nullptr ? object_of(generator)->method->word_width : 0;
}

const char* qelrng_method_at(size_t index) {
    const std::span<const char* const> names = method_record_names();
    return index < names.size() ? names[index] : nullptr;
}

uint32_t qelrng_next_u32(qelrng_generator* generator) {
    if (generator == nullptr) return 0;
    RngObject* object = object_of(generator);
    return object->method->next_u32(object->state[0]);
}

uint64_t qelrng_next_u64(qelrng_generator* generator) {
    if (generator == nullptr) return 0;
    RngObject* object = object_of(generator);
    return object->method->next_u64(object->state[0]);
}

double qelrng_uniform(qelrng_generator* generator) {
    if (generator == nullptr) return std::nan("");
    RngObject* object = object_of(generator);
    return object->uniform(object->state[0]);
}

qelrng_status qelrng_fill(qelrng_generator* generator, qelrng_slot slot, void* destination,
                          uint64_t destination_bytes, uint64_t count) {
    return qelrng_fill_parallel(generator, slot, destination, destination_bytes, count, 1);
}

qelrng_status qelrng_fill_parallel(qelrng_generator* generator, qelrng_slot slot, void* destination,
                                   uint64_t destination_bytes, uint64_t count, uint32_t threads) {
    constexpr std::string_view kCall = "qelrng_fill";
    if (generator == nullptr) return no_generator(kCall);
    if (qelrng_slot_name(slot) == nullptr) {
        return refused(generator, QELRNG_ERROR_UNKNOWN_SLOT,
                       in_call(kCall, "the " + slot_text(slot) + " names no drawing slot"));
    }
    RngObject* object = object_of(generator);
    qelrng_status status = QELRNG_OK;
    if (count == 0) {
        status = rng_fill(object, slot, nullptr, 0);
    } else if (destination == nullptr) {
        return refused(
            generator, QELRNG_ERROR_NULL_ARGUMENT,
            in_call(kCall, "the buffer for " + std::to_string(count) + " values is null"));
    } else if (count > destination_bytes / value_bytes(slot)) {
        return refused(
            generator, QELRNG_ERROR_NO_ROOM,
            in_call(kCall, std::to_string(count) + " values of the slot " + slot_text(slot) +
                               " need " + std::to_string(value_bytes(slot)) +
                               " bytes each; the buffer holds " +
                               std::to_string(destination_bytes) + " bytes"));
    } else if (threads == 1) {
        status = rng_fill(object, slot, destination, count);
    } else {
        status = rng_fill_parallel(object, slot, destination, count, threads);
    }
    clear_upper_vector_halves();
    if (status == QELRNG_ERROR_EMPTY_SLOT) {
        return refused(generator, status,
                       in_call(kCall, leaves_slot_empty(*object->method, slot_text(slot))));
    }
    if (status != QELRNG_OK) return refused(generator, status, in_call(kCall, status_text(status)));
    return QELRNG_OK;
}

qelrng_status qelrng_advance(qelrng_generator* generator, uint64_t distance_low,
                             uint64_t distance_high) {
    if (generator == nullptr) return no_generator("qelrng_advance");
    return advance_refusal(generator, "qelrng_advance", "advance",
                           rng_advance(object_of(generator), distance_low, distance_high));
}

qelrng_status qelrng_substream(qelrng_generator* generator, uint64_t index) {
    if (generator == nullptr) return no_generator("qelrng_substream");
    return advance_refusal(generator, "qelrng_substream", "take substreams",
                           rng_substream(object_of(generator), index));
}

qelrng_status qelrng_jump(qelrng_generator* generator, uint64_t jumps) {
    if (generator == nullptr) return no_generator("qelrng_jump");
    return advance_refusal(generator, "qelrng_jump", "jump", rng_jump(object_of(generator), jumps));
}

uint64_t qelrng_substream_count(const qelrng_generator* generator) {
    if (generator == nullptr) return 0;
    return rng_substream_count(object_of(generator));
}

qelrng_status qelrng_slot_from_name(const char* name, qelrng_slot* slot) {
    constexpr std::string_view kCall = "qelrng_slot_from_name";
    if (name == nullptr || slot == nullptr) {
        return refused(nullptr, QELRNG_ERROR_NULL_ARGUMENT,
                       in_call(kCall, name == nullptr ? "the name is null"
                                                      : "the place for the slot is null"));
    }
    if (name == kStandardSlotName) {
        *slot = QELRNG_SLOT_STANDARD;
        return QELRNG_OK;
    }
    for (const DrawingSlot& row : kDrawingSlots) {
        if (row.name == name) {
            *slot = static_cast<qelrng_slot>(row.number);
            return QELRNG_OK;
        }
    }
    return refused(
        nullptr, QELRNG_ERROR_UNKNOWN_SLOT,
        in_call(kCall, "the name " + std::string(name).substr(0, 40) + " names no drawing slot"));
}

const char* qelrng_slot_name(qelrng_slot slot) {
    // The names are literals, each ended by a NUL.
    if (slot == QELRNG_SLOT_STANDARD) return kStandardSlotName.data();
    const DrawingSlot* row = drawing_slot(slot);
    return row != nullptr ? row->name.data() : nullptr;
}

qelrng_status qelrng_bits(qelrng_generator* generator, qelrng_slot double_slot,
                          qelrng_bit_source* source) {
    constexpr std::string_view kCall = "qelrng_bits";
    if (generator == nullptr) return no_generator(kCall);
    if (source == nullptr) {
        return refused(generator, QELRNG_ERROR_NULL_ARGUMENT,
                       in_call(kCall, "the place for the bit source is null"));
    }
    RngObject* object = object_of(generator);
    const DrawingSlot* row = drawing_slot(double_slot);
    if (double_slot != QELRNG_SLOT_STANDARD && (row == nullptr || row->uniform == nullptr)) {
        return refused(generator, QELRNG_ERROR_UNKNOWN_SLOT,
                       in_call(kCall, "the " + slot_text(double_slot) + " names no uniform slot"));
    }
    const RngUniformFn uniform = uniform_slot(*object, double_slot);
    if (uniform == nullptr) {
        return refused(generator, QELRNG_ERROR_EMPTY_SLOT,
                       in_call(kCall, leaves_slot_empty(*object->method, slot_text(double_slot))));
    }
    *source = {object->state[0], object->method->next_u64, object->method->next_u32, uniform};
    return QELRNG_OK;
}

uint64_t qelrng_snapshot_size(const qelrng_generator* generator) {
    return rng_snapshot_size(object_of(generator));
}

qelrng_status qelrng_save(const qelrng_generator* generator, void* buffer, uint64_t size) {
    constexpr std::string_view kCall = "qelrng_save";
    if (generator == nullptr) return no_generator(kCall);
    if (buffer == nullptr) {
        return refused(generator, QELRNG_ERROR_NULL_ARGUMENT, in_call(kCall, "the buffer is null"));
    }
    const qelrng_status status = rng_snapshot_save(object_of(generator), buffer, size);
    if (status == QELRNG_ERROR_NO_ROOM) {
        return refused(
            generator, status,
            in_call(kCall, "the snapshot of the method " +
                               std::string(object_of(generator)->method->name) + " takes " +
                               std::to_string(qelrng_snapshot_size(generator)) +
                               " bytes; the buffer holds " + std::to_string(size)));
    }
    if (status != QELRNG_OK) return refused(generator, status, in_call(kCall, status_text(status)));
    return QELRNG_OK;
}

qelrng_status qelrng_restore(qelrng_generator* generator, const void* buffer, uint64_t size) {
    constexpr std::string_view kCall = "qelrng_restore";
    if (generator == nullptr) return no_generator(kCall);
    if (buffer == nullptr) {
        return refused(generator, QELRNG_ERROR_NULL_ARGUMENT, in_call(kCall, "the buffer is null"));
    }
    RngObject* object = object_of(generator);
    // A snapshot that carries the marker and names another method is refused before the
    // engine would install that method; every other check is the engine's.
    RngSnapshotHeader header;
    if (size >= sizeof header) {
        std::memcpy(&header, buffer, sizeof header);
        if (std::memcmp(header.marker, kRngSnapshotMarker, sizeof header.marker) == 0 &&
            header.version == kRngSnapshotVersion &&
            std::strncmp(header.method_name, object->method->name, sizeof header.method_name) !=
                0) {
            const std::string named(header.method_name,
                                    strnlen(header.method_name, sizeof header.method_name));
            return refused(generator, QELRNG_ERROR_OTHER_METHOD,
                           in_call(kCall, "the snapshot is of the method " + named.substr(0, 16) +
                                              ", this generator's is " + object->method->name));
        }
    }
    SnapshotBuffer before;
    const uint64_t before_size = rng_snapshot_size(object);
    if (rng_snapshot_save(object, before.data(), before.size()) != 0) {
        return refused(generator, QELRNG_ERROR_NO_ROOM,
                       in_call(kCall, "the generator's own state cannot be kept"));
    }
    const qelrng_status status = rng_snapshot_restore(object, buffer, size);
    if (status != QELRNG_OK) {
        return refused(generator, status,
                       in_call(kCall, snapshot_refusal(status, size, object->method->name)));
    }
    if (rng_repeats_one_word(object)) {
        rng_snapshot_restore(object, before.data(), before_size);
        return refused(
            generator, QELRNG_ERROR_CONSTANT_SEQUENCE,
            in_call(kCall, "from the snapshot the method " + std::string(object->method->name) +
                               " would repeat one word for ever"));
    }
    return QELRNG_OK;
}

const char* qelrng_status_text(qelrng_status status) {
    return status_text(status);
}

const char* qelrng_last_error(const qelrng_generator* generator) {
    return last_refusal(generator);
}

void qelrng_set_log(qelrng_log_sink sink, void* context, int threshold) {
    attach_embedded_host();
    set_embedded_log(sink, context, threshold);
}

}  // extern "C"
