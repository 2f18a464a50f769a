// The sparse reduction's kernel: a portable one word by word, and one on AVX2 vectors.
#include "engine/gf2_sparse_terms.h"

#include <immintrin.h>

#include "engine/processor_features.h"

namespace {

// The vectors of four words that a block of the vector kernel makes at once.
constexpr size_t kTermVectors = 4;
static_assert(kGf2TermBlockWords == 4 * kTermVectors);

// gf2_sparse_terms word by word from the top. Shifts commute with sums, so a group's words
// are shifted once for all its terms, and the high parts of every group moved a word down
// once for all groups.
void sparse_terms_portable(const uint64_t* in, uint64_t* out, const uint64_t* src, size_t blocks,
                           const Gf2TermGroups& terms) noexcept {
    uint64_t high_above = 0;
    for (size_t w = kGf2TermBlockWords * blocks + 1; w-- > 0;) {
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
        if (w < kGf2TermBlockWords * blocks) {
            out[w] = in[w] ^ low ^ high_above;
            for (size_t j = 0; j < terms.updates; ++j) {
                const uint64_t* base = out + terms.bases[j] * kGf2TermRegion;
                out[(j + 1) * kGf2TermRegion + w] = base[w] ^ base[w + terms.distances[j]];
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
                                               const Gf2TermGroups& terms) noexcept {
    constexpr size_t kVectors = kTermVectors;
    __m128i counts[2 * kGf2MostTermGroups];
    uint64_t top = 0;  // the high part of the word above the blocks
    size_t term = 0;
    for (size_t g = 0; g < terms.groups; ++g) {
        uint64_t z = 0;
        for (; term < terms.ends[g]; ++term) {
            z ^= src[static_cast<ptrdiff_t>(kGf2TermBlockWords * blocks) + terms.offsets[term]];
        }
        const unsigned s = terms.shifts[g];
        if (s != 0) top ^= z << (64 - s);
        counts[2 * g] = _mm_cvtsi32_si128(static_cast<int>(s));
        counts[2 * g + 1] = _mm_cvtsi32_si128(64 - static_cast<int>(s));
    }
    const size_t near_start = terms.near == 0 ? 0 : terms.ends[terms.near - 1];
    __m256i high_above = _mm256_set_epi64x(0, 0, 0, static_cast<long long>(top));
    for (size_t b = blocks; b-- > 0;) {
        const uint64_t* from = src + kGf2TermBlockWords * b;
        __m256i low[kVectors];
        __m256i high[kVectors];
        for (size_t v = 0; v < kVectors; ++v) {
            low[v] = _mm256_loadu_si256(
                reinterpret_cast<const __m256i*>(in + kGf2TermBlockWords * b + 4 * v));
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
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + kGf2TermBlockWords * b + 4 * v),
                                _mm256_xor_si256(low[v], down));
        }
        high_above = high[0];
        for (size_t j = 0; j < terms.updates; ++j) {
            for (size_t v = 0; v < kVectors; ++v) {
                uint64_t* to = out + (j + 1) * kGf2TermRegion + kGf2TermBlockWords * b + 4 * v;
                const uint64_t* base =
                    out + terms.bases[j] * kGf2TermRegion + kGf2TermBlockWords * b + 4 * v;
                const __m256i sum = _mm256_xor_si256(
                    _mm256_loadu_si256(reinterpret_cast<const __m256i*>(base)),
                    _mm256_loadu_si256(
                        reinterpret_cast<const __m256i*>(base + terms.distances[j])));
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(to), sum);
            }
        }
    }
}

}  // namespace

void gf2_sparse_terms(const uint64_t* in, uint64_t* out, const uint64_t* src, size_t blocks,
                      const Gf2TermGroups& terms) noexcept {
    static const auto kTerms = processor_has_avx2() ? &sparse_terms_avx2 : &sparse_terms_portable;
    kTerms(in, out, src, blocks, terms);
}
