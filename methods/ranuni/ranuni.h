// RANUNI: the multiplicative congruential generator x <- 397204094 x mod (2^31 - 1), the
// legacy uniform generator of several statistical systems. 397204094 is a primitive root
// of the prime 2^31 - 1, so every x from 1 to 2^31 - 2 lies on one cycle of length
// 2^31 - 2. Known weaknesses: 31-bit words with a short period by today's standards, the
// lattice structure of every multiplicative congruential generator (consecutive tuples lie
// on few hyperplanes), and the fixed point 0, which a seed that is a multiple of 2^31 - 1
// (0x7FFFFFFF, 0xFFFFFFFE) reaches at its first step.
#pragma once

#include <cstdint>

#include "engine/word_source.h"

struct Ranuni {
    static constexpr int32_t kWordWidth = 31;
    static constexpr uint32_t kModulus = 0x7FFFFFFF;
    static constexpr uint64_t kMultiplier = 397204094;

    // x is stored as seeded, without reduction; the first step reduces it.
    struct State {
        uint32_t x;
    };

    // One step: p = x * a in 64 bits, then p mod (2^31 - 1) by one fold and one conditional
    // subtraction, exact for every 32-bit x. Returns the new x, below 2^31 - 1.
    static uint32_t next32(State& s) noexcept {
        const uint64_t p = s.x * kMultiplier;
        uint32_t r = static_cast<uint32_t>(p & kModulus) + static_cast<uint32_t>(p >> 31);
        if (r >= kModulus) r -= kModulus;
        s.x = r;
        return r;
    }

    // The traditional uniform: the new x / (2^31 - 1), in (0, 1) except at the fixed point 0.
    static double native(State& s) noexcept { return next32(s) / 2147483647.0; }
};

static_assert(sizeof(Ranuni::State) == 4);

// The record's uniform_native slot.
inline double ranuni_native(void* state) noexcept {
    return Ranuni::native(state_of<Ranuni>(state));
}
