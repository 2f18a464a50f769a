// Raw words and standard uniforms of the shift-register, permuted-congruential, hash and
// 64-bit Twister methods, each drawn through its record slot as callers do, beside the
// same generators' reference engines drawn inline.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <pcg_random.hpp>
#include <random>
#include <string>

#include "engine/rng_object.h"
#include "host/stand_in_host.h"
#include "methods/installers.h"

namespace {

constexpr int kDrawsPerIteration = 4096;

struct InstalledSlots {
    RngMethod record{};
    alignas(16) uint8_t state[kRngStateAreaBytes]{};
};

template <class Draw>
void draw_loop(benchmark::State& run, Draw draw) {
    decltype(draw()) sink{};
    for (auto _ : run) {
        for (int i = 0; i < kDrawsPerIteration; ++i) sink += draw();
        benchmark::DoNotOptimize(sink);
    }
    run.SetItemsProcessed(run.iterations() * kDrawsPerIteration);
}

void register_slots(const char* name, RngInstaller install) {
    static stand_in::Host host;  // the installers announce themselves to a host's log
    host.attach_in_process();
    auto* slots = new InstalledSlots;  // lives as long as the registered benchmarks
    install(&slots->record);
    slots->record.seed_u64(slots->state, 1);

    const std::string prefix = std::string("slot/") + name + "/";
    benchmark::RegisterBenchmark((prefix + "next_u64").c_str(), [slots](benchmark::State& run) {
        draw_loop(run, [slots] { return slots->record.next_u64(slots->state); });
    });
    benchmark::RegisterBenchmark(
        (prefix + "uniform_default").c_str(), [slots](benchmark::State& run) {
            draw_loop(run, [slots] { return slots->record.uniform_default(slots->state); });
        });
}

template <class Engine>
void register_peer(const char* name, Engine engine) {
    benchmark::RegisterBenchmark((std::string("peer/") + name + "/inline").c_str(),
                                 [engine](benchmark::State& run) mutable {
                                     draw_loop(run, [&engine] { return uint64_t{engine()}; });
                                 });
}

const bool kRegistered = [] {
    register_slots("XOR128", &install_xor128);
    register_slots("XOR1024", &install_xor1024);
    register_slots("XOR4096", &install_xor4096);
    register_slots("XORGENS", &install_xorgens);
    register_slots("MH3", &install_mh3);
    register_slots("PCG64I", &install_pcg64i);
    register_slots("PCG32I", &install_pcg32i);
    register_slots("MT64", &install_mt64);
    register_peer("std_mt19937_64", std::mt19937_64(1));
    register_peer("pcg_rxs_m_xs_64", pcg64_once_insecure(1));
    register_peer("pcg_rxs_m_xs_32", pcg32_once_insecure(1));
    return true;
}();

}  // namespace
