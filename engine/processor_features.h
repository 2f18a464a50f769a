// What the processor offers beyond the baseline instruction set, asked once, for the code
// paths built for more than one instruction set and chosen when first used.
#pragma once

// Whether this processor runs AVX2 instructions.
inline bool processor_has_avx2() noexcept {
    static const bool kAvx2 = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return kAvx2;
}
