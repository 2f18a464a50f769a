// A ziggurat variate over a span of words, on the portable, AVX2 or AVX-512 path. The vector
// paths take ziggurat_steps.h's first steps in every lane at once: the layer and m from the
// word, the layer's width and inside count from the tables, m converted exactly, one
// rounded product, the sign bit flipped by the word's sign bit. They store every lane's
// candidate and then give each lane whose candidate is not inside its next layer (one to three
// in a hundred) the scalar reference's value of its word (RefusedBlocks). Each lane's value thus
// comes from the same operations in the same order as the reference's, and equals it bit for bit.
//
// `out` may be the words' own storage (each block of words is read before its values are
// written); any other overlap is not allowed.
#pragma once

// GCC 12 takes the AVX-512 intrinsics' deliberately undefined start values for
// uninitialised reads once they are inlined; the values are never read. (Clang has no
// such warning, and would warn of the unknown name.)
#if defined(__clang__)
#include <immintrin.h>
#else
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <immintrin.h>
#pragma GCC diagnostic pop
#endif

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/processor_features.h"
#include "variates/ziggurat_steps.h"

namespace variates {

// A batch of a vector path's blocks, whose refused lanes are finished after the batch, so
// that the vector loop has no branch that depends on the words: every block's words are
// stored in the batch's slot for the block, and a bit of the batch's mask is set for each
// block that holds a refused lane. The words are kept because `out` may be their storage.
template <class Shape, size_t Lanes>
struct RefusedBlocks {
    using Word = typename Shape::Word;
    static constexpr size_t kBlocks = 64;  // blocks per batch: one bit each of a mask
    static constexpr uint64_t kAllHeld = (uint64_t{1} << Lanes) - 1;

    Word words[kBlocks][Lanes];

    // The mask bit of block b of the batch when not every lane is held.
    [[gnu::always_inline]] static uint64_t refused_bit(size_t b, uint64_t held) noexcept {
        return static_cast<uint64_t>(held != kAllHeld) << b;
    }

    // Gives every refused lane of the blocks in `refused` the reference's value of its word;
    // the batch's values start at `out`.
    void finish(uint64_t refused, typename Shape::Real* out) const noexcept {
        for (; refused != 0; refused &= refused - 1) {
            const size_t b = static_cast<size_t>(std::countr_zero(refused));
            for (size_t lane = 0; lane < Lanes; ++lane) {
                if (!candidate_inside<Shape>(words[b][lane]))
                    out[b * Lanes + lane] = Shape::reference(words[b][lane]);
            }
        }
    }
};

// The number of whole blocks of the next batch, from value i of count.
template <class Refused, size_t Lanes>
size_t blocks_in_batch(size_t i, size_t count) noexcept {
    return std::min(Refused::kBlocks, (count - i) / Lanes);
}

template <class Shape>
void reference_values(const typename Shape::Word* words, size_t count,
                      typename Shape::Real* out) noexcept {
    for (size_t i = 0; i < count; ++i) out[i] = Shape::reference(words[i]);
}

// 64-bit words to doubles, four lanes. Each lane's layer pair (width, inside) comes in one
// 16-byte load, found from the word's low bits, and two unpacks sort the pairs into a vector
// of widths and one of insides (the processors this path serves gather more slowly than
// they load). m < 2^52 placed in the significand of 2^52 is the double 2^52 + m, from which
// subtracting 2^52 leaves m exactly.
template <class Shape>
[[gnu::target("avx2")]] void ziggurat_values_avx2(const uint64_t* words, size_t count,
                                                  double* out) noexcept {
    constexpr size_t kLanes = 4;
    const auto* layers = Shape::kTables.layers;
    const __m256i two_to_52_bits = _mm256_set1_epi64x(0x4330000000000000LL);
    const __m256d two_to_52 = _mm256_set1_pd(0x1p52);
    using Real = typename Shape::Real;
    using Refused = RefusedBlocks<Shape, kLanes>;
    Refused refused;
    size_t i = 0;
    for (size_t blocks; (blocks = blocks_in_batch<Refused, kLanes>(i, count)) != 0;) {
        uint64_t refused_blocks = 0;
        Real* const batch = out + i;
        for (size_t b = 0; b < blocks; ++b, i += kLanes) {
            const uint64_t* block = words + i;
            const auto pair = [&](size_t lane) {
                return _mm_loadu_pd(&layers[layer_of<Shape>(block[lane])].width);
            };
            const __m256d pairs02 =
                _mm256_insertf128_pd(_mm256_castpd128_pd256(pair(0)), pair(2), 1);
            const __m256d pairs13 =
                _mm256_insertf128_pd(_mm256_castpd128_pd256(pair(1)), pair(3), 1);
            const __m256d width = _mm256_unpacklo_pd(pairs02, pairs13);
            const __m256i inside = _mm256_castpd_si256(_mm256_unpackhi_pd(pairs02, pairs13));
            const __m256i word = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(block));
            const __m256i m = _mm256_srli_epi64(word, Shape::kCandidateShift);
            const __m256d m_real =
                _mm256_sub_pd(_mm256_castsi256_pd(_mm256_or_si256(m, two_to_52_bits)), two_to_52);
            __m256d value = _mm256_mul_pd(m_real, width);
            if constexpr (Shape::kSigned) {
                const __m256i flip =
                    _mm256_slli_epi64(_mm256_srli_epi64(word, Shape::kSignBit), 63);
                value = _mm256_xor_pd(value, _mm256_castsi256_pd(flip));
            }
            const int held = _mm256_movemask_pd(_mm256_castsi256_pd(_mm256_cmpgt_epi64(inside, m)));
            _mm256_storeu_pd(out + i, value);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(refused.words[b]), word);
            refused_blocks |= Refused::refused_bit(b, static_cast<uint64_t>(held));
        }
        refused.finish(refused_blocks, batch);
    }
    reference_values<Shape>(words + i, count - i, out + i);
}

