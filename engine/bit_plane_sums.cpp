#include "engine/bit_plane_sums.h"

#include <immintrin.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#include "engine/carry_less.h"
#include "engine/gf2_polynomial.h"
#include "engine/processor_features.h"

namespace {

// ---- Words to planes ------------------------------------------------------------------------
//
// A piece of the run at a time, small enough for the first-level cache: the piece's bytes are
// dealt into one row per byte position of a word, then each row is read as eight planes: the
// sign bits of a vector of bytes, read eight times with each byte doubled in between, are
// bits 7 down to 0 of every byte in it.

constexpr size_t kPieceWords = 1024;
using Rows = uint8_t (*)[kPieceWords];

// Sixteen words from `first` on, or a copy padded with zeros where fewer are left.
template <class Word>
const Word* sixteen_words(std::span<const Word> words, size_t first, Word* padded) noexcept {
    const size_t left = first < words.size() ? words.size() - first : 0;
    if (left >= 16) return words.data() + first;
    std::fill(padded, padded + 16, Word{0});
    if (left > 0) std::copy_n(words.data() + first, left, padded);
    return padded;
}

// rows[k][n + i] = byte k of from[i], for i below 16: each register's four words as four
// groups of byte k of the four, then a 4 by 4 transpose of the groups across the registers.
[[gnu::target("ssse3")]] void deal_16(const uint32_t* from, Rows rows, size_t n) noexcept {
    const __m128i group_bytes = _mm_setr_epi8(0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15);
    __m128i a[4];
    for (int i = 0; i < 4; ++i) {
        a[i] = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 4 * i)),
                                group_bytes);
    }
    const __m128i t0 = _mm_unpacklo_epi32(a[0], a[1]);
    const __m128i t1 = _mm_unpackhi_epi32(a[0], a[1]);
    const __m128i t2 = _mm_unpacklo_epi32(a[2], a[3]);
    const __m128i t3 = _mm_unpackhi_epi32(a[2], a[3]);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(rows[0] + n), _mm_unpacklo_epi64(t0, t2));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(rows[1] + n), _mm_unpackhi_epi64(t0, t2));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(rows[2] + n), _mm_unpacklo_epi64(t1, t3));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(rows[3] + n), _mm_unpackhi_epi64(t1, t3));
}

// The same for 64-bit words: each register's two words as eight pairs of byte k of the two,
// then an 8 by 8 transpose of the pairs across the registers.
[[gnu::target("ssse3")]] void deal_16(const uint64_t* from, Rows rows, size_t n) noexcept {
    const __m128i pair_bytes = _mm_setr_epi8(0, 8, 1, 9, 2, 10, 3, 11, 4, 12, 5, 13, 6, 14, 7, 15);
    __m128i a[8];
    for (int i = 0; i < 8; ++i) {
        a[i] = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 2 * i)),
                                pair_bytes);
    }
    __m128i s[8];
    for (int i = 0; i < 4; ++i) {
        s[2 * i] = _mm_unpacklo_epi16(a[2 * i], a[2 * i + 1]);
        s[2 * i + 1] = _mm_unpackhi_epi16(a[2 * i], a[2 * i + 1]);
    }
    __m128i u[8];
    for (int i = 0; i < 2; ++i) {
        u[4 * i] = _mm_unpacklo_epi32(s[4 * i], s[4 * i + 2]);
        u[4 * i + 1] = _mm_unpackhi_epi32(s[4 * i], s[4 * i + 2]);
        u[4 * i + 2] = _mm_unpacklo_epi32(s[4 * i + 1], s[4 * i + 3]);
        u[4 * i + 3] = _mm_unpackhi_epi32(s[4 * i + 1], s[4 * i + 3]);
    }
    for (int i = 0; i < 4; ++i) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(rows[2 * i] + n),
                         _mm_unpacklo_epi64(u[i], u[4 + i]));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(rows[2 * i + 1] + n),
                         _mm_unpackhi_epi64(u[i], u[4 + i]));
    }
}

