// Barrett reduction for polynomials: with mu = x^(2k) / p (k the degree of p), the quotient
// of a product A of degree below 2k - 1 is ((A / x^k) mu) / x^k exactly, so that a residue
// costs two multiplications and no loop. A p of few terms whose terms below the degree lie
// a few words below it (the Twisters': 135 and 285 terms, the second 623 and 311 bits
// below) reduces cheaper term by term, each term adding the quotient shifted. Products are
// Karatsuba's down to schoolbook by columns: each output word (or digit of words) collects
// the carry-less products that fall on it.
#include "engine/gf2_polynomial.h"

#include <immintrin.h>

#include <algorithm>
#include <tuple>

#include "engine/instruction_set_dispatch.h"
#include "engine/processor_features.h"

namespace {

// A product of two residues, or x^(2k).
inline constexpr size_t kWideWords = 2 * kGf2Words + 1;
using Gf2Wide = std::array<uint64_t, kWideWords>;

struct Product {
    uint64_t low;
    uint64_t high;
};

Product clmul_portable(uint64_t a, uint64_t b) noexcept {
    Product p{0, 0};
    for (int j = 0; j < 64; ++j) {
        const uint64_t take = 0 - ((b >> j) & 1);
        p.low ^= (a << j) & take;
        if (j != 0) p.high ^= (a >> (64 - j)) & take;
    }
    return p;
}

[[gnu::target("pclmul")]] inline __m128i clmul_vector(uint64_t a, uint64_t b) noexcept {
    return _mm_clmulepi64_si128(_mm_cvtsi64_si128(static_cast<long long>(a)),
                                _mm_cvtsi64_si128(static_cast<long long>(b)), 0x00);
}

// Words `first` to `last` of a * b (na, nb > 0, last below na + nb) into out[first, last]:
// each column collects the products that fall on it, and the high half of the column
// before it. The Barrett steps need only the high half of one product and the low half of
// the other.
[[gnu::target("pclmul")]] void multiply_clmul(const uint64_t* a, size_t na, const uint64_t* b,
                                              size_t nb, uint64_t* out, size_t first,
                                              size_t last) noexcept {
    uint64_t carry = 0;
    for (size_t column = first == 0 ? 0 : first - 1; column <= last; ++column) {
        const size_t low = column < nb ? 0 : column - nb + 1;
        const size_t high = std::min(column, na - 1);
        __m128i sum = _mm_setzero_si128();
        for (size_t i = low; i <= high; ++i) {
            sum = _mm_xor_si128(sum, clmul_vector(a[i], b[column - i]));
        }
        if (column >= first) out[column] = static_cast<uint64_t>(_mm_cvtsi128_si64(sum)) ^ carry;
        carry = static_cast<uint64_t>(_mm_extract_epi64(sum, 1));
    }
}

// As multiply_clmul, eight products of a column at a time: b reversed, so that the words a
// column pairs up lie in ascending order in both.
[[gnu::target("vpclmulqdq,pclmul," QELRNG_AVX512_FEATURES)]] void multiply_vpclmul(
    const uint64_t* a, size_t na, const uint64_t* b, size_t nb, uint64_t* out, size_t first,
    size_t last) noexcept {
    std::array<uint64_t, kWideWords> reversed;
    for (size_t j = 0; j < nb; ++j) reversed[j] = b[nb - 1 - j];
    uint64_t carry = 0;
    for (size_t column = first == 0 ? 0 : first - 1; column <= last; ++column) {
        const size_t low = column < nb ? 0 : column - nb + 1;
        const size_t high = std::min(column, na - 1);
        // y_words[k] is b[column - low - k], x_words[k] is a[low + k].
        const uint64_t* x_words = a + low;
        const uint64_t* y_words = reversed.data() + (low + nb - 1 - column);
        const size_t count = high + 1 - low;
        __m512i sums = _mm512_setzero_si512();
        size_t k = 0;
        for (; k + 8 <= count; k += 8) {
            const __m512i x = _mm512_loadu_si512(x_words + k);
            const __m512i y = _mm512_loadu_si512(y_words + k);
            sums = _mm512_xor_si512(sums, _mm512_clmulepi64_epi128(x, y, 0x00));
            sums = _mm512_xor_si512(sums, _mm512_clmulepi64_epi128(x, y, 0x11));
        }
        __m128i sum = _mm_xor_si128(
            _mm_xor_si128(_mm512_extracti64x2_epi64(sums, 0), _mm512_extracti64x2_epi64(sums, 1)),
            _mm_xor_si128(_mm512_extracti64x2_epi64(sums, 2), _mm512_extracti64x2_epi64(sums, 3)));
        for (; k < count; ++k) sum = _mm_xor_si128(sum, clmul_vector(x_words[k], y_words[k]));
        if (column >= first) out[column] = static_cast<uint64_t>(_mm_cvtsi128_si64(sum)) ^ carry;
        carry = static_cast<uint64_t>(_mm_extract_epi64(sum, 1));
    }
}

// Below this many words a product is made by the schoolbook kernels; above it, by
// Karatsuba's three half-size products.
constexpr size_t kKaratsubaWords = 48;

// Products of two-word digits by Karatsuba's rule, one in each 128-bit lane, from their low,
// high and middle products (of the low words, the high words and the words' sums):
// L + (L + H + M) x^64 + H x^128, in two halves of 128 bits.
struct Halves {
    __m256i low;
    __m256i high;
};
[[gnu::target("avx2")]] inline Halves karatsuba_halves(__m256i low, __m256i high,
                                                       __m256i middle) noexcept {
    const __m256i m = _mm256_xor_si256(middle, _mm256_xor_si256(low, high));
    return {_mm256_xor_si256(low, _mm256_slli_si256(m, 8)),
            _mm256_xor_si256(high, _mm256_srli_si256(m, 8))};
}

// out[first, first + 4) = words, as far as out's `count` words reach.
[[gnu::target("avx2")]] inline void store_words(uint64_t* out, size_t count, size_t first,
                                                __m256i words) noexcept {
    if (first + 4 <= count) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + first), words);
        return;
    }
    alignas(32) uint64_t kept[4];
    _mm256_store_si256(reinterpret_cast<__m256i*>(kept), words);
    for (size_t w = first; w < count; ++w) out[w] = kept[w - first];
}

