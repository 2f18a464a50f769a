// The generator object: one per session, shared by every routine module through the
// session's function environment. It carries the user's seed, key and stream, the method
// in use (an embedded method record) and the method's state. The layout is shared with
// other routine modules of the session and must not change.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/rng_method.h"
#include "module/host_services.h"

extern "C" {

inline constexpr int64_t kRngStartMarker = 123456789;
inline constexpr int64_t kRngEndMarker = 987654321;
inline constexpr size_t kRngStateAreaBytes = 2504;  // the largest state: MT64

// Object flags.
inline constexpr uint64_t kRngNameIsWide = 0x1;
inline constexpr uint64_t kRngAnnounced = 0x2;
inline constexpr uint64_t kRngAnnounceNext = 0x4;

struct RngObject {
    int64_t start_marker;
    char16_t wide_name[kRngNameCapacity];
    uint64_t seed;    // 0: make an automatic seed
    uint64_t key;     // 0: none
    uint64_t stream;  // set by the object's users only
    uint64_t flags;
    uint64_t creation_words[2];  // 1 and 0 at creation
    int32_t status;              // first problem of the last initialisation
    uint8_t applied;
    uint64_t state_size;  // what the method's describe slot reported
    void* state[3];       // all point at state_area; slots take the first
    RngUniformFn uniform;
    RngMethod* method;
    HostLog* log;
    double variate_cache[3];
    int32_t variate_cache_int;
    uint8_t variate_cache_flags[2];
    uint64_t seed_used;
    uint32_t seed_hash;
    int64_t end_marker;
    const void* requested_name;  // narrow, or wide with kRngNameIsWide
    double seed_as_double;       // 0: not given
    double key_as_double;        // 0: not given
    RngMethod record;
    alignas(16) uint8_t state_area[kRngStateAreaBytes];
};

static_assert(offsetof(RngObject, wide_name) == 8);
static_assert(offsetof(RngObject, seed) == 40);
static_assert(offsetof(RngObject, flags) == 64);
static_assert(offsetof(RngObject, status) == 88);
static_assert(offsetof(RngObject, applied) == 92);
static_assert(offsetof(RngObject, state_size) == 96);
static_assert(offsetof(RngObject, state) == 104);
static_assert(offsetof(RngObject, uniform) == 128);
static_assert(offsetof(RngObject, method) == 136);
static_assert(offsetof(RngObject, log) == 144);
static_assert(offsetof(RngObject, variate_cache) == 152);
static_assert(offsetof(RngObject, variate_cache_int) == 176);
static_assert(offsetof(RngObject, variate_cache_flags) == 180);
static_assert(offsetof(RngObject, seed_used) == 184);
static_assert(offsetof(RngObject, seed_hash) == 192);
static_assert(offsetof(RngObject, end_marker) == 200);
static_assert(offsetof(RngObject, requested_name) == 208);
static_assert(offsetof(RngObject, seed_as_double) == 216);
static_assert(offsetof(RngObject, key_as_double) == 224);
static_assert(offsetof(RngObject, record) == 232);
static_assert(offsetof(RngObject, state_area) == 672);
static_assert(sizeof(RngObject) == 672 + kRngStateAreaBytes + 8);

// Allocates and initialises an object (null when allocation fails).
RngObject* rng_create(uint64_t seed, uint64_t key);
// Selects the method if the wanted name changed, settles seed and key, announces, applies.
uint32_t rng_init(RngObject* object);
// Hands seed, then stream, then key to the method's slots.
uint32_t rng_apply(RngObject* object);

}  // extern "C"
