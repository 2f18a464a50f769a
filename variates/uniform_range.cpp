// The uniform fills' paths: one loop, built for the baseline, AVX2 and AVX-512, the same
// operations in the same order on each (the folder is built without contraction, so no
// path fuses the product and the sum).
#include "variates/uniform_range.h"

#include "engine/processor_features.h"
#include "variates/vector_paths.h"

namespace variates {
namespace {

// Forced inlining puts this body inside each of the three callers below, where it is compiled for
// that caller's instruction set, so the arithmetic is written once.
template <class Real, class Word>
[[gnu::always_inline]] inline void uniform_loop(const Word* words, Real* out, size_t count,
                                                const UniformInterval<Real>& in) noexcept {
    // The interval's fields have the same type as out's elements, so a store through out could,
    // for all the compiler knows, change them. The local copy rules that out, and the bounds can
    // stay in registers for the whole loop.
    const UniformInterval<Real> interval = in;
    // Value i reads word i alone, so out may be the words themselves.
    QELRNG_INDEPENDENT_ITERATIONS
    for (size_t i = 0; i < count; ++i) out[i] = uniform_in(words[i], interval);
}

}  // namespace

template <class Real, class Word>
void uniforms_in_portable(const Word* words, Real* out, size_t count,
                          const UniformInterval<Real>& in) noexcept {
    uniform_loop(words, out, count, in);
}

// Runs only on a processor with AVX2; a direct caller must check that first.
template <class Real, class Word>
[[gnu::target("avx2")]] void uniforms_in_avx2(const Word* words, Real* out, size_t count,
                                              const UniformInterval<Real>& in) noexcept {
    uniform_loop(words, out, count, in);
}

template <class Real, class Word>
[[gnu::target(QELRNG_AVX512_FEATURES)]] void uniforms_in_avx512(
    const Word* words, Real* out, size_t count, const UniformInterval<Real>& in) noexcept {
    uniform_loop(words, out, count, in);
}

namespace {

template <class Real, class Word>
void uniforms_of_words(const Word* words, Real* out, size_t count,
                       const UniformInterval<Real>& in) noexcept {
    // Chosen once for each pair of types, at the first call, and kept for the life of the process;
    // later calls only follow the pointer.
    static const auto path =
        chosen_path(&uniforms_in_portable<Real, Word>, &uniforms_in_avx2<Real, Word>,
                    &uniforms_in_avx512<Real, Word>);
    path(words, out, count, in);
}

}  // namespace

// For [1, 2) a word of all ones gives u = 1 - 2^-53; the sum 2 - 2^-53 is a tie that rounds to 2,
// so the value stored is 2 - 2^-52.
void uniforms_in(const uint64_t* words, double* out, size_t count,
                 const UniformInterval<double>& in) noexcept {
    uniforms_of_words(words, out, count, in);
}

void uniforms_in(const uint32_t* words, float* out, size_t count,
                 const UniformInterval<float>& in) noexcept {
    uniforms_of_words(words, out, count, in);
}

// The header only declares the path templates, so other translation units can link just the pairs
// instantiated here; a new pair needs its own line.
#define QELRNG_UNIFORM_PATHS(Real, Word)                                                   \
    template void uniforms_in_portable<Real, Word>(const Word*, Real*, size_t,             \
                                                   const UniformInterval<Real>&) noexcept; \
    template void uniforms_in_avx2<Real, Word>(const Word*, Real*, size_t,                 \
                                               const UniformInterval<Real>&) noexcept;     \
    template void uniforms_in_avx512<Real, Word>(const Word*, Real*, size_t,               \
                                                 const UniformInterval<Real>&) noexcept;
QELRNG_UNIFORM_PATHS(double, uint64_t)
QELRNG_UNIFORM_PATHS(float, uint32_t)
#undef QELRNG_UNIFORM_PATHS

}  // namespace variates