// The operands of a digit of four words for its products by Karatsuba's rule twice, as
// pairs of words: (d0, d1), (d2, d3), (d0 + d1, d2 + d3), (d0 + d2, d1 + d3) and
// (d0 + d1 + d2 + d3, 0).
[[gnu::target("avx2")]] inline void digit_operands(const uint64_t* digit, __m128i* pairs) noexcept {
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(digit));
    const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(digit + 2));
    const __m128i sums =
        _mm_xor_si128(_mm_unpacklo_epi64(low, high), _mm_unpackhi_epi64(low, high));
    pairs[0] = low;
    pairs[1] = high;
    pairs[2] = sums;
    pairs[3] = _mm_xor_si128(low, high);
    pairs[4] = _mm_move_epi64(_mm_xor_si128(sums, _mm_srli_si128(sums, 8)));
}

// out[0, na + nb) = a * b for na, nb below kKaratsubaWords, a and b taken as digits of four
// words, each digit product by Karatsuba's rule twice: nine carry-less multiplies in place
// of sixteen. The nine products are summed over each column of digits apart, in registers,
// and combined once per column. Two columns per multiply on 256-bit vectors, one in each
// 128-bit lane; b's operands (its words and their sums) are laid out two to a lane so that
// one load serves two multiplies.
[[gnu::target("vpclmulqdq,pclmul,avx2")]] void multiply_digits_vpclmul256(
    const uint64_t* a, size_t na, const uint64_t* b, size_t nb, uint64_t* out) noexcept {
    constexpr size_t kMostDigits = kKaratsubaWords / 4 + 2;
    constexpr size_t kOperands = 5;
    constexpr size_t kProducts = 9;
    const size_t a_digits = (na + 3) / 4;
    const size_t b_digits = (nb + 3) / 4;
    // a's and b's words, with zeros after them to whole digits and two digits more.
    uint64_t a_words[4 * kMostDigits];
    uint64_t b_words[4 * kMostDigits];
    std::fill(std::copy(a, a + na, a_words), a_words + 4 * a_digits + 8, 0);
    std::fill(std::copy(b, b + nb, b_words), b_words + 4 * b_digits + 8, 0);
    // b's operands for digit d at words 2 (d + 1) of operands[k], after a zero digit; a's
    // at rows[i], each pair in both lanes.
    uint64_t operands[kOperands][2 * kMostDigits + 4];
    for (size_t k = 0; k < kOperands; ++k) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(operands[k]), _mm_setzero_si128());
    }
    for (size_t d = 0; d < b_digits + 2; ++d) {
        __m128i pairs[kOperands];
        digit_operands(b_words + 4 * d, pairs);
        for (size_t k = 0; k < kOperands; ++k) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(operands[k] + 2 * d + 2), pairs[k]);
        }
    }
    __m256i rows[kMostDigits][kOperands];
    for (size_t i = 0; i < a_digits; ++i) {
        __m128i pairs[kOperands];
        digit_operands(a_words + 4 * i, pairs);
        for (size_t k = 0; k < kOperands; ++k) rows[i][k] = _mm256_broadcastsi128_si256(pairs[k]);
    }
    // Columns c and c + 1 at a time, their sums in registers over the rows i that meet them,
    // with b's digits c - i and c + 1 - i. A column's product takes words 4 c to 4 c + 7, so
    // the pair's last four words add to the next pair's first: `carried`.
    const size_t words = na + nb;
    __m256i carried = _mm256_setzero_si256();
    for (size_t c = 0; 4 * c < words; c += 2) {
        __m256i sums[kProducts];
        for (auto& sum : sums) sum = _mm256_setzero_si256();
        const size_t first = c + 1 >= b_digits ? c + 1 - b_digits : 0;
        const size_t last = std::min(a_digits - 1, c + 1);
        for (size_t i = first; i <= last; ++i) {
            __m256i y[kOperands];
            for (size_t k = 0; k < kOperands; ++k) {
                y[k] = _mm256_loadu_si256(
                    reinterpret_cast<const __m256i*>(operands[k] + 2 * (c + 1 - i)));
            }
            const __m256i* x = rows[i];
            // The low and high words' products of each operand pair, the last one's low only.
            const __m256i products[kProducts] = {_mm256_clmulepi64_epi128(x[0], y[0], 0x00),
                                                 _mm256_clmulepi64_epi128(x[0], y[0], 0x11),
                                                 _mm256_clmulepi64_epi128(x[1], y[1], 0x00),
                                                 _mm256_clmulepi64_epi128(x[1], y[1], 0x11),
                                                 _mm256_clmulepi64_epi128(x[2], y[2], 0x00),
                                                 _mm256_clmulepi64_epi128(x[2], y[2], 0x11),
                                                 _mm256_clmulepi64_epi128(x[3], y[3], 0x00),
                                                 _mm256_clmulepi64_epi128(x[3], y[3], 0x11),
                                                 _mm256_clmulepi64_epi128(x[4], y[4], 0x00)};
            for (size_t q = 0; q < kProducts; ++q) sums[q] = _mm256_xor_si256(sums[q], products[q]);
        }
        // Each column's product: the halves of A0 B0, A1 B1 and (A0 + A1)(B0 + B1), for the
        // digits' halves, combined again by Karatsuba's rule into 128-bit units 0 to 3 (of
        // words 4 c on for the low lane, 4 c + 4 on for the high one).
        const Halves low = karatsuba_halves(sums[0], sums[1], sums[4]);
        const Halves high = karatsuba_halves(sums[2], sums[3], sums[5]);
        const Halves middle = karatsuba_halves(sums[6], sums[7], sums[8]);
        const __m256i unit1 = _mm256_xor_si256(
            low.high, _mm256_xor_si256(middle.low, _mm256_xor_si256(low.low, high.low)));
        const __m256i unit2 = _mm256_xor_si256(
            high.low, _mm256_xor_si256(middle.high, _mm256_xor_si256(low.high, high.high)));
        // Words 4 c to 4 c + 3, 4 c + 4 to 4 c + 7, and 4 c + 8 to 4 c + 11.
        const __m256i lowest =
            _mm256_xor_si256(carried, _mm256_permute2x128_si256(low.low, unit1, 0x20));
        const __m256i next = _mm256_xor_si256(_mm256_permute2x128_si256(unit2, high.high, 0x20),
                                              _mm256_permute2x128_si256(low.low, unit1, 0x31));
        carried = _mm256_permute2x128_si256(unit2, high.high, 0x31);
        store_words(out, words, 4 * c, lowest);
        store_words(out, words, 4 * c + 4, next);
    }
}

