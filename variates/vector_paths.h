// The choice among a conversion's paths built for the baseline, AVX2 and AVX-512: the
// widest the processor runs under the cap of QELRNG_ISA (engine/processor_features.h).
#pragma once

#include "engine/processor_features.h"

namespace variates {

template <class Fn>
Fn chosen_path(Fn portable, Fn avx2, Fn avx512) noexcept {
    if (processor_has_avx512()) return avx512;
    if (processor_has_avx2()) return avx2;
    return portable;
}

}  // namespace variates
