// The choice among a conversion's paths built for the baseline, AVX2 and AVX-512: the
// widest the processor runs under the cap of QELRNG_ISA (engine/processor_features.h).
#pragma once

#include "engine/processor_features.h"

// Before a loop whose iterations do not depend on one another although its output may be
// its input (a conversion in place, value i from word i alone), so that GCC vectorises it.
// Clang's counterpart fails the build where its vectoriser declines (under the
// sanitizers), so Clang gets none: the same values, a loop it may leave scalar.
#if defined(__clang__)
#define QELRNG_INDEPENDENT_ITERATIONS
#else
#define QELRNG_INDEPENDENT_ITERATIONS _Pragma("GCC ivdep")
#endif

namespace variates {

template <class Fn>
Fn chosen_path(Fn portable, Fn avx2, Fn avx512) noexcept {
    if (processor_has_avx512()) return avx512;
    if (processor_has_avx2()) return avx2;
    return portable;
}

}  // namespace variates