void multiply_portable(const uint64_t* a, size_t na, const uint64_t* b, size_t nb, uint64_t* out,
                       size_t first, size_t last) noexcept {
    uint64_t carry = 0;
    for (size_t column = first == 0 ? 0 : first - 1; column <= last; ++column) {
        const size_t low = column < nb ? 0 : column - nb + 1;
        const size_t high = std::min(column, na - 1);
        Product sum{0, 0};
        for (size_t i = low; i <= high; ++i) {
            const Product p = clmul_portable(a[i], b[column - i]);
            sum.low ^= p.low;
            sum.high ^= p.high;
        }
        if (column >= first) out[column] = sum.low ^ carry;
        carry = sum.high;
    }
}

// out[0, 2n) = a^2: each word squares on its own (the cross terms cancel).
[[gnu::target("pclmul")]] void square_clmul(const uint64_t* a, size_t n, uint64_t* out) noexcept {
    for (size_t i = 0; i < n; ++i) {
        const __m128i s = clmul_vector(a[i], a[i]);
        out[2 * i] = static_cast<uint64_t>(_mm_cvtsi128_si64(s));
        out[2 * i + 1] = static_cast<uint64_t>(_mm_extract_epi64(s, 1));
    }
}

void square_portable(const uint64_t* a, size_t n, uint64_t* out) noexcept {
    for (size_t i = 0; i < n; ++i) {
        const Product s = clmul_portable(a[i], a[i]);
        out[2 * i] = s.low;
        out[2 * i + 1] = s.high;
    }
}

void multiply(const uint64_t* a, size_t na, const uint64_t* b, size_t nb, uint64_t* out,
              size_t first, size_t last) noexcept {
    static const auto kMultiply = processor_has_vpclmul512() ? &multiply_vpclmul
                                  : processor_has_pclmul()   ? &multiply_clmul
                                                             : &multiply_portable;
    kMultiply(a, na, b, nb, out, first, last);
}

void square_words(const uint64_t* a, size_t n, uint64_t* out) noexcept {
    static const auto kSquare = processor_has_pclmul() ? &square_clmul : &square_portable;
    kSquare(a, n, out);
}

// Karatsuba's sums of the halves, a0 + a1 and b0 + b1, for halves of h and l words.
struct AddHalves {
    [[gnu::always_inline]] static void run(const uint64_t* a, const uint64_t* b, size_t h, size_t l,
                                           uint64_t* sum_a, uint64_t* sum_b) noexcept {
        for (size_t i = 0; i < h; ++i) {
            sum_a[i] = a[i] ^ (i < l ? a[h + i] : 0);
            sum_b[i] = b[i] ^ (i < l ? b[h + i] : 0);
        }
    }
};

// Karatsuba's middle product, (a0 + a1)(b0 + b1) - a0 b0 - a1 b1, added at word h of out,
// which holds a0 b0 and a1 b1 (2h and 2l words).
struct AddMiddle {
    [[gnu::always_inline]] static void run(uint64_t* out, uint64_t* middle, size_t h,
                                           size_t l) noexcept {
        for (size_t i = 0; i < 2 * h; ++i) middle[i] ^= out[i] ^ (i < 2 * l ? out[2 * h + i] : 0);
        for (size_t i = 0; i < 2 * h; ++i) out[h + i] ^= middle[i];
    }
};

