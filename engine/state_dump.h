// The two diagnostic slots that print a method's state to the host log in hexadecimal,
// as a template over the number of bytes the method keeps in its state area (what its
// describe slot reports, bookkeeping fields included). A method's installer takes:
//
//   record->dump_words32 = &dump_words32<sizeof(Xor64::State)>;
//   record->dump_words64 = &dump_words64<sizeof(Xor64::State)>;
//
// The 64-bit view shows floor(Bytes / 8) words, the 32-bit view Bytes / 4, four to a row,
// then "Further elements omitted." when fewer words were asked for than the view holds.
// A state of no bytes prints nothing at all.
#pragma once

#include <cstdint>

// Prints the first `count` of the `words` words of `word_bytes` (4 or 8) bytes each that
// lie at `state`, through host_print at level 0; nothing when the host has no log.
void print_state_words(const void* state, int32_t word_bytes, int32_t words, int32_t count);

template <int32_t Bytes>
void dump_words32(const void* state, int32_t count) {
    if constexpr (Bytes > 0) print_state_words(state, 4, Bytes / 4, count);
}

template <int32_t Bytes>
void dump_words64(const void* state, int32_t count) {
    if constexpr (Bytes > 0) print_state_words(state, 8, Bytes / 8, count);
}
