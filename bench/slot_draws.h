// What every benchmark of this folder shares: a loop that draws a few thousand words per
// iteration and counts them as items, and a method installed on a record with a state
// area of the generator object's size, drawn through its slots as callers do.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>

#include "engine/rng_method.h"
#include "engine/rng_object.h"

inline constexpr int kDrawsPerIteration = 4096;

template <class Draw>
void draw_loop(benchmark::State& run, Draw draw) {
    decltype(draw()) sink{};
    for (auto _ : run) {
        for (int i = 0; i < kDrawsPerIteration; ++i) sink += draw();
        benchmark::DoNotOptimize(sink);
    }
    run.SetItemsProcessed(run.iterations() * kDrawsPerIteration);
}

struct InstalledSlots {
    explicit InstalledSlots(RngInstaller install) { install(&record); }
    RngMethod record{};
    alignas(16) uint8_t state[kRngStateAreaBytes]{};
};