// out[0, 2n) = a * b for a and b of n words each; scratch holds 4n words more than the
// halves' own products need (8n in all is enough). Over GF(2) Karatsuba's middle product
// (a0 + a1)(b0 + b1) - a0 b0 - a1 b1 needs no carries: the sums are exclusive-ors.
void karatsuba(const uint64_t* a, const uint64_t* b, size_t n, uint64_t* out,
               uint64_t* scratch) noexcept {
    if (n < kKaratsubaWords) {
        static const bool kDigits = processor_has_vpclmul256() && !processor_has_vpclmul512();
        if (kDigits) {
            multiply_digits_vpclmul256(a, n, b, n, out);
        } else {
            multiply(a, n, b, n, out, 0, 2 * n - 1);
        }
        return;
    }
    const size_t h = (n + 1) / 2;  // the low halves' words
    const size_t l = n - h;        // the high halves'
    karatsuba(a, b, h, out, scratch);
    karatsuba(a + h, b + h, l, out + 2 * h, scratch);
    uint64_t* sum_a = scratch;
    uint64_t* sum_b = scratch + h;
    uint64_t* middle = scratch + 2 * h;
    run_on_selected_instruction_set<AddHalves>(a, b, h, l, sum_a, sum_b);
    karatsuba(sum_a, sum_b, h, middle, scratch + 4 * h);
    run_on_selected_instruction_set<AddMiddle>(out, middle, h, l);
}

// out[0, 2n) = a * b for a and b of n words each, by whichever way is faster.
void product(const uint64_t* a, const uint64_t* b, size_t n, uint64_t* out) noexcept {
    std::array<uint64_t, 8 * kGf2Words> scratch;
    karatsuba(a, b, n, out, scratch.data());
}

// The 64 bits of `words` (of `count` words) from bit `bit` on; zeros beyond the words.
uint64_t bits_from(const uint64_t* words, size_t count, size_t bit) noexcept {
    const size_t w = bit / 64;
    const unsigned shift = bit % 64;
    const uint64_t low = w < count ? words[w] : 0;
    if (shift == 0) return low;
    const uint64_t high = w + 1 < count ? words[w + 1] : 0;
    return (low >> shift) | (high << (64 - shift));
}

bool bit_of(const uint64_t* words, size_t bit) noexcept {
    return ((words[bit / 64] >> (bit % 64)) & 1) != 0;
}

// words[0, count) ^= source * x^shift, as far as the words reach.
void add_shifted(uint64_t* words, size_t count, const uint64_t* source, size_t source_words,
                 size_t shift) noexcept {
    const size_t offset = shift / 64;
    const unsigned s = shift % 64;
    for (size_t i = 0; i <= source_words && i + offset < count; ++i) {
        const uint64_t low = i < source_words ? source[i] << s : 0;
        const uint64_t carried = s != 0 && i > 0 ? source[i - 1] >> (64 - s) : 0;
        words[i + offset] ^= low | carried;
    }
}

// The terms of a sparse reduction (see Gf2Modulus::sparse_reduce), in groups of one shift:
// each group's terms end at its entry of `ends`. The groups from `near` on hold the terms
// whose words lie less than a block above the words they add to. An offset may reach into
// a pair array, kTermRegion words on from the last: the sums of the words at i and i + d
// in an array before it (its base: H, or a pair array) for a distance d, read once for two
// terms of one shift d words apart. `updates` is the number of pair arrays that the words
// made update, with their bases and distances.
struct TermGroups {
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
constexpr size_t kMostTermGroups = 2 * 64;

// The vectors of four words that a block of the vector kernel makes at once, and its words.
constexpr size_t kTermVectors = 4;
constexpr size_t kTermBlockWords = 4 * kTermVectors;
// The words of H and of each pair array: room below word 0 for the terms that reach below
// R's words, and above for the top block's.
constexpr size_t kTermRegion = kGf2Words + kWideWords + kTermBlockWords;

// out[w] = in[w] + low(w) + high(w + 1) for w from kTermBlockWords blocks - 1 down to 0,
// where low(w) and high(w) sum z(w) >> s and z(w) << (64 - s) over the groups, with s the
// group's shift and z(w) the sum of src[w + o] over its offsets o. Shifts commute with sums,
// so a group's words are shifted once for all its terms, and the high parts of every group
// moved a word down once for all groups. out may be src, if every offset is 4 or more: the
// words of src are then read only above the words being made, and the pair arrays after
// out's that `updates` counts take each word made.
void sparse_terms_portable(const uint64_t* in, uint64_t* out, const uint64_t* src, size_t blocks,
                           const TermGroups& terms) noexcept {
    uint64_t high_above = 0;
    for (size_t w = kTermBlockWords * blocks + 1; w-- > 0;) {
        uint64_t low = 0;
        uint64_t high = 0;
        size_t term = 0;
        for (size_t g = 0; g < terms.groups; ++g) {
            uint64_t z = 0;
            for (; term < terms.ends[g]; ++term) {
                z ^= src[static_cast<ptrdiff_t>(w) + terms.offsets[term]];
            }
            const unsigned s = terms.shifts[g];
            low ^= z >> s;
            if (s != 0) high ^= z << (64 - s);
        }
        if (w < kTermBlockWords * blocks) {
            out[w] = in[w] ^ low ^ high_above;
            for (size_t j = 0; j < terms.updates; ++j) {
                const uint64_t* base = out + terms.bases[j] * kTermRegion;
                out[(j + 1) * kTermRegion + w] = base[w] ^ base[w + terms.distances[j]];
            }
        }
        high_above = high;
    }
}

// z[v] = the sum of the four words at from + 4 v + o over the offsets o from `offset` to
// `end`, for v below Vectors.
template <size_t Vectors>
[[gnu::target("avx2"), gnu::always_inline]] inline void sum_terms(const uint64_t* from,
                                                                  const int32_t* offset,
                                                                  const int32_t* end,
                                                                  __m256i* z) noexcept {
    for (size_t v = 0; v < Vectors; ++v) {
        z[v] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + *offset + 4 * v));
    }
    while (++offset != end) {
        for (size_t v = 0; v < Vectors; ++v) {
            z[v] = _mm256_xor_si256(
                z[v], _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + *offset + 4 * v)));
        }
    }
}

