// rng_fill with the way its values reach memory chosen by the caller: streamed past the
// caches (engine/streaming_stores.h) or stored as usual. rng_fill streams a fill larger
// than the last-level cache; rng_fill_parallel streams every piece of a fill that is, as
// the pieces together pass through the cache.
#pragma once

#include <cstdint>

#include "engine/rng_fill.h"
#include "engine/rng_object.h"

enum class FillStores { kCached, kStreamed };

// The stores rng_fill takes for `count` values of the slot: streamed beyond the
// last-level cache's size.
FillStores rng_fill_stores_for(uint32_t slot, uint64_t count);

// What rng_fill returns and writes, with the stores given.
uint32_t rng_fill_stored(RngObject* object, uint32_t slot, void* destination, uint64_t count,
                         FillStores stores);

// The bytes of one value of the slot.
inline uint64_t rng_fill_value_bytes(uint32_t slot) {
    return slot == kRngSlotNextU32 ? 4 : 8;
}
