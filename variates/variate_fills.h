// The variates a caller fills: each checks its parameters, the buffer and its size before
// anything is drawn, then fills through the machinery of variates/variate_fill.h. A value
// reads one word: word i of the method's next_u64 sequence for the doubles and the
// integers, of its next_u32 sequence for the float32 values. Every fill takes a thread
// count (0: all the processors this process may run on) that never changes a value, and
// the least number of values a thread is given (variates/variate_fill.h).
//
// Each returns 0 or, with nothing written and nothing drawn:
//   kStatusNoObject      a null object, or a null buffer with a count above 0;
//   kStatusBadParameter  a NaN or infinite parameter, sd or scale below 0, lo above hi,
//                        an interval [a, b) with a >= b or an infinite width b - a;
//   kStatusSizeOverflow  more values than memory can hold;
//   rng_fill's refusal of the method's word slot.
#pragma once

#include <cstdint>

#include "engine/rng_object.h"
#include "variates/variate_fill.h"

namespace variates {

// Doubles in [a, b), float32 values in [a, b).
uint32_t fill_uniform(RngObject* object, double a, double b, double* out, uint64_t count,
                      uint32_t threads, uint64_t least_piece = kOwnLeastPiece);
uint32_t fill_uniform_f32(RngObject* object, float a, float b, float* out, uint64_t count,
                          uint32_t threads, uint64_t least_piece = kOwnLeastPiece);

// Normal values mean + sd z of the standard normal z (variates/normal.h); normal(0, 1) is z
// itself. Exponential values scale e of the standard exponential e (variates/exponential.h).
uint32_t fill_normal(RngObject* object, double mean, double sd, double* out, uint64_t count,
                     uint32_t threads, uint64_t least_piece = kOwnLeastPiece);
uint32_t fill_normal_f32(RngObject* object, float mean, float sd, float* out, uint64_t count,
                         uint32_t threads, uint64_t least_piece = kOwnLeastPiece);
uint32_t fill_exponential(RngObject* object, double scale, double* out, uint64_t count,
                          uint32_t threads, uint64_t least_piece = kOwnLeastPiece);

// Integers in [lo, hi], any range up to the whole width, exactly unbiased.
template <class Int>
uint32_t fill_integers(RngObject* object, Int lo, Int hi, Int* out, uint64_t count,
                       uint32_t threads, uint64_t least_piece = kOwnLeastPiece);

}  // namespace variates