// As sparse_terms_portable, kTermVectors vectors of four words at a time: the terms of the
// groups before `near` for the whole block, the others vector by vector from the highest,
// after the words they read. A vector's high parts move down a word with the lowest of the
// vector above.
[[gnu::target("avx2")]] void sparse_terms_avx2(const uint64_t* in, uint64_t* out,
                                               const uint64_t* src, size_t blocks,
                                               const TermGroups& terms) noexcept {
    constexpr size_t kVectors = kTermVectors;
    __m128i counts[2 * kMostTermGroups];
    uint64_t top = 0;  // the high part of the word above the blocks
    size_t term = 0;
    for (size_t g = 0; g < terms.groups; ++g) {
        uint64_t z = 0;
        for (; term < terms.ends[g]; ++term) {
            z ^= src[static_cast<ptrdiff_t>(kTermBlockWords * blocks) + terms.offsets[term]];
        }
        const unsigned s = terms.shifts[g];
        if (s != 0) top ^= z << (64 - s);
        counts[2 * g] = _mm_cvtsi32_si128(static_cast<int>(s));
        counts[2 * g + 1] = _mm_cvtsi32_si128(64 - static_cast<int>(s));
    }
    const size_t near_start = terms.near == 0 ? 0 : terms.ends[terms.near - 1];
    __m256i high_above = _mm256_set_epi64x(0, 0, 0, static_cast<long long>(top));
    for (size_t b = blocks; b-- > 0;) {
        const uint64_t* from = src + kTermBlockWords * b;
        __m256i low[kVectors];
        __m256i high[kVectors];
        for (size_t v = 0; v < kVectors; ++v) {
            low[v] = _mm256_loadu_si256(
                reinterpret_cast<const __m256i*>(in + kTermBlockWords * b + 4 * v));
            high[v] = _mm256_setzero_si256();
        }
        const int32_t* offset = terms.offsets;
        for (size_t g = 0; g < terms.near; ++g) {
            const int32_t* end = terms.offsets + terms.ends[g];
            __m256i z[kVectors];
            sum_terms<kVectors>(from, offset, end, z);
            for (size_t v = 0; v < kVectors; ++v) {
                low[v] = _mm256_xor_si256(low[v], _mm256_srl_epi64(z[v], counts[2 * g]));
                high[v] = _mm256_xor_si256(high[v], _mm256_sll_epi64(z[v], counts[2 * g + 1]));
            }
            offset = end;
        }
        for (size_t v = kVectors; v-- > 0;) {
            offset = terms.offsets + near_start;
            for (size_t g = terms.near; g < terms.groups; ++g) {
                const int32_t* end = terms.offsets + terms.ends[g];
                __m256i z;
                sum_terms<1>(from + 4 * v, offset, end, &z);
                low[v] = _mm256_xor_si256(low[v], _mm256_srl_epi64(z, counts[2 * g]));
                high[v] = _mm256_xor_si256(high[v], _mm256_sll_epi64(z, counts[2 * g + 1]));
                offset = end;
            }
            // The high parts one word down: words 1 to 3 of this vector's, word 0 of the above's.
            const __m256i above = v + 1 < kVectors ? high[v + 1] : high_above;
            const __m256i down =
                _mm256_permute4x64_epi64(_mm256_blend_epi32(high[v], above, 0x03), 0x39);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + kTermBlockWords * b + 4 * v),
                                _mm256_xor_si256(low[v], down));
        }
        high_above = high[0];
        for (size_t j = 0; j < terms.updates; ++j) {
            for (size_t v = 0; v < kVectors; ++v) {
                uint64_t* to = out + (j + 1) * kTermRegion + kTermBlockWords * b + 4 * v;
                const uint64_t* base =
                    out + terms.bases[j] * kTermRegion + kTermBlockWords * b + 4 * v;
                const __m256i sum = _mm256_xor_si256(
                    _mm256_loadu_si256(reinterpret_cast<const __m256i*>(base)),
                    _mm256_loadu_si256(
                        reinterpret_cast<const __m256i*>(base + terms.distances[j])));
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(to), sum);
            }
        }
    }
}

void sparse_terms(const uint64_t* in, uint64_t* out, const uint64_t* src, size_t blocks,
                  const TermGroups& terms) noexcept {
    static const auto kTerms = processor_has_avx2() ? &sparse_terms_avx2 : &sparse_terms_portable;
    kTerms(in, out, src, blocks, terms);
}

}  // namespace

