// The SUBKEY methods' words in bulk, for their fills (engine/fill.h). The n-th word from
// here is value - n * key, so the words need not wait for one another: vector lanes hold
// consecutive words and all step down by as many keys as there are lanes (AVX2 where the
// processor has it, else SSE2), and the 53-bit values are converted in the lanes. The words
// cost less than storing them, so a fill beyond the caches streams them straight to memory.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/unblocked_words.h"
#include "methods/subkey/subkey.h"

template <class W>
struct SubKeyBulkWords : UnblockedWords<typename SubKey<W>::State> {
    static void words(typename SubKey<W>::State& s, W* out, size_t count) noexcept;
    // words() with stores that pass the caches by (64-bit words only).
    static void streamed_words(typename SubKey<W>::State& s, W* out, size_t count) noexcept;
    // The values of the 53-bit rule Rule of engine/bulk_convert.h of the next `count` words
    // (64-bit words only).
    template <class Rule>
    static void values(typename SubKey<W>::State& s, double* out, size_t count) noexcept;
};
