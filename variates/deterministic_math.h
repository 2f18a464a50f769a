// The exponential and the natural logarithm the variates use, in place of the platform's
// math library: plain IEEE double operations (additions, multiplications, divisions and
// bit manipulation) in a fixed order, so that every machine and compiler (with contraction
// into fused multiply-adds turned off, as variates/ is built) gives the same bits. Both stay
// within one unit in the last place of the exact value (tests/variates measures them
// against 256-bit references).
#pragma once

namespace variates {

// e^x for -708 <= x <= 709, where the result is a normal double.
double deterministic_exp(double x) noexcept;

// The natural logarithm of a positive, finite, normal double x.
double deterministic_log(double x) noexcept;

}  // namespace variates