// Bits 7 down to 0 of row[0, count) (count a multiple of 64) as the plane words `word` on of
// planes 7 down to 0 (plane t at planes + t * plane_words), 16 or 32 bytes at a time.
void row_planes_sse2(const uint8_t* row, size_t count, uint64_t* planes, size_t plane_words,
                     size_t word) noexcept {
    for (size_t i = 0; i < count; i += 16) {
        __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i));
        for (size_t t = 8; t-- > 0;) {
            const auto bits = static_cast<uint16_t>(_mm_movemask_epi8(bytes));
            std::memcpy(reinterpret_cast<uint8_t*>(planes + t * plane_words + word) + i / 8, &bits,
                        sizeof bits);
            bytes = _mm_add_epi8(bytes, bytes);
        }
    }
}

[[gnu::target("avx2")]] void row_planes_avx2(const uint8_t* row, size_t count, uint64_t* planes,
                                             size_t plane_words, size_t word) noexcept {
    for (size_t i = 0; i < count; i += 32) {
        __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + i));
        for (size_t t = 8; t-- > 0;) {
            const auto bits = static_cast<uint32_t>(_mm256_movemask_epi8(bytes));
            std::memcpy(reinterpret_cast<uint8_t*>(planes + t * plane_words + word) + i / 8, &bits,
                        sizeof bits);
            bytes = _mm256_add_epi8(bytes, bytes);
        }
    }
}

template <class Word>
void planes_of_words(std::span<const Word> words, uint64_t* planes, size_t plane_words) noexcept {
    constexpr size_t kBytes = sizeof(Word);
    const auto row_planes = processor_has_avx2() ? &row_planes_avx2 : &row_planes_sse2;
    alignas(32) uint8_t rows[kBytes][kPieceWords];
    Word padded[16];
    for (size_t first = 0; first < words.size(); first += kPieceWords) {
        const size_t count = (std::min(kPieceWords, words.size() - first) + 63) / 64 * 64;
        for (size_t n = 0; n < count; n += 16) {
            deal_16(sixteen_words(words, first + n, padded), rows, n);
        }
        for (size_t k = 0; k < kBytes; ++k) {
            row_planes(rows[k], count, planes + 8 * k * plane_words, plane_words, first / 64);
        }
    }
    // Beyond the run, zeros.
    for (size_t b = 0; b < 8 * kBytes; ++b) {
        std::fill(planes + b * plane_words + (words.size() + 63) / 64,
                  planes + (b + 1) * plane_words, uint64_t{0});
    }
}

// ---- Planes back to words -------------------------------------------------------------------
//
// The sums' bytes transposed, so that byte y of every plane lies in a row, then each row's
// sign bits read eight times as above: bit 8y + t of each plane is bit b of word 8y + t.

template <class Word>
void planes_to_words(const uint64_t* sums, size_t sum_words, std::span<Word> words) noexcept {
    constexpr size_t kPlanes = 8 * sizeof(Word);
    const auto* bytes = reinterpret_cast<const uint8_t*>(sums);
    const size_t row_bytes = 8 * sum_words;
    alignas(16) uint8_t row[kPlanes];
    for (size_t y = 0; 8 * y < words.size(); ++y) {
        for (size_t b = 0; b < kPlanes; ++b) row[b] = bytes[b * row_bytes + y];
        __m128i parts[kPlanes / 16];
        for (size_t r = 0; r < kPlanes / 16; ++r) {
            parts[r] = _mm_load_si128(reinterpret_cast<const __m128i*>(row + 16 * r));
        }
        for (int t = 7; t >= 0; --t) {
            Word word = 0;
            for (size_t r = 0; r < kPlanes / 16; ++r) {
                word |= static_cast<Word>(
                    static_cast<Word>(static_cast<uint16_t>(_mm_movemask_epi8(parts[r])))
                    << (16 * r));
                parts[r] = _mm_add_epi8(parts[r], parts[r]);
            }
            if (const size_t j = 8 * y + static_cast<size_t>(t); j < words.size()) words[j] = word;
        }
    }
}

// ---- Correlations ---------------------------------------------------------------------------
//
// With x the words of q each reversed bit for bit, the carry-less product of x[u] and plane
// word u + m holds at bit 63 + j the parity of the one bits r of q[u] that meet plane bit
// 64 (u + m) + r + j, and at bit j - 1 those that meet bit 64 (u + m - 1) + r + j. So with
// A_m the sum over u of those products, sum word J is bits 63 to 126 of A_J and, from bit 1
// on, bits 0 to 62 of A_(J + 1).

using Wide = CarryLessProduct;

