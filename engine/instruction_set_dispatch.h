// Code built once for each vector instruction set and run in the widest one that
// selected_instruction_set() allows, so that QELRNG_ISA can force every path. A path is a
// class whose static run() holds the code, marked always_inline: it is inlined into one
// function built for the baseline, one for AVX2 and one for AVX-512, and the compiler
// vectorises each copy for its own instruction set.
//
//   struct XorRun {
//       [[gnu::always_inline]] static void run(uint64_t* to, const uint64_t* from, size_t n);
//   };
//   run_on_selected_instruction_set<XorRun>(to, from, n);
//
// A path that sizes its vectors to the registers has run templated on their width in
// bytes (16: SSE, 32: AVX2, 64: AVX-512), and run_sized_on_selected_instruction_set calls
// the instance for the set it runs on.
//
// Unlike functions cloned by the compiler and chosen by the loader, the choice is made by
// an ordinary branch on the cap, which tests and benchmarks set.
#pragma once

#include <cstddef>
#include <utility>

#include "engine/processor_features.h"

namespace instruction_set_detail {

template <class Path, class... Args>
auto run_portable(Args&&... args) noexcept {
    return Path::run(std::forward<Args>(args)...);
}

template <class Path, class... Args>
[[gnu::target("avx2")]] auto run_avx2(Args&&... args) noexcept {
    return Path::run(std::forward<Args>(args)...);
}

template <class Path, class... Args>
[[gnu::target(QELRNG_AVX512_FEATURES)]] auto run_avx512(Args&&... args) noexcept {
    return Path::run(std::forward<Args>(args)...);
}

}  // namespace instruction_set_detail

// Path::run(args...) built for `set`, which the processor must run.
template <class Path, class... Args>
auto run_on_instruction_set(InstructionSet set, Args&&... args) noexcept {
    switch (set) {
        case InstructionSet::kAvx512:
            return instruction_set_detail::run_avx512<Path>(std::forward<Args>(args)...);
        case InstructionSet::kAvx2:
            return instruction_set_detail::run_avx2<Path>(std::forward<Args>(args)...);
        case InstructionSet::kPortable:
            break;
    }
    return instruction_set_detail::run_portable<Path>(std::forward<Args>(args)...);
}

// Path::run(args...) built for the widest set the processor runs under the cap.
template <class Path, class... Args>
auto run_on_selected_instruction_set(Args&&... args) noexcept {
    return run_on_instruction_set<Path>(selected_instruction_set(), std::forward<Args>(args)...);
}

namespace instruction_set_detail {

// Path::run<RegisterBytes> as a path of its own.
template <class Path, size_t RegisterBytes>
struct Sized {
    template <class... Args>
    [[gnu::always_inline]] static auto run(Args&&... args) noexcept {
        return Path::template run<RegisterBytes>(std::forward<Args>(args)...);
    }
};

}  // namespace instruction_set_detail

// Path::run<RegisterBytes>(args...) built for the widest set the processor runs under the
// cap, with that set's register width.
template <class Path, class... Args>
auto run_sized_on_selected_instruction_set(Args&&... args) noexcept {
    using instruction_set_detail::Sized;
    switch (const InstructionSet set = selected_instruction_set()) {
        case InstructionSet::kAvx512:
            return run_on_instruction_set<Sized<Path, 64>>(set, std::forward<Args>(args)...);
        case InstructionSet::kAvx2:
            return run_on_instruction_set<Sized<Path, 32>>(set, std::forward<Args>(args)...);
        case InstructionSet::kPortable:
            break;
    }
    return run_on_instruction_set<Sized<Path, 16>>(InstructionSet::kPortable,
                                                   std::forward<Args>(args)...);
}
