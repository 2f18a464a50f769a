// The bounded integers of many words. For a range s below 2^32 the 128-bit product of a
// word x = 2^32 xh + xl is made of two 32 x 32-bit products, which vector units multiply
// four or eight at a time: with a = xh s and b = xl s (each below 2^64) and c = a + b / 2^32
// (no carry: a <= (2^32 - 1) s and b / 2^32 < s),
//
//   x s = c 2^32 + (b mod 2^32),   high half = c / 2^32,   low half = (c mod 2^32) 2^32 + (b mod
//   2^32).
//
// The low half lies below s (the only case in which the word can be refused) only when
// c mod 2^32 is 0. A run in which no word has that is written as it is; a run with one is
// taken word by word through the reference, bounded_of_word.
// The vector helpers below are always inlined into the path built for their width, never
// called across an ABI boundary, so the warning about passing wide vectors does not apply.
#pragma GCC diagnostic ignored "-Wpsabi"

#include "variates/bounded_integers.h"

#include <algorithm>
#include <cstring>

#include "engine/processor_features.h"
#include "variates/vector_paths.h"

namespace variates {
namespace {

// A vector of Lanes values of T (GCC's vector types, whose operators act lane by lane).
template <class T, size_t Lanes>
struct VectorOf {
    typedef T type __attribute__((vector_size(sizeof(T) * Lanes)));
};

// c of a word.
inline uint64_t product_middle(uint64_t word, uint32_t range) noexcept {
    const uint64_t a = (word >> 32) * range;
    const uint64_t b = (word & 0xFFFFFFFFULL) * range;
    return a + (b >> 32);
}

// Words in runs of at most this many: a run with a possible refusal is taken again word
// by word.
constexpr size_t kRunWords = 256;

// The products of the low 32 bits of each lane of a and b, each lane's 64-bit product:
// PMULUDQ on 2, 4 or 8 lanes. GCC makes a full 64-bit product of lanes it does not know to
// be 32-bit numbers (three multiplications in place of one), and its intrinsics cannot be
// reached from a body shared by the paths, so there it is written as the instruction
// itself; Clang makes the one instruction of the masked product. Each is inlined into the
// path built for its width.
template <size_t Lanes>
struct WideningProduct;
#if defined(__clang__)
template <size_t Lanes>
struct WideningProduct {
    using Words = typename VectorOf<uint64_t, Lanes>::type;
    [[gnu::always_inline]] static inline Words of(Words a, Words b) noexcept {
        return (a & 0xFFFFFFFFULL) * (b & 0xFFFFFFFFULL);
    }
};
#else
template <>
struct WideningProduct<2> {
    using Words = VectorOf<uint64_t, 2>::type;
    [[gnu::always_inline]] static inline Words of(Words a, Words b) noexcept {
        asm("pmuludq %1, %0" : "+x"(a) : "x"(b));
        return a;
    }
};
template <>
struct WideningProduct<4> {
    using Words = VectorOf<uint64_t, 4>::type;
    [[gnu::always_inline]] static inline Words of(Words a, Words b) noexcept {
        Words product;
        asm("vpmuludq %2, %1, %0" : "=x"(product) : "x"(a), "x"(b));
        return product;
    }
};
template <>
struct WideningProduct<8> {
    using Words = VectorOf<uint64_t, 8>::type;
    [[gnu::always_inline]] static inline Words of(Words a, Words b) noexcept {
        Words product;
        asm("vpmuludq %2, %1, %0" : "=v"(product) : "v"(a), "v"(b));
        return product;
    }
};
#endif

// Writes the run's values and returns true when no word of the run can be refused; false
// when one can, which leaves the run to the caller, word by word from the words (out never
// is the words). Each lane computes c as product_middle does; the arithmetic is written
// here, in the body that each path inlines, so that it is built for the path's own vectors.
template <size_t Lanes, class Out>
[[gnu::always_inline]] inline bool narrow_bounded(const uint64_t* words, Out* out, size_t count,
                                                  uint32_t range, Out offset) noexcept {
    using Words = typename VectorOf<uint64_t, Lanes>::type;
    using Values = typename VectorOf<Out, Lanes>::type;
    using Product = WideningProduct<Lanes>;
    const size_t whole = count - count % Lanes;
    const Words ranges = Words{} + range;
    const Values offsets = Values{} + offset;
    Words vector_suspects{};
    for (size_t i = 0; i < whole; i += Lanes) {
        Words w;
        std::memcpy(&w, words + i, sizeof w);
        const Words a = Product::of(w >> 32, ranges);
        const Words b = Product::of(w, ranges);
        const Words c = a + (b >> 32);
        vector_suspects |= (c & 0xFFFFFFFFULL) == 0;
        const Values values = __builtin_convertvector(c >> 32, Values) + offsets;
        std::memcpy(out + i, &values, sizeof values);
    }
    uint64_t suspects = 0;
    for (size_t lane = 0; lane < Lanes; ++lane) suspects |= vector_suspects[lane];
    for (size_t i = whole; i < count; ++i) {
        const uint64_t c = product_middle(words[i], range);
        suspects |= static_cast<uint64_t>((c & 0xFFFFFFFFULL) == 0);
        out[i] = static_cast<Out>(offset + static_cast<Out>(c >> 32));
    }
    return suspects == 0;
}

}  // namespace

template <class Out>
bool narrow_bounded_portable(const uint64_t* words, Out* out, size_t count, uint32_t range,
                             Out offset) noexcept {
    return narrow_bounded<2>(words, out, count, range, offset);
}

template <class Out>
[[gnu::target("avx2")]] bool narrow_bounded_avx2(const uint64_t* words, Out* out, size_t count,
                                                 uint32_t range, Out offset) noexcept {
    return narrow_bounded<4>(words, out, count, range, offset);
}

template <class Out>
[[gnu::target(QELRNG_AVX512_FEATURES)]] bool narrow_bounded_avx512(const uint64_t* words, Out* out,
                                                                   size_t count, uint32_t range,
                                                                   Out offset) noexcept {
    return narrow_bounded<8>(words, out, count, range, offset);
}

template <class Out>
void bounded_of_words(const uint64_t* words, Out* out, size_t count, Uint128 range,
                      Out offset) noexcept {
    const auto by_word = [&](size_t first, size_t length) {
        for (size_t i = first; i < first + length; ++i)
            out[i] = static_cast<Out>(offset + static_cast<Out>(bounded_of_word(words[i], range)));
    };
    if (range > UINT32_MAX) {
        by_word(0, count);
        return;
    }
    static const auto path = chosen_path(&narrow_bounded_portable<Out>, &narrow_bounded_avx2<Out>,
                                         &narrow_bounded_avx512<Out>);
    const auto narrow = static_cast<uint32_t>(range);
    for (size_t first = 0; first < count; first += kRunWords) {
        const size_t length = std::min(kRunWords, count - first);
        if (!path(words + first, out + first, length, narrow, offset)) [[unlikely]]
            by_word(first, length);
    }
}

#define QELRNG_BOUNDED_OUT(Out)                                                                    \
    template void bounded_of_words<Out>(const uint64_t*, Out*, size_t, Uint128, Out) noexcept;     \
    template bool narrow_bounded_portable<Out>(const uint64_t*, Out*, size_t, uint32_t,            \
                                               Out) noexcept;                                      \
    template bool narrow_bounded_avx2<Out>(const uint64_t*, Out*, size_t, uint32_t, Out) noexcept; \
    template bool narrow_bounded_avx512<Out>(const uint64_t*, Out*, size_t, uint32_t, Out) noexcept;
QELRNG_BOUNDED_OUT(uint32_t)
QELRNG_BOUNDED_OUT(uint64_t)
#undef QELRNG_BOUNDED_OUT

}  // namespace variates
