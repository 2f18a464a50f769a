// The kernel of the reduction modulo a polynomial of few terms (Gf2Modulus's sparse
// reduction): words made from the top down, each a word given plus sums of other words
// shifted, grouped by shift, on the widest vectors the instruction set cap allows.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/gf2_product.h"

// The terms of a sparse reduction (see Gf2Modulus::sparse_reduce), in groups of one shift:
// each group's terms end at its entry of `ends`. The groups from `near` on hold the terms
// whose words lie less than a block above the words they add to. An offset may reach into
// a pair array, kGf2TermRegion words on from the last: the sums of the words at i and i + d
// in an array before it (its base: H, or a pair array) for a distance d, read once for two
// terms of one shift d words apart. `updates` is the number of pair arrays that the words
// made update, with their bases and distances.
struct Gf2TermGroups {
    const int32_t* offsets;
    const uint32_t* ends;
    const uint32_t* shifts;
    size_t near;
    size_t groups;
    const uint32_t* bases;
    const uint32_t* distances;
    size_t updates;
};

// The most groups: one of far terms and one of near terms for each shift.
inline constexpr size_t kGf2MostTermGroups = 2 * 64;
// The words a block of the vector kernel makes at once.
inline constexpr size_t kGf2TermBlockWords = 16;
// The words of H and of each pair array: room below word 0 for the terms that reach below
// R's words, and above for the top block's.
inline constexpr size_t kGf2TermRegion = kGf2Words + kGf2WideWords + kGf2TermBlockWords;

// out[w] = in[w] + low(w) + high(w + 1) for w from kGf2TermBlockWords blocks - 1 down to 0,
// where low(w) and high(w) sum z(w) >> s and z(w) << (64 - s) over the groups, with s the
// group's shift and z(w) the sum of src[w + o] over its offsets o. out may be src, if every
// offset is 4 or more: the words of src are then read only above the words being made, and
// the pair arrays after out's that `updates` counts take each word made.
void gf2_sparse_terms(const uint64_t* in, uint64_t* out, const uint64_t* src, size_t blocks,
                      const Gf2TermGroups& terms) noexcept;
