// The PCG methods' words in bulk, for their fills (engine/fill.h). The congruential state
// n steps on is A^n x + c (A^(n-1) + ... + A + 1), so L streams each L steps apart step
// together by one multiplication and one addition: vector lanes hold the states of L
// consecutive words, every lane jumps L steps at once, and the output function runs in
// the lanes (AVX-512 or AVX2 where the processor has them; else SSE for 32-bit words and
// four streams in general registers for 64-bit words). The 53-bit values are converted in
// the lanes too.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/unblocked_words.h"
#include "methods/pcg/pcg.h"

template <class W>
struct PcgBulkWords : UnblockedWords<typename Pcg<W>::State> {
    static void words(typename Pcg<W>::State& s, W* out, size_t count) noexcept;
    // The values of the 53-bit rule Rule of engine/bulk_convert.h of the next `count` words
    // (64-bit words only).
    template <class Rule>
    static void values(typename Pcg<W>::State& s, double* out, size_t count) noexcept;
};