Gf2Words minimal_polynomial(std::span<const uint64_t> bits, size_t count) {
    // The sequence reversed, so that the bits a discrepancy sums up lie in ascending order.
    Gf2Wide reversed{};
    for (size_t j = 0; j < count; ++j) {
        const size_t i = count - 1 - j;
        if (((bits[i / 64] >> (i % 64)) & 1) != 0) reversed[j / 64] |= uint64_t{1} << (j % 64);
    }
    Gf2Words connection{};
    Gf2Words previous{};
    connection[0] = 1;
    previous[0] = 1;
    size_t length = 0;
    size_t last_change = 0;  // n of the last length change, plus one
    for (size_t n = 0; n < count; ++n) {
        // The discrepancy: the sum of c_i s_(n-i) for i = 0 to length.
        const size_t offset = count - 1 - n;
        uint64_t sum = 0;
        for (size_t w = 0; w <= length / 64; ++w) {
            sum ^= connection[w] & bits_from(reversed.data(), kWideWords, offset + 64 * w);
        }
        if ((__builtin_popcountll(sum) & 1) == 0) continue;
        const size_t shift = n + 1 - last_change;
        if (2 * length <= n) {
            const Gf2Words kept = connection;
            add_shifted(connection.data(), kGf2Words, previous.data(), kGf2Words, shift);
            length = n + 1 - length;
            last_change = n + 1;
            previous = kept;
        } else {
            add_shifted(connection.data(), kGf2Words, previous.data(), kGf2Words, shift);
        }
    }
    // The characteristic polynomial is the connection polynomial reversed: p_j = c_(L-j).
    Gf2Words p{};
    for (size_t j = 0; j <= length; ++j) {
        if (bit_of(connection.data(), length - j)) p[j / 64] |= uint64_t{1} << (j % 64);
    }
    return p;
}

Gf2Modulus::Gf2Modulus(const Gf2Words& p) : p_(p), mu_{} {
    degree_ = 0;
    for (size_t w = kGf2Words; w-- > 0;) {
        if (p_[w] != 0) {
            degree_ = static_cast<int>(64 * w + 63 - __builtin_clzll(p_[w]));
            break;
        }
    }
    const auto k = static_cast<size_t>(degree_);
    words_ = (k + 63) / 64;
    mu_words_ = k / 64 + 1;
    // A polynomial of few terms reduces faster term by term than by Barrett's products,
    // unless the processor multiplies eight words at a time.
    size_t terms = 0;
    for (const uint64_t w : p_) terms += static_cast<size_t>(__builtin_popcountll(w));
    if (!processor_has_vpclmul512() && terms <= words_ && terms <= kMostSparseTerms) group_terms();
    // mu by long division of x^(2k) by p, one quotient bit at a time.
    Gf2Wide remainder{};
    remainder[2 * k / 64] = uint64_t{1} << (2 * k % 64);
    for (size_t j = 2 * k + 1; j-- > k;) {
        if (!bit_of(remainder.data(), j)) continue;
        mu_[(j - k) / 64] |= uint64_t{1} << ((j - k) % 64);
        add_shifted(remainder.data(), kWideWords, p_.data(), mu_words_, j - k);
    }
    // The largest base with x^(2^base - 1) below the degree.
    while ((uint64_t{2} << power_base_) <= static_cast<uint64_t>(degree_)) ++power_base_;
}

void Gf2Modulus::build_power_table() const {
    const int positions = (kPowerTableBits - power_base_ + kDigitBits - 1) / kDigitBits;
    table_.assign(static_cast<size_t>(positions) * kDigitsAbove0 * words_, 0);
    // x^(2^(base + kDigitBits t)), then its multiples by 2 to the largest digit in the exponent.
    Gf2Words step = power_of_x_by_squaring(WordDistance::of(uint64_t{1} << power_base_));
    for (int t = 0; t < positions; ++t) {
        Gf2Words entry = step;
        for (uint64_t d = 1; d <= kDigitsAbove0; ++d) {
            if (d > 1) entry = multiply(entry, step);
            std::copy(entry.begin(), entry.begin() + static_cast<long>(words_),
                      table_.begin() + static_cast<long>((t * kDigitsAbove0 + (d - 1)) * words_));
        }
        step = multiply(entry, step);
    }
}