uint64_t reversed_bits(uint64_t w) noexcept {
    w = ((w >> 1) & 0x5555555555555555ULL) | ((w & 0x5555555555555555ULL) << 1);
    w = ((w >> 2) & 0x3333333333333333ULL) | ((w & 0x3333333333333333ULL) << 2);
    w = ((w >> 4) & 0x0F0F0F0F0F0F0F0FULL) | ((w & 0x0F0F0F0F0F0F0F0FULL) << 4);
    return __builtin_bswap64(w);
}

// The correlations A_m for m from `first` on, Count of them: a word of x at a time, two with
// PCLMULQDQ, four with VPCLMULQDQ on 256-bit vectors.
struct PortableCorrelations {
    template <size_t Count>
    static void run(const uint64_t* x, size_t x_words, const uint64_t* plane, size_t first,
                    Wide* sums) noexcept {
        std::fill(sums, sums + Count, Wide{});
        for (size_t u = 0; u < x_words; ++u) {
            for (size_t c = 0; c < Count; ++c) {
                const Wide p = carry_less_product(x[u], plane[u + first + c]);
                sums[c].low ^= p.low;
                sums[c].high ^= p.high;
            }
        }
    }
};

struct ClmulCorrelations {
    template <size_t Count>
    [[gnu::target("pclmul,sse4.1")]] static void run(const uint64_t* x, size_t x_words,
                                                     const uint64_t* plane, size_t first,
                                                     Wide* sums) noexcept {
        __m128i acc[Count];
        for (__m128i& a : acc) a = _mm_setzero_si128();
        for (size_t u = 0; u < x_words; u += 2) {
            const __m128i xs = _mm_loadu_si128(reinterpret_cast<const __m128i*>(x + u));
            for (size_t c = 0; c < Count; ++c) {
                const __m128i ps =
                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(plane + u + first + c));
                acc[c] = _mm_xor_si128(acc[c], _mm_clmulepi64_si128(xs, ps, 0x00));
                acc[c] = _mm_xor_si128(acc[c], _mm_clmulepi64_si128(xs, ps, 0x11));
            }
        }
        for (size_t c = 0; c < Count; ++c) {
            sums[c].low = static_cast<uint64_t>(_mm_cvtsi128_si64(acc[c]));
            sums[c].high = static_cast<uint64_t>(_mm_extract_epi64(acc[c], 1));
        }
    }
};

// Two correlations at a time by Karatsuba's rule: with a, b, c = plane words s, s + 1, s + 2
// and x0, x1 two words of x, A_m gains a x0 + b x1 = (a + b) x0 + b (x0 + x1) and A_(m + 1)
// gains b x0 + c x1 = (b + c) x1 + b (x0 + x1): three products where four were.
struct Vpclmul256Correlations {
    template <size_t Count>
    [[gnu::target("vpclmulqdq,pclmul,avx2")]] static void run(const uint64_t* x, size_t x_words,
                                                              const uint64_t* plane, size_t first,
                                                              Wide* sums) noexcept {
        constexpr size_t kPairs = (Count + 1) / 2;
        __m256i even[kPairs], odd[kPairs];
        for (size_t k = 0; k < kPairs; ++k) even[k] = odd[k] = _mm256_setzero_si256();
        for (size_t u = 0; u < x_words; u += 4) {
            // x0, x1 in each 128-bit lane; x0 + x1 in the low words.
            const __m256i xs = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(x + u));
            const __m256i pair_sums = _mm256_xor_si256(xs, _mm256_srli_si256(xs, 8));
            for (size_t k = 0; k < kPairs; ++k) {
                const uint64_t* at = plane + u + first + 2 * k;
                const __m256i here = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
                const __m256i next = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + 1));
                const __m256i neighbours = _mm256_xor_si256(here, next);  // a + b, b + c
                const __m256i shared = _mm256_clmulepi64_epi128(pair_sums, next, 0x00);
                even[k] = _mm256_xor_si256(
                    even[k],
                    _mm256_xor_si256(_mm256_clmulepi64_epi128(xs, neighbours, 0x00), shared));
                odd[k] = _mm256_xor_si256(
                    odd[k],
                    _mm256_xor_si256(_mm256_clmulepi64_epi128(xs, neighbours, 0x11), shared));
            }
        }
        for (size_t c = 0; c < Count; ++c) {
            const __m256i acc = c % 2 == 0 ? even[c / 2] : odd[c / 2];
            const __m128i sum =
                _mm_xor_si128(_mm256_castsi256_si128(acc), _mm256_extracti128_si256(acc, 1));
            sums[c].low = static_cast<uint64_t>(_mm_cvtsi128_si64(sum));
            sums[c].high = static_cast<uint64_t>(_mm_extract_epi64(sum, 1));
        }
    }
};

