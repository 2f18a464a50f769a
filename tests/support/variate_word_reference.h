// The next word a variate reads, drawn by hand from the method's own slots: its next_u64 or
// next_u32 word, or on a method of 31-bit draws (RANUNI) the word put together from whole
// next_u32 draws, the earlier draw in the higher bits: 31 bits of one draw and the top bit
// of the next for a 32-bit word, 31 + 31 + 2 bits of three draws for a 64-bit word.
#pragma once

#include <cstdint>

#include "engine/rng_object.h"
#include "variates/variate_words.h"

inline uint64_t next_variate_word(RngObject* object, variates::WordWidth width) {
    const RngMethod& method = *object->method;
    void* state = object->state[0];
    const bool wide = width == variates::WordWidth::k64;
    if (method.word_width != 31) return wide ? method.next_u64(state) : method.next_u32(state);
    const uint64_t first = method.next_u32(state);
    const uint64_t second = method.next_u32(state);
    if (!wide) return static_cast<uint32_t>((first << 1) | (second >> 30));
    const uint64_t third = method.next_u32(state);
    return (first << 33) | (second << 2) | (third >> 29);
}
