// Carry-less products of polynomials over GF(2), bit i of the words (least significant word
// first) the coefficient of x^i, for the arithmetic modulo a polynomial (Gf2Modulus): by
// Karatsuba's rule down to schoolbook kernels, on the widest carry-less multiplies the
// processor offers, chosen at run time.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/gf2_polynomial.h"

// A product of two residues, or x^(2k).
inline constexpr size_t kGf2WideWords = 2 * kGf2Words + 1;
using Gf2Wide = std::array<uint64_t, kGf2WideWords>;

// out[0, 2n) = a * b for a and b of n words each, n up to kGf2Words.
void gf2_product(const uint64_t* a, const uint64_t* b, size_t n, uint64_t* out) noexcept;

// out[0, 2n) = a^2 for a of n words: each word squares on its own (the cross terms cancel).
void gf2_square(const uint64_t* a, size_t n, uint64_t* out) noexcept;