// The terms grouped for sparse_reduce, or none if one lies less than 4 words below x^k. A
// term x^e adds to word w of S the 64 bits of H from bit 64 w + k mod 64 - e on: from word
// w + offset, shifted down by `shift`. Two far terms of one shift that read one array (H,
// or a pair array) at offsets d words apart read one word of the pair array of that base and
// distance instead: up to kMostPairArrays of them, each the base and distance that pair the
// most terms left, while they pair kLeastPairs or more.
void Gf2Modulus::group_terms() noexcept {
    static_assert(std::tuple_size_v<decltype(group_ends_)> == kMostTermGroups);
    const auto k = static_cast<size_t>(degree_);
    const auto high_word = static_cast<int64_t>(k / 64);
    const auto k_bit = static_cast<int64_t>(k % 64);
    // The terms, the far ones first, each kind by shift and each shift's by offset; and for
    // each, the array it reads (0 for H, j + 1 for pair array j), and whether it is read at
    // all or taken into another's pair.
    struct Term {
        bool near;
        uint32_t shift;
        int32_t offset;
        uint32_t array;
        bool read;
    };
    std::array<Term, kMostSparseTerms> terms{};
    size_t count = 0;
    for (size_t e = 0; e < k; ++e) {
        if (!bit_of(p_.data(), e)) continue;
        const auto shift = static_cast<uint32_t>((k_bit + 64 - static_cast<int64_t>(e % 64)) % 64);
        const int64_t offset = (k_bit - static_cast<int64_t>(e) - shift) / 64;
        const int64_t gap = high_word + offset;
        if (gap < 4) return;
        terms[count++] = {gap < static_cast<int64_t>(kTermBlockWords), shift,
                          static_cast<int32_t>(offset), 0, true};
    }
    std::sort(terms.begin(), terms.begin() + static_cast<ptrdiff_t>(count),
              [](const Term& x, const Term& y) {
                  return std::tie(x.near, x.shift, x.offset) < std::tie(y.near, y.shift, y.offset);
              });
    // The far terms of one shift that read one array, terms[t] and terms[u] for t below u,
    // in pairs at distance d (a visit returns whether the pair is taken).
    auto for_each_pair = [&terms, count](auto&& visit) {
        for (size_t t = 0; t < count && !terms[t].near; ++t) {
            for (size_t u = t + 1; u < count && !terms[u].near && terms[u].shift == terms[t].shift;
                 ++u) {
                if (!terms[t].read) break;
                if (!terms[u].read || terms[u].array != terms[t].array) continue;
                if (visit(terms[t], terms[u],
                          static_cast<size_t>(terms[u].offset - terms[t].offset))) {
                    break;
                }
            }
        }
    };
    for (pair_arrays_ = 0; pair_arrays_ < kMostPairArrays; ++pair_arrays_) {
        // The pairs for each array and distance.
        std::array<std::array<uint32_t, kTermRegion>, kMostPairArrays> pairs{};
        for_each_pair([&pairs](Term& low, Term&, size_t d) {
            ++pairs[low.array][d];
            return false;
        });
        size_t base = 0;
        size_t best = 0;
        for (size_t j = 0; j <= pair_arrays_; ++j) {
            for (size_t d = 0; d < kTermRegion; ++d) {
                if (pairs[j][d] > pairs[base][best]) {
                    base = j;
                    best = d;
                }
            }
        }
        if (pairs[base][best] < kLeastPairs) break;
        pair_bases_[pair_arrays_] = static_cast<uint32_t>(base);
        pair_distances_[pair_arrays_] = static_cast<uint32_t>(best);
        const auto array = static_cast<uint32_t>(pair_arrays_ + 1);
        for_each_pair([base, best, array](Term& low, Term& high, size_t d) {
            if (low.array != base || d != best) return false;
            low.array = array;
            high.read = false;
            return true;
        });
    }
    // The groups: each run of terms of one kind and shift.
    size_t entries = 0;
    for (size_t t = 0; t < count; ++t) {
        if (terms[t].near && (t == 0 || !terms[t - 1].near)) near_groups_ = groups_;
        if (terms[t].read) {
            term_offsets_[entries++] =
                terms[t].offset + static_cast<int32_t>(terms[t].array * kTermRegion);
        }
        if (t + 1 == count || terms[t + 1].near != terms[t].near ||
            terms[t + 1].shift != terms[t].shift) {
            group_shifts_[groups_] = terms[t].shift;
            group_ends_[groups_] = static_cast<uint32_t>(entries);
            ++groups_;
        }
    }
    if (count != 0 && !terms[count - 1].near) near_groups_ = groups_;
}

// With Q the quotient and r = p - x^k, A = Q p + R gives S = A + Q r = R + Q x^k: S holds R
// below x^k and Q from x^k on. A term x^e of r adds Q shifted up by e, and lies at least 4
// words below x^k, so Q's words come from the top down, each from the words of Q above it;
// then R's words from Q's. Q is kept shifted up by k mod 64 bits (H, word k / 64 of S on),
// so that both take the same shifts and H's words are S's.
void Gf2Modulus::sparse_reduce(const uint64_t* wide, size_t wide_words,
                               Gf2Words& a) const noexcept {
    const auto k = static_cast<size_t>(degree_);
    const size_t high_word = k / 64;
    std::array<uint64_t, kWideWords + kTermBlockWords> padded{};
    std::copy(wide, wide + wide_words, padded.begin());
    // H from regions[kGf2Words] on and each pair array one region on, with zeros below word 0
    // and above the words the blocks make.
    const size_t high_blocks = (wide_words - high_word + kTermBlockWords - 1) / kTermBlockWords;
    std::array<uint64_t, (1 + kMostPairArrays) * kTermRegion> regions;
    for (size_t r = 0; r <= pair_arrays_; ++r) {
        uint64_t* region = regions.data() + r * kTermRegion;
        std::fill(region, region + kGf2Words, 0);
        std::fill(region + kGf2Words + kTermBlockWords * high_blocks, region + kTermRegion, 0);
    }
    uint64_t* h = regions.data() + kGf2Words;
    const TermGroups high_terms{
        term_offsets_.data(), group_ends_.data(),     group_shifts_.data(), near_groups_, groups_,
        pair_bases_.data(),   pair_distances_.data(), pair_arrays_};
    sparse_terms(padded.data() + high_word, h, h + high_word, high_blocks, high_terms);
    h[0] &= ~((uint64_t{1} << (k % 64)) - 1);  // R's bits of that word
    // The pair sums that take that word, or reach below word 0: those of pair array j from
    // reach[j + 1] words below it, the distances of its chain of bases, as far down as the
    // terms read.
    std::array<ptrdiff_t, kMostPairArrays + 1> reach{};
    for (size_t j = 0; j < pair_arrays_; ++j) {
        const auto d = static_cast<ptrdiff_t>(pair_distances_[j]);
        reach[j + 1] = std::min(reach[pair_bases_[j]] + d, static_cast<ptrdiff_t>(kGf2Words));
        const uint64_t* base = h + pair_bases_[j] * kTermRegion;
        uint64_t* to = h + (j + 1) * kTermRegion;
        for (ptrdiff_t i = -reach[j + 1]; i <= 0; ++i) to[i] = base[i] ^ base[i + d];
    }
    TermGroups residue_terms = high_terms;
    residue_terms.updates = 0;
    const size_t residue_blocks = (words_ + kTermBlockWords - 1) / kTermBlockWords;
    std::array<uint64_t, kGf2Words + kTermBlockWords> residue;
    sparse_terms(padded.data(), residue.data(), h, residue_blocks, residue_terms);
    std::copy(residue.begin(), residue.begin() + static_cast<ptrdiff_t>(words_), a.begin());
}