// At most four correlations at a time, few enough accumulators to stay in registers: the
// way's run for 1 to 4 of them.
constexpr size_t kCorrelationsAtOnce = 4;
using CorrelationsFn = void (*)(const uint64_t*, size_t, const uint64_t*, size_t, Wide*) noexcept;
using CorrelationsFns = std::array<CorrelationsFn, kCorrelationsAtOnce>;

template <class Way, size_t... Count>
constexpr CorrelationsFns correlations_of(std::index_sequence<Count...>) noexcept {
    return {&Way::template run<Count + 1>...};
}

template <class Way>
constexpr CorrelationsFns kCorrelationsOf =
    correlations_of<Way>(std::make_index_sequence<kCorrelationsAtOnce>{});

}  // namespace

void bit_planes(std::span<const uint32_t> words, uint64_t* planes, size_t plane_words) noexcept {
    planes_of_words(words, planes, plane_words);
}

void bit_planes(std::span<const uint64_t> words, uint64_t* planes, size_t plane_words) noexcept {
    planes_of_words(words, planes, plane_words);
}

size_t bit_plane_words(size_t run_words, size_t q_words, size_t sum_words) noexcept {
    // The correlations read whole vectors of x from each of up to the next
    // kCorrelationsAtOnce plane words on.
    const size_t read = (q_words + 3) / 4 * 4 + (sum_words + kCorrelationsAtOnce) /
                                                    kCorrelationsAtOnce * kCorrelationsAtOnce;
    return std::max((run_words + 63) / 64, read);
}

bool correlation_way_available(CorrelationWay way) noexcept {
    switch (way) {
        case CorrelationWay::vpclmul256:
            return processor_has_vpclmul256();
        case CorrelationWay::clmul:
            return processor_has_pclmul();
        case CorrelationWay::portable:
            return true;
    }
    return false;
}

CorrelationWay fastest_correlation_way() noexcept {
    for (const CorrelationWay way : {CorrelationWay::vpclmul256, CorrelationWay::clmul}) {
        if (correlation_way_available(way)) return way;
    }
    return CorrelationWay::portable;
}

void plane_correlations(const uint64_t* q, size_t q_words, const uint64_t* planes,
                        size_t plane_words, size_t plane_count, uint64_t* sums, size_t sum_words,
                        CorrelationWay way) noexcept {
    const CorrelationsFns& correlations =
        way == CorrelationWay::vpclmul256 ? kCorrelationsOf<Vpclmul256Correlations>
        : way == CorrelationWay::clmul    ? kCorrelationsOf<ClmulCorrelations>
                                          : kCorrelationsOf<PortableCorrelations>;
    // x padded with zeros to a whole number of vectors.
    std::array<uint64_t, kGf2Words + 4> x{};
    for (size_t u = 0; u < q_words; ++u) x[u] = reversed_bits(q[u]);
    const size_t x_words = (q_words + 3) / 4 * 4;
    std::array<Wide, kGf2Words + 1 + kCorrelationsAtOnce> a;
    for (size_t p = 0; p < plane_count; ++p) {
        const uint64_t* plane = planes + p * plane_words;
        for (size_t m = 0; m <= sum_words; m += kCorrelationsAtOnce) {
            const size_t count = std::min(kCorrelationsAtOnce, sum_words + 1 - m);
            correlations[count - 1](x.data(), x_words, plane, m, a.data() + m);
        }
        for (size_t j = 0; j < sum_words; ++j) {
            sums[p * sum_words + j] = (a[j].low >> 63 | a[j].high << 1) ^ a[j + 1].low << 1;
        }
    }
}

void words_of_planes(const uint64_t* sums, size_t sum_words, std::span<uint32_t> words) noexcept {
    planes_to_words(sums, sum_words, words);
}

void words_of_planes(const uint64_t* sums, size_t sum_words, std::span<uint64_t> words) noexcept {
    planes_to_words(sums, sum_words, words);
}
