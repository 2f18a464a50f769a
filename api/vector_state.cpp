#include "api/vector_state.h"

#include <immintrin.h>

#include "engine/processor_features.h"

namespace {

[[gnu::target("avx")]] void zero_upper_halves() noexcept {
    _mm256_zeroupper();
}

}  // namespace

void clear_upper_vector_halves() noexcept {
    if (processor_has_avx2()) zero_upper_halves();
}