void Gf2Modulus::reduce(const uint64_t* wide, size_t wide_words, Gf2Words& a) const noexcept {
    const auto k = static_cast<size_t>(degree_);
    if (groups_ != 0) {
        sparse_reduce(wide, wide_words, a);
    } else {
        barrett(wide, wide_words, a);
    }
    if (k % 64 != 0) a[words_ - 1] &= (uint64_t{1} << (k % 64)) - 1;
    for (size_t w = words_; w < kGf2Words; ++w) a[w] = 0;
}

void Gf2Modulus::barrett(const uint64_t* wide, size_t wide_words, Gf2Words& a) const noexcept {
    const auto k = static_cast<size_t>(degree_);
    const size_t n = mu_words_;  // mu's words, at least a residue's
    // The quotient: ((A / x^k) mu) / x^k.
    std::array<uint64_t, kGf2Words + 1> high{};
    for (size_t w = 0; w < words_; ++w) high[w] = bits_from(wide, wide_words, k + 64 * w);
    Gf2Wide wide_product;
    product(high.data(), mu_.data(), n, wide_product.data());
    std::array<uint64_t, kGf2Words + 1> quotient{};
    for (size_t w = 0; w < words_; ++w) {
        quotient[w] = bits_from(wide_product.data(), 2 * n, k + 64 * w);
    }
    // The residue: A - quotient * p below x^k; the bits from k on cancel.
    product(quotient.data(), p_.data(), n, wide_product.data());
    for (size_t w = 0; w < words_; ++w) a[w] = wide[w] ^ wide_product[w];
}

void Gf2Modulus::square(Gf2Words& a) const noexcept {
    Gf2Wide wide;
    square_words(a.data(), words_, wide.data());
    reduce(wide.data(), 2 * words_, a);
}

Gf2Words Gf2Modulus::multiply(const Gf2Words& a, const Gf2Words& b) const noexcept {
    Gf2Wide wide;
    product(a.data(), b.data(), words_, wide.data());
    Gf2Words r{};
    reduce(wide.data(), 2 * words_, r);
    return r;
}

void Gf2Modulus::times_x(Gf2Words& a) const noexcept {
    const auto k = static_cast<size_t>(degree_);
    for (size_t w = mu_words_; w-- > 1;) a[w] = (a[w] << 1) | (a[w - 1] >> 63);
    a[0] <<= 1;
    if (bit_of(a.data(), k)) {
        for (size_t w = 0; w < mu_words_; ++w) a[w] ^= p_[w];
    }
}

Gf2Words Gf2Modulus::power_of_x_by_squaring(const WordDistance& e) const noexcept {
    Gf2Words r{};
    int i = e.bit_length() - 1;
    // The leading bits as one power below the degree, then square and multiply.
    uint64_t leading = 0;
    while (i >= 0 && 2 * leading + (e.bit(i) ? 1 : 0) < static_cast<uint64_t>(degree_)) {
        leading = 2 * leading + (e.bit(i) ? 1 : 0);
        --i;
    }
    r[leading / 64] = uint64_t{1} << (leading % 64);
    for (; i >= 0; --i) {
        square(r);
        if (e.bit(i)) times_x(r);
    }
    return r;
}

Gf2Words Gf2Modulus::power_of_x(const WordDistance& e) const noexcept {
    if (e.bit_length() > kPowerTableBits) return power_of_x_by_squaring(e);
    if (!table_ready_.load(std::memory_order_acquire)) {
        // A process that asks for one power pays no table.
        if (powers_asked_.fetch_add(1, std::memory_order_relaxed) + 1 < kPowersBeforeTable) {
            return power_of_x_by_squaring(e);
        }
        std::call_once(table_once_, [this] {
            build_power_table();
            table_ready_.store(true, std::memory_order_release);
        });
    }
    // x^(e mod 2^base) is a term below the degree; each digit above it is one product, but
    // the first, of that term, is its table entry shifted.
    Gf2Words r{};
    const uint64_t leading = e.words[0] & ((uint64_t{1} << power_base_) - 1);
    r[leading / 64] = uint64_t{1} << (leading % 64);
    bool is_term = true;
    for (int t = 0; power_base_ + kDigitBits * t < kPowerTableBits; ++t) {
        const int bit = power_base_ + kDigitBits * t;
        uint64_t d = e.words[bit / 64] >> (bit % 64);
        if (bit % 64 > 64 - kDigitBits) d |= e.words[bit / 64 + 1] << (64 - bit % 64);
        d &= kDigitsAbove0;
        if (d == 0) continue;
        const uint64_t* from = table_entry(t, d);
        if (is_term) {
            Gf2Wide shifted{};
            add_shifted(shifted.data(), kWideWords, from, words_, leading);
            // The entry shifted reaches leading / 64 + 1 words beyond its own at most.
            reduce(shifted.data(), std::min(2 * words_, words_ + leading / 64 + 1), r);
            is_term = false;
        } else {
            Gf2Words entry{};
            std::copy(from, from + words_, entry.begin());
            r = multiply(r, entry);
        }
    }
    return r;
}
