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
//
// A method whose step keeps the all-zero state at zero names that fixed point, and bytes
// that would leave its state there are refused: the state stays as it was and the result
// is kSeedBytesFixedPoint. From such a state every word would be 0 for ever, so no user
// of the record can be handed a generator that only yields zeros.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

inline constexpr int32_t kSeedBytesExact = 1;
inline constexpr int32_t kSeedBytesRepeat = 2;
inline constexpr int32_t kSeedBytesFixedPoint = -2;
// The result of a string repeated to fill the state.
inline constexpr int32_t kSeedBytesRepeated = 3;

// The fixed point a method's step has at zero, if any. The Twisters' recurrence never
// reads the low 31 bits of their first word, so a state whose only one bits lie there
// turns all-zero at the next regeneration: it is the same fixed point.
enum class ZeroFixedPoint { none, all_bytes, beyond_low_31_bits };

// Whether S state bytes lie at the fixed point.
bool at_zero_fixed_point(const uint8_t* state, size_t state_bytes, ZeroFixedPoint fixed_point);

int32_t seed_state_from_bytes(void* state, size_t state_bytes, const uint8_t* bytes, int32_t length,
                              int32_t mode);

template <size_t S, ZeroFixedPoint F = ZeroFixedPoint::none>
int32_t seed_bytes(void* state, const uint8_t* bytes, int32_t length, int32_t mode) {
    static_assert(S >= 4, "a byte-seeded state holds at least one 32-bit word");
    if constexpr (F == ZeroFixedPoint::none) {
        return seed_state_from_bytes(state, S, bytes, length, mode);
    } else {
        // Seeded on a copy, which replaces the state only when it is not the fixed point.
        std::array<uint8_t, S> seeded;
        std::memcpy(seeded.data(), state, S);
        const int32_t result = seed_state_from_bytes(seeded.data(), S, bytes, length, mode);
        if (result <= 0) return result;
        if (at_zero_fixed_point(seeded.data(), S, F)) return kSeedBytesFixedPoint;
        std::memcpy(state, seeded.data(), S);
        return result;
    }
}

// 0 for a length of 0 or less, -1 (not supported) for any other; changes nothing.
int32_t seed_bytes_refused(void* state, const uint8_t* bytes, int32_t length, int32_t mode);
