// How one method type advances (engine/rng_advance.h): its advance, the stride of its
// substreams, the period that bounds both, and what an advance costs, as the method table's
// rows point at them.
#pragma once

#include <cstdint>

#include "engine/word_distance.h"

// Moves a method's state forward by `distance` native words.
using RngAdvanceFn = void (*)(void* state, const WordDistance& distance);

// The number of native words after which the method's sequence from `state` repeats; the
// largest distance, 2^256 - 1, stands for every longer period.
using RngPeriodFn = WordDistance (*)(const void* state) noexcept;

// A period of 2^kLog2 - kLess words, whatever the state.
template <int kLog2, uint64_t kLess = 0>
WordDistance fixed_period(const void*) noexcept {
    return WordDistance::stride_times(1, kLog2).minus(kLess);
}

// A period longer than every distance: the largest distance stands for it.
inline WordDistance period_beyond_distances(const void*) noexcept {
    return {{~0ULL, ~0ULL, ~0ULL, ~0ULL}};
}

struct MethodAdvance {
    RngAdvanceFn advance;  // null: the step cannot be advanced
    int substream_shift;   // substream i starts i * 2^substream_shift words after the seed
    RngPeriodFn period;    // null where the step cannot be advanced
    const char* cost;      // what one advance costs, or "no" and why
};
