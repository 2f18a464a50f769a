// rng_fill: the slot number names a function of the object's method (or the object's own
// uniform); the fills of the installed method type are found by the record's name in the
// method table, and the function's fill by its address among them. A function that the
// engine's installers did not put there (a record filled by another module) is called value
// by value instead, which gives the same values by definition.
//
// The fills are looked up by name, not by the address of a slot function, because a linker
// that folds identical code may give two methods' functions one address. Within a method's
// fills, addresses are only compared for equality with the function the record holds: two
// functions folded into one are the same code and make the same values, so whichever fill
// is found for them makes those values too.
#include "engine/rng_fill.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <span>

#include "engine/method_fills.h"
#include "engine/method_table.h"
#include "engine/rng_fill_stores.h"
#include "engine/slot_table.h"
#include "engine/streaming_stores.h"
#include "settings/message_ids.h"

namespace {

// Slot n lies at the n-th pointer of the record's row of slots.
constexpr size_t slot_offset(uint32_t number) {
    return offsetof(RngMethod, describe) + (number - 1) * sizeof(RngUniformFn);
}
static_assert(offsetof(RngMethod, next_u32) == slot_offset(kRngSlotNextU32));
static_assert(offsetof(RngMethod, next_u64) == slot_offset(kRngSlotNextU64));
static_assert(offsetof(RngMethod, uniform_default) == slot_offset(kRngSlotUniformDefault));
static_assert(offsetof(RngMethod, uniform_full) == slot_offset(kRngSlotUniformFull));

// Draws through `slot` with its fill, or value by value when it has none, into values of
// their own alignment.
template <class Value, class Slot>
void fill_aligned(Slot slot, RngFillFn fill, void* state, Value* out, uint64_t count) {
    if (fill != nullptr) {
        fill(state, out, count);
    } else {
        for (uint64_t i = 0; i < count; ++i) out[i] = slot(state);
    }
}

// A buffer of any alignment, or one to stream: the values are made a piece at a time in
// an aligned scratch and copied out as bytes by `copy`. Pieces draw what one fill would,
// since a fill leaves the state where as many calls of the slot would leave it.
template <class Value, class Slot, class Copy>
void fill_through_scratch(Slot slot, RngFillFn fill, void* state, void* destination, uint64_t count,
                          std::span<Value> scratch, Copy copy) {
    auto* out = static_cast<unsigned char*>(destination);
    while (count > 0) {
        const uint64_t values = std::min<uint64_t>(count, scratch.size());
        fill_aligned(slot, fill, state, scratch.data(), values);
        copy(out, scratch.data(), values * sizeof(Value));
        out += values * sizeof(Value);
        count -= values;
    }
}

// An unaligned buffer goes through 8 KiB on the stack, which stay in the first-level cache.
template <class Value, class Slot>
void fill_unaligned(Slot slot, RngFillFn fill, void* state, void* destination, uint64_t count) {
    alignas(64) Value piece[8192 / sizeof(Value)];
    fill_through_scratch<Value>(
        slot, fill, state, destination, count, std::span<Value>(piece),
        [](void* to, const void* from, size_t bytes) { std::memcpy(to, from, bytes); });
}

// A streamed fill goes through 256 KiB, within the second-level cache: longer pieces keep
// the streaming stores running longer between the fill's own work (they measure faster
// than pieces of 8 or 128 KiB, and than 1 MiB, which leaves that cache). Without the memory
// for them the values are stored as usual.
template <class Value, class Slot>
void fill_streamed(Slot slot, RngFillFn fill, void* state, void* destination, uint64_t count) {
    constexpr size_t kPieceValues = (size_t{256} << 10) / sizeof(Value);
    const std::unique_ptr<Value[]> piece(new (std::nothrow) Value[kPieceValues]);
    if (piece == nullptr) {
        if (reinterpret_cast<uintptr_t>(destination) % alignof(Value) == 0) {
            fill_aligned(slot, fill, state, static_cast<Value*>(destination), count);
        } else {
            fill_unaligned<Value>(slot, fill, state, destination, count);
        }
        return;
    }
    fill_through_scratch<Value>(slot, fill, state, destination, count,
                                std::span<Value>(piece.get(), kPieceValues), &copy_streaming);
}

// `stream`, where the method has one, is the fill's own streaming version.
template <class Value, class Slot>
uint32_t fill_from(Slot slot, RngFillFn fill, void* state, void* destination, uint64_t count,
                   FillStores stores, RngFillFn stream = nullptr) {
    if (slot == nullptr) return kStatusEmptySlot;
    if (count == 0) return 0;
    if (destination == nullptr) return kStatusNoObject;
    const bool aligned = reinterpret_cast<uintptr_t>(destination) % alignof(Value) == 0;
    if (stores == FillStores::kStreamed && stream != nullptr && aligned) {
        stream(state, destination, count);
    } else if (stores == FillStores::kStreamed) {
        fill_streamed<Value>(slot, fill, state, destination, count);
    } else if (aligned) {
        fill_aligned(slot, fill, state, static_cast<Value*>(destination), count);
    } else {
        fill_unaligned<Value>(slot, fill, state, destination, count);
    }
    return 0;
}

bool is_drawing_slot(uint32_t slot) {
    return slot == kRngSlotStandard || (slot >= kRngSlotNextU32 && slot <= kRngSlotUniformFull);
}

}  // namespace

