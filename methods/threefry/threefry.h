// FRY2X64, FRY2X32 and FRY4X64: counter-based generators whose every output word is a
// word of the Threefry-2x64, -2x32 or -4x64 block function with 20 rounds (Salmon et al.,
// SC 2011, as published with Random123) of a counter that counts up by one per block. The
// seed chooses the key; the user key perturbs key word 1. FRY2X64 and FRY2X32 select a
// stream by setting the high counter word, FRY4X64 by perturbing key word 2. Any position
// is reached at once by seeking.
//
// Period: the counter runs through 2^128, 2^64 or 2^256 blocks of 2, 2 or 4 words. A
// stream of FRY2X64 or FRY2X32 is its own only for 2^64 or 2^32 blocks: after that the
// low counter word carries into the high word and the sequence runs into the next
// stream's. FRY2X32 takes 32-bit seeds and seeks only within the first 2^32 words.
// Known weaknesses: none in the published statistical batteries at 20 rounds, a margin
// over the fewest rounds that pass them; but the rounds are far fewer than a cipher would
// use, so the output must not be taken as unpredictable.
#pragma once

#include <cstdint>

#include "methods/threefry/threefry_counter.h"

struct Fry2x64 : ThreefryCounter<uint64_t, 2> {
    // The stream is the high counter word; a later stream replaces an earlier one.
    static void stream(State& s, uint64_t stream) noexcept { s.counter[1] = hash(stream); }
};

struct Fry2x32 : ThreefryCounter<uint32_t, 2> {
    static void stream(State& s, uint32_t stream) noexcept { s.counter[1] = hash(stream); }
};

struct Fry4x64 : ThreefryCounter<uint64_t, 4> {
    // The stream perturbs key word 2; the same stream applied twice cancels.
    static void stream(State& s, uint64_t stream) noexcept { s.key[2] ^= hash(stream); }
};

static_assert(sizeof(Fry2x64::State) == 56);
static_assert(sizeof(Fry2x32::State) == 28);
static_assert(sizeof(Fry4x64::State) == 104);