// 64-bit words to doubles, eight lanes; the widths and insides gathered from the layer
// pairs (index 2 * layer in units of 8 bytes).
template <class Shape>
[[gnu::target(QELRNG_AVX512_FEATURES)]] void ziggurat_values_avx512(const uint64_t* words,
                                                                    size_t count,
                                                                    double* out) noexcept {
    constexpr size_t kLanes = 8;
    const auto* layers = Shape::kTables.layers;
    const __m512i layer_mask = _mm512_set1_epi64(static_cast<int64_t>(kLayerMask<Shape>));
    const __m512i two_to_52_bits = _mm512_set1_epi64(0x4330000000000000LL);
    const __m512d two_to_52 = _mm512_set1_pd(0x1p52);
    using Real = typename Shape::Real;
    using Refused = RefusedBlocks<Shape, kLanes>;
    Refused refused;
    size_t i = 0;
    for (size_t blocks; (blocks = blocks_in_batch<Refused, kLanes>(i, count)) != 0;) {
        uint64_t refused_blocks = 0;
        Real* const batch = out + i;
        for (size_t b = 0; b < blocks; ++b, i += kLanes) {
            const __m512i word = _mm512_loadu_si512(words + i);
            const __m512i pair_index = _mm512_slli_epi64(_mm512_and_si512(word, layer_mask), 1);
            const __m512d width = _mm512_i64gather_pd(pair_index, &layers[0].width, 8);
            const __m512i inside = _mm512_i64gather_epi64(pair_index, &layers[0].inside, 8);
            const __m512i m = _mm512_srli_epi64(word, Shape::kCandidateShift);
            const __m512d m_real =
                _mm512_sub_pd(_mm512_castsi512_pd(_mm512_or_si512(m, two_to_52_bits)), two_to_52);
            __m512d value = _mm512_mul_pd(m_real, width);
            if constexpr (Shape::kSigned) {
                const __m512i flip =
                    _mm512_slli_epi64(_mm512_srli_epi64(word, Shape::kSignBit), 63);
                value = _mm512_castsi512_pd(_mm512_xor_si512(_mm512_castpd_si512(value), flip));
            }
            const __mmask8 held = _mm512_cmplt_epu64_mask(m, inside);
            _mm512_storeu_pd(out + i, value);
            _mm512_storeu_si512(refused.words[b], word);
            refused_blocks |= Refused::refused_bit(b, held);
        }
        refused.finish(refused_blocks, batch);
    }
    reference_values<Shape>(words + i, count - i, out + i);
}

