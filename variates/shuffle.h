// In-place shuffles and permutations: Fisher-Yates from the top (for i = n down to 2, the
// item at i - 1 trades places with the one at a uniform index of [0, i)), the indices drawn
// in batches (variates/batched_bounded.h): six ranges from one word while i is at most
// 2^9, five to 2^11, four to 2^14, three to 2^19, two to 2^30, then one at a time. Every
// arrangement is exactly as likely as every other.
//
// A shuffle is not addressable: it reads the generator's 64-bit variate words
// (variates/variate_words.h: its next_u64 words, assembled on a 31-bit method) one after another,
// one for each batch and one more for each refused batch, and leaves the generator just
// past the last word it read. It runs on the calling thread. The indices of a block of
// positions are drawn before its items are moved, so that the items' memory is fetched
// ahead of the moves.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/rng_object.h"

namespace variates {

// How many indices one word gives at position count i (the range of the first of them).
inline size_t batch_size(uint64_t i) noexcept {
    if (i > (uint64_t{1} << 30)) return 1;
    if (i > (uint64_t{1} << 19)) return 2;
    if (i > (uint64_t{1} << 14)) return 3;
    if (i > (uint64_t{1} << 11)) return 4;
    if (i > (uint64_t{1} << 9)) return 5;
    return 6;
}

// Shuffles `count` items of `item_size` bytes each at `items`. Returns 0 or, with nothing
// moved and nothing drawn: kStatusNoObject for a null object, or null items with a count
// above 0; kStatusBadParameter for an item size of 0; kStatusSizeOverflow when count times
// item_size is more than memory can hold; rng_fill's refusal of next_u64. Fewer than two
// items draw nothing.
uint32_t shuffle(RngObject* object, void* items, uint64_t count, size_t item_size);

// Writes a uniform permutation of 0 .. count - 1 at out: the shuffle of 0, 1, ..., count - 1.
uint32_t permutation(RngObject* object, uint64_t* out, uint64_t count);

}  // namespace variates