const MethodFills* fills_of_record(const RngMethod& record) {
    const MethodRow* row = method_row_of_record(record);
    return row != nullptr ? row->fills : nullptr;
}

RngUniformFn uniform_in_slot(const RngMethod& record, uint32_t slot) {
    return record.*kDrawingSlots[slot - kRngSlotNextU32].uniform;
}

uint32_t rng_fill(RngObject* object, uint32_t slot, void* destination, uint64_t count) {
    return rng_fill_stored(object, slot, destination, count, rng_fill_stores_for(slot, count));
}

FillStores rng_fill_stores_for(uint32_t slot, uint64_t count) {
    const bool large = count > last_level_cache_bytes() / rng_fill_value_bytes(slot);
    return large ? FillStores::kStreamed : FillStores::kCached;
}

uint32_t rng_fill_stored(RngObject* object, uint32_t slot, void* destination, uint64_t count,
                         FillStores stores) {
    if (object == nullptr) return kStatusNoObject;
    if (!is_drawing_slot(slot)) return kStatusUnknownSlot;
    const RngMethod* record = object->method;
    if (record == nullptr) return kStatusEmptySlot;
    void* state = object->state[0];
    if (state == nullptr) return kStatusNoObject;
    const MethodFills* fills = fills_of_record(*record);

    if (slot == kRngSlotNextU32) {
        const RngFillFn fill = fills != nullptr && fills->next_u32 == record->next_u32
                                   ? fills->fill_next_u32
                                   : nullptr;
        return fill_from<uint32_t>(record->next_u32, fill, state, destination, count, stores);
    }
    if (slot == kRngSlotNextU64) {
        const RngFillFn fill = fills != nullptr ? fills->fill_next_u64 : nullptr;
        const RngFillFn stream = fills != nullptr ? fills->stream_next_u64 : nullptr;
        return fill_from<uint64_t>(record->next_u64, fill, state, destination, count, stores,
                                   stream);
    }
    const RngUniformFn uniform =
        slot == kRngSlotStandard ? object->uniform : uniform_in_slot(*record, slot);
    const RngFillFn fill = fills != nullptr ? fills->fill_of_uniform(uniform) : nullptr;
    return fill_from<double>(uniform, fill, state, destination, count, stores);
}

uint32_t rng_fill_counted(RngObject* object, uint32_t slot, void* destination, uint64_t count) {
    if (slot != kRngSlotNextU32 && slot != kRngSlotNextU64) {
        return object == nullptr ? kStatusNoObject : kStatusUnknownSlot;
    }
    const MethodFills* fills =
        object != nullptr && object->method != nullptr ? fills_of_record(*object->method) : nullptr;
    // Refusals, and a record no installer filled (whose words are its draws), are rng_fill's.
    const bool own_words = fills != nullptr && fills->next_u32 == object->method->next_u32;
    if (!own_words || count == 0 || destination == nullptr || object->state[0] == nullptr)
        return rng_fill(object, slot, destination, count);
    const RngFillFn fill =
        slot == kRngSlotNextU32 ? fills->fill_counted_u32 : fills->fill_counted_u64;
    fill(object->state[0], destination, count);
    return 0;
}
