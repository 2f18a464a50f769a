// What every benchmark of the suite shares: the number of words drawn per iteration and
// the loop that draws them. Each figure is then a time per word (items per second).
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <type_traits>

inline constexpr int kWordsPerIteration = 4096;

// Makes the value opaque to the compiler, so that it must be computed and cannot be
// folded with the values before it (a Weyl sequence's sum has a closed form). Unlike
// benchmark::DoNotOptimize it clobbers no memory, so an inline engine keeps its state in
// registers across draws.
template <class Value>
[[gnu::always_inline]] inline void keep(Value& value) noexcept {
    if constexpr (std::is_floating_point_v<Value>) {
        asm volatile("" : "+x"(value));
    } else {
        asm volatile("" : "+r"(value));
    }
}

// Calls draw() kWordsPerIteration times per iteration and reports one item per call.
// Kept out of line, so that bench/compare --instructions can count inside it alone.
template <class Draw>
[[gnu::noinline]] void draw_words(benchmark::State& run, Draw draw) {
    for (auto _ : run) {
        for (int i = 0; i < kWordsPerIteration; ++i) {
            auto value = draw();
            keep(value);
        }
    }
    run.SetItemsProcessed(run.iterations() * kWordsPerIteration);
}
