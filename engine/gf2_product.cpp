// Carry-less products: Karatsuba's three half-size products down to schoolbook kernels by
// columns, each output word (or digit of words) collecting the carry-less products that
// fall on it, on the processor's carry-less multiplies where it has them.
#include "engine/gf2_product.h"

#include <immintrin.h>

#include <algorithm>

#include "engine/carry_less.h"
#include "engine/instruction_set_dispatch.h"
#include "engine/processor_features.h"

namespace {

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
    std::array<uint64_t, kGf2WideWords> reversed;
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
        CarryLessProduct sum;
        for (size_t i = low; i <= high; ++i) {
            const CarryLessProduct p = carry_less_product(a[i], b[column - i]);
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
        const CarryLessProduct s = carry_less_product(a[i], a[i]);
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

}  // namespace

void gf2_square(const uint64_t* a, size_t n, uint64_t* out) noexcept {
    static const auto kSquare = processor_has_pclmul() ? &square_clmul : &square_portable;
    kSquare(a, n, out);
}

void gf2_product(const uint64_t* a, const uint64_t* b, size_t n, uint64_t* out) noexcept {
    std::array<uint64_t, 8 * kGf2Words> scratch;
    karatsuba(a, b, n, out, scratch.data());
}
