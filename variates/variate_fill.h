// The fill machinery every variate shares. A variate reads exactly one word of the method
// per value: value i of a fill is a pure function of word i of the method's next_u64
// sequence (the 64-bit variates) or next_u32 sequence (the float32 ones), assembled from
// whole draws on a method of 31-bit words (variates/variate_words.h), with any further
// words it needs taken from its own extension (variates/extension_words.h). So a fill is
// words turned into values one for one:
//
//   - the words come from rng_fill_counted in chunks that stay in the first-level cache: into the
//     output itself where a value is as wide as a word (and converted there in place),
//     into a chunk buffer otherwise (and for the bounded integers, whose runs may read
//     their words again), and are converted chunk by chunk while still warm;
//   - on several threads, each thread takes a copy of the object advanced to its piece's
//     first word, and the object ends where the last piece ended, which is where one
//     thread would have left it;
//   - a slice [a, b) of a fill of n values is skip(a), a fill of b - a values, skip(n - b).
//
// The words are those rng_advance counts (rng_fill_counted): the method's draws, except on
// the 32-bit Twisters, whose draws pass over a zero word (about one in 2^32) that the
// variates read like any other, so that a skip moves exactly past the words a fill reads.
// A threaded fill still checks that every piece starts where its predecessor ended and
// fills the rest again from there where one does not.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/rng_object.h"
#include "variates/variate_words.h"

namespace variates {

// Turns `count` words at `words` into `count` values at `out`. For a variate that converts
// in place, `out` is the words' own storage; otherwise it does not overlap them.
using ConvertWords = void (*)(const void* words, void* out, size_t count, const void* parameters);

// A variate as the machinery sees it: the words it reads, the bytes of its value, its
// conversion with the parameters that conversion reads, and whether the conversion may
// write over its words (a value as wide as a word). A conversion that reads its words again
// after writing values (the bounded integers' runs) converts from a chunk of its own.
struct Variate {
    WordWidth width;
    size_t value_bytes;
    ConvertWords convert;
    const void* parameters;
    bool in_place = true;
};

// The least number of values a thread is given: the machinery's own, which grows with the
// cost of the method's advance. The tests give less, to split small buffers at many places.
inline constexpr uint64_t kOwnLeastPiece = 0;

// Writes `count` values of the variate at `out` on up to `threads` threads (0: as many as
// the processors this process may run on), leaving the object where `count` draws of the
// variate's words would leave it. A method that cannot advance fills on the calling
// thread. Returns 0, or rng_fill's refusal with nothing written and nothing drawn. The
// caller checks the variate's parameters and the buffer first.
uint32_t fill(RngObject* object, const Variate& variate, void* out, uint64_t count,
              uint32_t threads, uint64_t least_piece = kOwnLeastPiece);

// Moves the object past `values` values of a variate that reads words of `width`, exactly
// as a fill of that many would (but see the Twisters above). Returns 0; kStatusNoObject;
// kStatusCannotAdvance for a method that cannot advance, leaving the object unchanged.
uint32_t skip(RngObject* object, uint64_t values, WordWidth width);

}  // namespace variates
