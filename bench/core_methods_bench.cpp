// XOR64 and the 32-bit Twister drawn through their record slots, beside std::mt19937 and
// the Twister's own step drawn inline, all in the same run.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>

#include "bench/slot_draws.h"
#include "methods/installers.h"
#include "methods/mt/mt32.h"

namespace {

InstalledSlots& mt32() {
    static InstalledSlots slots = [] {
        InstalledSlots s(&install_mt2002);
        s.record.seed_u32(s.state, 5489);
        return s;
    }();
    return slots;
}

InstalledSlots& xor64() {
    static InstalledSlots slots = [] {
        InstalledSlots s(&install_xor64);
        s.record.seed_u64(s.state, 1);
        return s;
    }();
    return slots;
}

void mt32_next_u32(benchmark::State& run) {
    InstalledSlots& s = mt32();
    draw_loop(run, [&s] { return s.record.next_u32(s.state); });
}
BENCHMARK(mt32_next_u32)->Name("slot/MT32/next_u32");

void mt32_uniform_default(benchmark::State& run) {
    InstalledSlots& s = mt32();
    draw_loop(run, [&s] { return s.record.uniform_default(s.state); });
}
BENCHMARK(mt32_uniform_default)->Name("slot/MT32/uniform_default");

void mt32_uniform_native(benchmark::State& run) {
    InstalledSlots& s = mt32();
    draw_loop(run, [&s] { return s.record.uniform_native(s.state); });
}
BENCHMARK(mt32_uniform_native)->Name("slot/MT32/uniform_native");

void mt32_inline(benchmark::State& run) {
    Mt32::State& state = *reinterpret_cast<Mt32::State*>(mt32().state);
    draw_loop(run, [&state] { return Mt32::next32(state); });
}
BENCHMARK(mt32_inline)->Name("inline/MT32/next32");

void std_mt19937_inline(benchmark::State& run) {
    std::mt19937 engine(5489);
    draw_loop(run, [&engine] { return static_cast<uint32_t>(engine()); });
}
BENCHMARK(std_mt19937_inline)->Name("peer/std_mt19937/inline");

void xor64_next_u64(benchmark::State& run) {
    InstalledSlots& s = xor64();
    draw_loop(run, [&s] { return s.record.next_u64(s.state); });
}
BENCHMARK(xor64_next_u64)->Name("slot/XOR64/next_u64");

void xor64_uniform_default(benchmark::State& run) {
    InstalledSlots& s = xor64();
    draw_loop(run, [&s] { return s.record.uniform_default(s.state); });
}
BENCHMARK(xor64_uniform_default)->Name("slot/XOR64/uniform_default");

}  // namespace
