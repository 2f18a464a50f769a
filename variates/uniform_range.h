// Uniform doubles in [a, b) and float32 uniforms in [a, b), one word each: the double
// reads word i of the method's next_u64 sequence, u = (w >> 11) 2^-53, the float reads
// word i of its next_u32 sequence, u = (w >> 8) 2^-24; both are exact multiples of their
// unit in [0, 1). The value is a + (b - a) u in the value's own precision, a product
// then a sum (never fused), and where that rounds up to b it is the largest number below b
// instead, so that every value lies in [a, b).
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

#include "engine/bulk_convert.h"
#include "engine/processor_features.h"

namespace variates {

// The largest number of its type below a finite x.
template <class Real>
Real largest_below(Real x) noexcept {
    using Bits = std::conditional_t<sizeof(Real) == 8, uint64_t, uint32_t>;
    const auto bits = std::bit_cast<Bits>(x);
    constexpr Bits kSign = Bits{1} << (8 * sizeof(Real) - 1);
    if ((bits & ~kSign) == 0) return -std::bit_cast<Real>(Bits{1});  // below 0: -denorm_min
    return std::bit_cast<Real>(x > 0 ? bits - 1 : bits + 1);
}

// An interval [low, high) with low < high and a finite width.
template <class Real>
struct UniformInterval {
    Real low;
    Real width;
    Real high;
    Real below_high;

    static UniformInterval of(Real low, Real high) noexcept {
        return {low, high - low, high, largest_below(high)};
    }
};

// The unit value of a word: 53 bits of a 64-bit word, 24 bits of a 32-bit one.
[[gnu::always_inline]] inline double unit_of_word(uint64_t word) noexcept {
    return scaled_by_two_to_minus53(word >> 11);
}
[[gnu::always_inline]] inline float unit_of_word(uint32_t word) noexcept {
    return static_cast<float>(static_cast<int32_t>(word >> 8)) * 0x1p-24F;
}

// The value of one word in the interval: the reference every fill equals.
template <class Real, class Word>
[[gnu::always_inline]] inline Real uniform_in(Word word, const UniformInterval<Real>& in) noexcept {
    const Real x = in.low + in.width * unit_of_word(word);
    return x < in.high ? x : in.below_high;
}

// The values of count words in the interval (out may be the words themselves), on the
// vector path the processor and QELRNG_ISA allow.
void uniforms_in(const uint64_t* words, double* out, size_t count,
                 const UniformInterval<double>& in) noexcept;
void uniforms_in(const uint32_t* words, float* out, size_t count,
                 const UniformInterval<float>& in) noexcept;

// The paths themselves, for the tests.
template <class Real, class Word>
void uniforms_in_portable(const Word* words, Real* out, size_t count,
                          const UniformInterval<Real>& in) noexcept;
template <class Real, class Word>
[[gnu::target("avx2")]] void uniforms_in_avx2(const Word* words, Real* out, size_t count,
                                              const UniformInterval<Real>& in) noexcept;
template <class Real, class Word>
[[gnu::target(QELRNG_AVX512_FEATURES)]] void uniforms_in_avx512(
    const Word* words, Real* out, size_t count, const UniformInterval<Real>& in) noexcept;

}  // namespace variates
