// Polynomials over GF(2), for the jumps of the F2-linear methods: the characteristic
// polynomial of a step found from the bits it makes (Berlekamp-Massey), and x^n modulo it
// by square and multiply, with Barrett reduction over carry-less multiplication (the
// processor's where it has one, chosen at run time). Bit i of the words, least significant
// word first, is the coefficient of x^i.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <span>
#include <vector>

#include "engine/word_distance.h"

// Room for the largest degree of the methods' polynomials (the Twisters': 19937).
inline constexpr int kGf2MaxDegree = 19937;
inline constexpr size_t kGf2Words = kGf2MaxDegree / 64 + 1;

using Gf2Words = std::array<uint64_t, kGf2Words>;

// The characteristic polynomial of the shortest linear recurrence that the bit sequence
// satisfies (bit i of `bits` is the i-th bit of the sequence; `count` bits). The sequence
// must be at least twice as long as the recurrence, and the recurrence no longer than
// kGf2MaxDegree.
Gf2Words minimal_polynomial(std::span<const uint64_t> bits, size_t count);

// Arithmetic modulo one polynomial p of degree 1 to kGf2MaxDegree.
class Gf2Modulus {
  public:
    explicit Gf2Modulus(const Gf2Words& p);
    Gf2Modulus(const Gf2Modulus&) = delete;
    Gf2Modulus& operator=(const Gf2Modulus&) = delete;

    int degree() const noexcept { return degree_; }
    const Gf2Words& polynomial() const noexcept { return p_; }

    // x^e modulo p: x^(e mod 2^base) times, for each further 6-bit digit d of e at bit
    // position j, the table's x^(d 2^j), so that an exponent below 2^128 costs at most 19
    // products and no squarings. The table (for the Twisters' degree 19937, 1,890 residues,
    // 4.7 MB) is made on the second call, once for all threads: the first, and exponents
    // beyond the table's bits, go by squaring.
    Gf2Words power_of_x(const WordDistance& e) const noexcept;

    // x^e modulo p by square and multiply: one squaring per bit of e.
    Gf2Words power_of_x_by_squaring(const WordDistance& e) const noexcept;

    // a * b modulo p, for residues a and b.
    Gf2Words multiply(const Gf2Words& a, const Gf2Words& b) const noexcept;

  private:
    void square(Gf2Words& a) const noexcept;
    void times_x(Gf2Words& a) const noexcept;
    // a = the residue of the product in wide[0, wide_words), of degree below 2 degree - 1.
    void reduce(const uint64_t* wide, size_t wide_words, Gf2Words& a) const noexcept;
    // The two ways of reduce, each writing a's first words_ words, some bits above the
    // degree left for reduce to clear: Barrett's rule, and term by term for a p of few terms
    // (see sparse_reduce in the source).
    void barrett(const uint64_t* wide, size_t wide_words, Gf2Words& a) const noexcept;
    void sparse_reduce(const uint64_t* wide, size_t wide_words, Gf2Words& a) const noexcept;
    void group_terms() noexcept;
    void build_power_table() const;
    const uint64_t* table_entry(int position, uint64_t digit) const noexcept {
        return table_.data() +
               (static_cast<size_t>(position) * kDigitsAbove0 + (digit - 1)) * words_;
    }

    // The most terms of a polynomial multiplied term by term.
    static constexpr size_t kMostSparseTerms = kGf2Words;
    // The exponents' bits the table covers: every advance below 2^128 and every substream
    // of a 2^128-word stride.
    static constexpr int kPowerTableBits = 192;
    // The width of the exponent's digits the table serves, and its largest digit.
    static constexpr int kDigitBits = 6;
    static constexpr uint64_t kDigitsAbove0 = (uint64_t{1} << kDigitBits) - 1;

    Gf2Words p_;
    Gf2Words mu_;  // the Barrett constant: the quotient of x^(2 degree) by p
    // The terms below the degree of a p of few terms, for sparse_reduce: grouped by the bit
    // within a word that they shift the quotient to, each group's shift and the end of its
    // terms, and each term's offset in words (or a pair's, in the words of a pair array). No
    // groups where p has many terms, or its second term lies too close to its degree:
    // Barrett's rule serves those.
    std::array<int32_t, kMostSparseTerms> term_offsets_{};
    std::array<uint32_t, 2 * 64> group_ends_{};  // a group of far terms and one of near for a shift
    std::array<uint32_t, 2 * 64> group_shifts_{};
    size_t near_groups_ = 0;  // the first group of the terms near the degree
    size_t groups_ = 0;
    // The pair arrays, each the sums of two words of its base (H, or a pair array before it)
    // a distance apart, which two terms of a group read as one: up to kMostPairArrays, each
    // making kLeastPairs pairs or more (the Twisters' 134 and 284 terms read as 95 and 112
    // words).
    static constexpr size_t kMostPairArrays = 3;
    static constexpr uint32_t kLeastPairs = 8;
    std::array<uint32_t, kMostPairArrays> pair_bases_{};  // 0 for H, j + 1 for pair array j
    std::array<uint32_t, kMostPairArrays> pair_distances_{};
    size_t pair_arrays_ = 0;
    int degree_;
    size_t words_;     // the words of a residue, of degree below p's
    size_t mu_words_;  // the words of mu, of the same degree as p
    static constexpr unsigned kPowersBeforeTable = 2;

    int power_base_ = 0;  // the bits of the exponent below the table's digits
    // x^(d 2^(base + kDigitBits t)) for t from 0 and d from 1 to kDigitsAbove0, words_ words
    // each.
    mutable std::vector<uint64_t> table_;
    mutable std::once_flag table_once_;
    mutable std::atomic<bool> table_ready_{false};
    mutable std::atomic<unsigned> powers_asked_{0};
};
