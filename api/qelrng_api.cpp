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
#include <string_view>

#include "api/method_lookup.h"
#include "api/status_texts.h"
#include "embed/embedded_host.h"
#include "engine/method_advance.h"
#include "engine/method_table.h"
#include "engine/rng_advance.h"
#include "engine/rng_fill.h"
#include "engine/rng_fill_parallel.h"
#include "engine/rng_object.h"
#include "engine/rng_snapshot.h"
#include "engine/slot_table.h"
#include "engine/word_distance.h"

struct qelrng_generator {};  // stands for an RngObject; never made as such

namespace {

RngObject* object_of(qelrng_generator* generator) {
    return reinterpret_cast<RngObject*>(generator);
}
const RngObject* object_of(const qelrng_generator* generator) {
    return reinterpret_cast<const RngObject*>(generator);
}

// A keyed method without stream slots takes the stream packed into the bits below its
// key: 21 bits for 32-bit words, 43 bits for 64-bit words.
constexpr uint64_t kPackedStreams32 = uint64_t{1} << 21;
constexpr uint64_t kPackedStreams64 = uint64_t{1} << 43;

bool narrow_words(const RngMethod& m) {
    return m.word_width <= 32;
}

// What the engine would silently change or pass over: a seed beyond the method's largest
// and a stream it has no room for. Keys are checked by the engine itself.
qelrng_status check_seed_and_stream(const RngMethod& m, uint64_t seed, uint64_t stream) {
    const bool takes_seed = (m.capability_flags & (kRngSeedU32 | kRngSeedU64)) != 0;
    if (takes_seed && seed > m.largest_seed) return QELRNG_ERROR_SEED_RANGE;
    if (stream == 0) return QELRNG_OK;
    if ((m.capability_flags & (kRngStreamU32 | kRngStreamU64)) != 0) {
        return narrow_words(m) && stream > UINT32_MAX ? QELRNG_ERROR_STREAM_RANGE : QELRNG_OK;
    }
    if ((m.capability_flags & (kRngKeyU32 | kRngKeyU64)) != 0) {
        const uint64_t room = narrow_words(m) ? kPackedStreams32 : kPackedStreams64;
        return stream < room ? QELRNG_OK : QELRNG_ERROR_STREAM_RANGE;
    }
    return QELRNG_ERROR_STREAM_RANGE;
}

// Room for the snapshot of any method: the header, the largest state and the checksum.
using SnapshotBuffer = std::array<uint8_t, sizeof(RngSnapshotHeader) + kRngStateAreaBytes + 4>;

// True when the method's next words are all one word: SUBKEY without a key is such a
// fixed point. The words are drawn from the state and then put back.
bool repeats_one_word(RngObject* object) {
    if (object->state_size == 0) return false;  // the hardware keeps no state
    SnapshotBuffer here;
    const uint64_t size = rng_snapshot_size(object);
    if (rng_snapshot_save(object, here.data(), here.size()) != 0) return false;
    const RngMethod* m = object->method;
    const uint64_t first = m->next_u64(object->state[0]);
    const uint64_t second = m->next_u64(object->state[0]);
    const uint64_t third = m->next_u64(object->state[0]);
    rng_snapshot_restore(object, here.data(), size);
    return first == second && second == third;
}

qelrng_status start_again(RngObject* object, uint64_t seed, uint64_t key, uint64_t stream) {
    const qelrng_status checked = check_seed_and_stream(*object->method, seed, stream);
    if (checked != QELRNG_OK) return checked;
    SnapshotBuffer before;
    const uint64_t before_size = rng_snapshot_size(object);
    if (rng_snapshot_save(object, before.data(), before.size()) != 0) return QELRNG_ERROR_NO_ROOM;
    std::memset(object->state_area, 0, sizeof object->state_area);
    object->seed = seed;
    object->key = key;
    object->stream = stream;
    object->seed_as_double = 0.0;
    object->key_as_double = 0.0;
    uint32_t status = rng_init(object);
    if (status == 0 && repeats_one_word(object)) status = QELRNG_ERROR_CONSTANT_SEQUENCE;
    if (status != 0) rng_snapshot_restore(object, before.data(), before_size);
    return status;
}

void release(RngObject* object) {
    HostAllocator* allocator = embedded_host_services()->object_allocator;
    allocator->release(allocator, object, 0, 4);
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

}  // namespace

extern "C" {

qelrng_status qelrng_open(qelrng_generator** generator, const char* method, uint64_t seed,
                          uint64_t key, uint64_t stream) {
    if (generator == nullptr) return QELRNG_ERROR_NULL_ARGUMENT;
    *generator = nullptr;
    if (method == nullptr) return QELRNG_ERROR_NULL_ARGUMENT;
    attach_embedded_host();
    if (!is_method_name(method)) return QELRNG_ERROR_UNKNOWN_METHOD;
    RngObject* object = rng_create(0, 0);
    if (object == nullptr) return QELRNG_ERROR_OUT_OF_MEMORY;
    // The default method's automatic seed is not the wanted method's.
    object->requested_name = method;
    object->flags &= ~kRngNameIsWide;
    object->seed = 0;
    qelrng_status status = rng_init(object);
    if (status == QELRNG_OK) status = start_again(object, seed, key, stream);
    if (status != QELRNG_OK) {
        release(object);
        return status;
    }
    *generator = reinterpret_cast<qelrng_generator*>(object);
    return QELRNG_OK;
}

void qelrng_close(qelrng_generator* generator) {
    if (generator != nullptr) release(object_of(generator));
}

qelrng_status qelrng_reseed(qelrng_generator* generator, uint64_t seed, uint64_t key,
                            uint64_t stream) {
    if (generator == nullptr) return QELRNG_ERROR_NO_GENERATOR;
    return start_again(object_of(generator), seed, key, stream);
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
    if (generator == nullptr) return QELRNG_ERROR_NO_GENERATOR;
    if (qelrng_slot_name(slot) == nullptr) return QELRNG_ERROR_UNKNOWN_SLOT;
    if (count == 0) return rng_fill(object_of(generator), slot, nullptr, 0);
    if (destination == nullptr) return QELRNG_ERROR_NULL_ARGUMENT;
    if (count > destination_bytes / value_bytes(slot)) return QELRNG_ERROR_NO_ROOM;
    if (threads == 1) return rng_fill(object_of(generator), slot, destination, count);
    return rng_fill_parallel(object_of(generator), slot, destination, count, threads);
}

qelrng_status qelrng_advance(qelrng_generator* generator, uint64_t distance_low,
                             uint64_t distance_high) {
    if (generator == nullptr) return QELRNG_ERROR_NO_GENERATOR;
    return rng_advance(object_of(generator), distance_low, distance_high);
}

qelrng_status qelrng_substream(qelrng_generator* generator, uint64_t index) {
    if (generator == nullptr) return QELRNG_ERROR_NO_GENERATOR;
    return rng_substream(object_of(generator), index);
}

qelrng_status qelrng_jump(qelrng_generator* generator, uint64_t jumps) {
    if (generator == nullptr) return QELRNG_ERROR_NO_GENERATOR;
    return rng_jump(object_of(generator), jumps);
}

uint64_t qelrng_substream_count(const qelrng_generator* generator) {
    if (generator == nullptr) return 0;
    return rng_substream_count(object_of(generator));
}

qelrng_status qelrng_slot_from_name(const char* name, qelrng_slot* slot) {
    if (name == nullptr || slot == nullptr) return QELRNG_ERROR_NULL_ARGUMENT;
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
    return QELRNG_ERROR_UNKNOWN_SLOT;
}

const char* qelrng_slot_name(qelrng_slot slot) {
    // The names are literals, each ended by a NUL.
    if (slot == QELRNG_SLOT_STANDARD) return kStandardSlotName.data();
    const DrawingSlot* row = drawing_slot(slot);
    return row != nullptr ? row->name.data() : nullptr;
}

qelrng_status qelrng_bits(qelrng_generator* generator, qelrng_slot double_slot,
                          qelrng_bit_source* source) {
    if (generator == nullptr) return QELRNG_ERROR_NO_GENERATOR;
    if (source == nullptr) return QELRNG_ERROR_NULL_ARGUMENT;
    RngObject* object = object_of(generator);
    const DrawingSlot* row = drawing_slot(double_slot);
    if (double_slot != QELRNG_SLOT_STANDARD && (row == nullptr || row->uniform == nullptr))
        return QELRNG_ERROR_UNKNOWN_SLOT;
    const RngUniformFn uniform = uniform_slot(*object, double_slot);
    if (uniform == nullptr) return QELRNG_ERROR_EMPTY_SLOT;
    *source = {object->state[0], object->method->next_u64, object->method->next_u32, uniform};
    return QELRNG_OK;
}

uint64_t qelrng_snapshot_size(const qelrng_generator* generator) {
    return rng_snapshot_size(object_of(generator));
}

qelrng_status qelrng_save(const qelrng_generator* generator, void* buffer, uint64_t size) {
    if (generator == nullptr) return QELRNG_ERROR_NO_GENERATOR;
    if (buffer == nullptr) return QELRNG_ERROR_NULL_ARGUMENT;
    return rng_snapshot_save(object_of(generator), buffer, size);
}

qelrng_status qelrng_restore(qelrng_generator* generator, const void* buffer, uint64_t size) {
    if (generator == nullptr) return QELRNG_ERROR_NO_GENERATOR;
    if (buffer == nullptr) return QELRNG_ERROR_NULL_ARGUMENT;
    RngObject* object = object_of(generator);
    // A snapshot that carries the marker and names another method is refused before the
    // engine would install that method; every other check is the engine's.
    RngSnapshotHeader header;
    if (size >= sizeof header) {
        std::memcpy(&header, buffer, sizeof header);
        if (std::memcmp(header.marker, kRngSnapshotMarker, sizeof header.marker) == 0 &&
            header.version == kRngSnapshotVersion &&
            std::strncmp(header.method_name, object->method->name, sizeof header.method_name) != 0)
            return QELRNG_ERROR_OTHER_METHOD;
    }
    return rng_snapshot_restore(object, buffer, size);
}

const char* qelrng_status_text(qelrng_status status) {
    return status_text(status);
}

void qelrng_set_log(qelrng_log_sink sink, void* context, int threshold) {
    attach_embedded_host();
    set_embedded_log(sink, context, threshold);
}

}  // extern "C"
