// The words a variate reads, drawn from a method. On a method of 64-bit or 32-bit words
// they are its next_u64 or next_u32 words. A method of 31-bit words (RANUNI, whose draws lie
// below 2^31) would leave the top bit of every 32-bit word and of each half of every 64-bit
// word empty, so there a variate's word is assembled from whole draws instead, the earlier
// draw in the higher bits: a 32-bit word is 31 bits of one draw and the top bit of the next,
// a 64-bit word 31 + 31 + 2 bits of three draws. These are the words the numpy bit
// generator gives numpy on such a method.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/rng_object.h"

namespace variates {

// The width of the words a variate reads: the method's next_u64 or next_u32 sequence.
enum class WordWidth : int { k64 = 64, k32 = 32 };

// The native words (those rng_advance counts) one word of the width takes on the method:
// 1, 2 (a 64-bit word of a 32-bit method) or 3 and 2 (the words of a 31-bit method).
uint64_t native_words_per_word(const RngMethod& method, WordWidth width) noexcept;

// The engine's fill of the word slots the words are drawn with: rng_fill (the draws) or
// rng_fill_counted (the words rng_advance counts).
using DrawSlot = uint32_t (*)(RngObject* object, uint32_t slot, void* destination, uint64_t count);

// Draws `count` words of the width into `words` with `draw`, moving the object by `count`
// times native_words_per_word native words. The caller has checked the slot with `draw`.
void draw_words(RngObject* object, WordWidth width, void* words, uint64_t count,
                DrawSlot draw) noexcept;

}  // namespace variates
