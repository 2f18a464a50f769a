// Doubles from many words at once, exactly as the 53-bit conversion rules make them one at
// a time, in a form the compiler vectorises. The baseline instruction set has no packed
// conversion from 64-bit integers to doubles, so an integer m up to 2^53 is scaled by 2^-53
// in two halves, each placed in the mantissa of a power of two whose last mantissa bit is
// worth what the half's lowest bit is worth in the result:
//
//   (2^31 + high * 2^-21) - (2^31 + 1/2) + (1/2 + low * 2^-53) = m * 2^-53
//
// with high = m >> 32 and low the lower 32 bits. The subtraction's result, a multiple of
// 2^-21 below 1 in magnitude, and the sum, m * 2^-53 itself, are both doubles, so neither
// operation rounds.
#pragma once

#include <bit>
#include <cstdint>
#include <span>

// m * 2^-53 for m up to 2^53.
inline double scaled_by_two_to_minus53(uint64_t m) noexcept {
    constexpr uint64_t kTwoTo31Bits = 0x41E0000000000000ULL;  // bit 0 of its mantissa: 2^-21
    constexpr uint64_t kOneHalfBits = 0x3FE0000000000000ULL;  // bit 0 of its mantissa: 2^-53
    const double high = std::bit_cast<double>(kTwoTo31Bits | (m >> 32));
    const double low = std::bit_cast<double>(kOneHalfBits | (m & 0xFFFFFFFFULL));
    return (high - (0x1p31 + 0.5)) + low;
}

// out[i] = the value the rule of the same name makes of words[i]. Each runs in the widest
// vector registers the processor has.
void uniform53_open_odd_run(std::span<const uint64_t> words, double* out) noexcept;
void uniform53_open_closed_run(std::span<const uint64_t> words, double* out) noexcept;
void uniform53_closed_open_run(std::span<const uint64_t> words, double* out) noexcept;
void uniform53_closed_even_run(std::span<const uint64_t> words, double* out) noexcept;