// 32-bit words to floats, eight lanes: each lane's 8-byte layer pair in one load, sorted
// into widths and insides by two shuffles. m < 2^24 converts to a float exactly.
template <class Shape>
[[gnu::target("avx2")]] void ziggurat_values_avx2(const uint32_t* words, size_t count,
                                                  float* out) noexcept {
    constexpr size_t kLanes = 8;
    const auto* layers = Shape::kTables.layers;
    using Real = typename Shape::Real;
    using Refused = RefusedBlocks<Shape, kLanes>;
    Refused refused;
    size_t i = 0;
    for (size_t blocks; (blocks = blocks_in_batch<Refused, kLanes>(i, count)) != 0;) {
        uint64_t refused_blocks = 0;
        Real* const batch = out + i;
        for (size_t b = 0; b < blocks; ++b, i += kLanes) {
            const uint32_t* block = words + i;
            const auto pairs = [&](size_t lane) {  // lanes `lane` and `lane + 1`
                const auto* first = &layers[layer_of<Shape>(block[lane])];
                const auto* second = &layers[layer_of<Shape>(block[lane + 1])];
                return _mm_unpacklo_epi64(
                    _mm_loadl_epi64(reinterpret_cast<const __m128i*>(first)),
                    _mm_loadl_epi64(reinterpret_cast<const __m128i*>(second)));
            };
            const __m256 pairs0145 = _mm256_castsi256_ps(
                _mm256_inserti128_si256(_mm256_castsi128_si256(pairs(0)), pairs(4), 1));
            const __m256 pairs2367 = _mm256_castsi256_ps(
                _mm256_inserti128_si256(_mm256_castsi128_si256(pairs(2)), pairs(6), 1));
            const __m256 width = _mm256_shuffle_ps(pairs0145, pairs2367, _MM_SHUFFLE(2, 0, 2, 0));
            const __m256i inside = _mm256_castps_si256(
                _mm256_shuffle_ps(pairs0145, pairs2367, _MM_SHUFFLE(3, 1, 3, 1)));
            const __m256i word = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(block));
            const __m256i m = _mm256_srli_epi32(word, Shape::kCandidateShift);
            __m256 value = _mm256_mul_ps(_mm256_cvtepi32_ps(m), width);
            if constexpr (Shape::kSigned) {
                const __m256i flip =
                    _mm256_slli_epi32(_mm256_srli_epi32(word, Shape::kSignBit), 31);
                value = _mm256_xor_ps(value, _mm256_castsi256_ps(flip));
            }
            const int held = _mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpgt_epi32(inside, m)));
            _mm256_storeu_ps(out + i, value);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(refused.words[b]), word);
            refused_blocks |= Refused::refused_bit(b, static_cast<uint64_t>(held));
        }
        refused.finish(refused_blocks, batch);
    }
    reference_values<Shape>(words + i, count - i, out + i);
}

// 32-bit words to floats, sixteen lanes; the widths and insides gathered from the layer
// pairs (index 2 * layer in units of 4 bytes).
template <class Shape>
[[gnu::target(QELRNG_AVX512_FEATURES)]] void ziggurat_values_avx512(const uint32_t* words,
                                                                    size_t count,
                                                                    float* out) noexcept {
    constexpr size_t kLanes = 16;
    const auto* layers = Shape::kTables.layers;
    const __m512i layer_mask = _mm512_set1_epi32(static_cast<int32_t>(kLayerMask<Shape>));
    using Real = typename Shape::Real;
    using Refused = RefusedBlocks<Shape, kLanes>;
    Refused refused;
    size_t i = 0;
    for (size_t blocks; (blocks = blocks_in_batch<Refused, kLanes>(i, count)) != 0;) {
        uint64_t refused_blocks = 0;
        Real* const batch = out + i;
        for (size_t b = 0; b < blocks; ++b, i += kLanes) {
            const __m512i word = _mm512_loadu_si512(words + i);
            const __m512i pair_index = _mm512_slli_epi32(_mm512_and_si512(word, layer_mask), 1);
            const __m512 width = _mm512_i32gather_ps(pair_index, &layers[0].width, 4);
            const __m512i inside = _mm512_i32gather_epi32(pair_index, &layers[0].inside, 4);
            const __m512i m = _mm512_srli_epi32(word, Shape::kCandidateShift);
            __m512 value = _mm512_mul_ps(_mm512_cvtepi32_ps(m), width);
            if constexpr (Shape::kSigned) {
                const __m512i flip =
                    _mm512_slli_epi32(_mm512_srli_epi32(word, Shape::kSignBit), 31);
                value = _mm512_castsi512_ps(_mm512_xor_si512(_mm512_castps_si512(value), flip));
            }
            const __mmask16 held = _mm512_cmplt_epu32_mask(m, inside);
            _mm512_storeu_ps(out + i, value);
            _mm512_storeu_si512(refused.words[b], word);
            refused_blocks |= Refused::refused_bit(b, held);
        }
        refused.finish(refused_blocks, batch);
    }
    reference_values<Shape>(words + i, count - i, out + i);
}

// The shape's values of the words on the given path, which the processor must run.
template <class Shape>
void ziggurat_values(InstructionSet path, std::span<const typename Shape::Word> words,
                     typename Shape::Real* out) noexcept {
    switch (path) {
        case InstructionSet::kAvx512:
            ziggurat_values_avx512<Shape>(words.data(), words.size(), out);
            return;
        case InstructionSet::kAvx2:
            ziggurat_values_avx2<Shape>(words.data(), words.size(), out);
            return;
        case InstructionSet::kPortable:
            break;
    }
    reference_values<Shape>(words.data(), words.size(), out);
}

}  // namespace variates
