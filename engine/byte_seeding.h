// The seed_bytes slot, as a template over the state size S in bytes that a byte string
// fills (the record's state size; bookkeeping fields beyond S are never written):
//
//   record->seed_bytes = &seed_bytes<8>;
//
// A string of S bytes or more is the state itself (result 2). A shorter one is repeated
// to fill the state (mode bit 2, result 3), laid exactly over the first bytes (mode bit 1,
// result 1), or laid over the start, zero-padded to a word and spread over the remaining
// 64-bit words with fmix64 (result 4). A length of 0 or less, or no bytes at all, does
// nothing (result 0). Methods that take no byte strings install seed_bytes_refused.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr int32_t kSeedBytesExact = 1;
inline constexpr int32_t kSeedBytesRepeat = 2;

int32_t seed_state_from_bytes(void* state, size_t state_bytes, const uint8_t* bytes, int32_t length,
                              int32_t mode);

template <size_t S>
int32_t seed_bytes(void* state, const uint8_t* bytes, int32_t length, int32_t mode) {
    static_assert(S >= 4, "a byte-seeded state holds at least one 32-bit word");
    return seed_state_from_bytes(state, S, bytes, length, mode);
}

// 0 for a length of 0 or less, -1 (not supported) for any other; changes nothing.
int32_t seed_bytes_refused(void* state, const uint8_t* bytes, int32_t length, int32_t mode);
