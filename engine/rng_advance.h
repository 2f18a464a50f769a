// Streams for parallel work, beside the method record: rng_advance moves an object's method
// forward by a distance counted in the method's native words, exactly as that many draws
// of next_u32 (32-bit and 31-bit methods) or next_u64 (64-bit methods) would, and
// rng_substream puts an object on one of many streams of its seed that do not overlap.
// Both work on any RngObject and change nothing in the record or the object's layout.
//
// The 32-bit Twisters skip a zero word when they draw; their distance counts the words the
// recurrence makes, zero or not. The two counts differ only where a zero word falls, about
// once in 2^32 words.
#pragma once

#include <cstdint>

#include "engine/rng_object.h"

extern "C" {

// Moves the object's method forward by distance_high * 2^64 + distance_low native words.
// Returns 0; kStatusNoObject for a null object, one without a method or state area;
// kStatusCannotAdvance when the method's step cannot be advanced (MH3, XOR128, RDRAND, or
// a record that none of the engine's installers filled); kStatusBeyondPeriod when the
// distance is not below the method's period, so that the words reached would repeat words
// of the stream it was split from (PCG32I past 2^32 words, PCG64I past 2^64). The object is
// unchanged when the result is not 0. The variate caches are left as draws would leave
// them: untouched.
uint32_t rng_advance(RngObject* object, uint64_t distance_low, uint64_t distance_high);

// Seeds the object's method again from the object's seed, stream and key (as rng_apply
// does) and advances it by index times the method's substream stride, or, for the
// Threefry methods, moves its counter to the index's own range of blocks. Substream 0 is
// the seeded sequence itself. Returns 0, or the same statuses as rng_advance, with the
// object unchanged when the result is not 0: kStatusBeyondPeriod for an index whose
// substream does not fit whole in the period, and so would overlap another substream
// (PCG64I from 2^16 on, PCG32I from 2^8).
uint32_t rng_substream(RngObject* object, uint64_t index);

// Moves the object forward by `jumps` substream strides from where it stands: from the
// seeded start, onto substream `jumps`. The same statuses as rng_substream, with the same
// bound on `jumps`.
uint32_t rng_jump(RngObject* object, uint64_t jumps);

// How many substreams fit whole in the period of the object's method from its state (at
// least 1, the seeded sequence itself); UINT64_MAX stands for 2^64 - 1 or more, where every
// index fits. 0 for an object whose method cannot advance.
uint64_t rng_substream_count(const RngObject* object);

}  // extern "C"
