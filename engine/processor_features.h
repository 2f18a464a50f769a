// What the processor offers beyond the baseline instruction set, asked once, for the code
// paths built for more than one instruction set and chosen when first used.
#pragma once

#include <cpuid.h>

#include <cstdlib>
#include <string_view>

// The AVX-512 subsets a path built for AVX-512 may use (those of x86-64-v4), as the
// argument of a function's target attribute.
#define QELRNG_AVX512_FEATURES "avx512f,avx512vl,avx512dq,avx512bw,avx512cd"

// The widest vector instruction set the paths built for more than one may use: the widest
// this processor runs, capped by the environment variable QELRNG_ISA ("portable", "avx2" or
// "avx512"), read once, so that tests and benchmarks can force every narrower path on a
// wider machine. An unset or unrecognised QELRNG_ISA leaves no cap; a cap above what the
// processor runs changes nothing.
enum class InstructionSet : int { kPortable = 0, kAvx2 = 1, kAvx512 = 2 };

// The cap that a value of QELRNG_ISA sets, or kAvx512 (no cap) for a null or unknown value.
inline InstructionSet instruction_set_cap(const char* text) noexcept {
    if (text == nullptr) return InstructionSet::kAvx512;
    const std::string_view name(text);
    if (name == "portable") return InstructionSet::kPortable;
    if (name == "avx2") return InstructionSet::kAvx2;
    return InstructionSet::kAvx512;
}

// The widest set the processor itself runs, ignoring any cap.
inline InstructionSet processor_instruction_set() noexcept {
    static const InstructionSet kWidest = [] {
        __builtin_cpu_init();
        if (__builtin_cpu_supports("avx512f") != 0 && __builtin_cpu_supports("avx512vl") != 0 &&
            __builtin_cpu_supports("avx512dq") != 0 && __builtin_cpu_supports("avx512bw") != 0 &&
            __builtin_cpu_supports("avx512cd") != 0)
            return InstructionSet::kAvx512;
        return __builtin_cpu_supports("avx2") != 0 ? InstructionSet::kAvx2
                                                   : InstructionSet::kPortable;
    }();
    return kWidest;
}

// The widest set the paths may use: the processor's, under the cap of QELRNG_ISA.
inline InstructionSet selected_instruction_set() noexcept {
    static const InstructionSet kSelected = [] {
        const InstructionSet cap = instruction_set_cap(std::getenv("QELRNG_ISA"));
        const InstructionSet widest = processor_instruction_set();
        return static_cast<int>(cap) < static_cast<int>(widest) ? cap : widest;
    }();
    return kSelected;
}

// Whether the paths may use AVX2 instructions.
inline bool processor_has_avx2() noexcept {
    return selected_instruction_set() != InstructionSet::kPortable;
}

// Whether the paths may use every instruction of QELRNG_AVX512_FEATURES.
inline bool processor_has_avx512() noexcept {
    return selected_instruction_set() == InstructionSet::kAvx512;
}

// Whether this processor multiplies carry-less (PCLMULQDQ).
inline bool processor_has_pclmul() noexcept {
    static const bool kPclmul = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("pclmul") != 0;
    }();
    return kPclmul;
}

// Whether this processor has VPCLMULQDQ, carry-less products on whole vectors.
inline bool processor_has_vpclmulqdq() noexcept {
    static const bool kVpclmul = [] {
        unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
        if (__get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx) == 0) return false;
        constexpr unsigned kVpclmulqdq = 1U << 10;  // leaf 7, ecx
        return (ecx & kVpclmulqdq) != 0;
    }();
    return kVpclmul;
}

// Whether the paths may multiply carry-less two at a time (VPCLMULQDQ on 256-bit vectors,
// with AVX2).
inline bool processor_has_vpclmul256() noexcept {
    return processor_has_vpclmulqdq() && processor_has_avx2();
}

// Whether the paths may multiply carry-less four at a time (VPCLMULQDQ on 512-bit
// vectors, with the AVX-512 subsets of QELRNG_AVX512_FEATURES).
inline bool processor_has_vpclmul512() noexcept {
    return processor_has_vpclmulqdq() && processor_has_avx512();
}
