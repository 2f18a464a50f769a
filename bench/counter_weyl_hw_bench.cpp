// Raw words and standard uniforms of the Threefry, SUBKEY, RANUNI and RDRAND methods,
// each drawn through its record slot as callers do, beside Random123's Threefry engines
// drawn inline (one block per counter value, buffered and handed out a word at a time).
#include <Random123/threefry.h>
#include <benchmark/benchmark.h>
#include <Random123/conventional/Engine.hpp>

#include <cstdint>
#include <string>

#include "bench/slot_draws.h"
#include "host/stand_in_host.h"
#include "methods/installers.h"

namespace {

enum class RawWord { k32, k64 };

void register_slots(const char* name, RngInstaller install, RawWord raw, uint64_t key = 0) {
    // The installers announce themselves, and RDRAND asks for the processor, through a host.
    static stand_in::Host host;
    host.attach_in_process();
    auto* slots = new InstalledSlots(install);  // lives as long as the registered benchmarks
    slots->record.seed_u64(slots->state, 1);
    if (key != 0) slots->record.key_u64(slots->state, key);

    const std::string prefix = std::string("slot/") + name + "/";
    if (raw == RawWord::k64) {
        benchmark::RegisterBenchmark((prefix + "next_u64").c_str(), [slots](benchmark::State& run) {
            draw_loop(run, [slots] { return slots->record.next_u64(slots->state); });
        });
    } else {
        benchmark::RegisterBenchmark((prefix + "next_u32").c_str(), [slots](benchmark::State& run) {
            draw_loop(run, [slots] { return slots->record.next_u32(slots->state); });
        });
    }
    benchmark::RegisterBenchmark(
        (prefix + "uniform_default").c_str(), [slots](benchmark::State& run) {
            draw_loop(run, [slots] { return slots->record.uniform_default(slots->state); });
        });
}

template <class Generator>
void register_peer(const char* name) {
    benchmark::RegisterBenchmark((std::string("peer/") + name + "/inline").c_str(),
                                 [](benchmark::State& run) {
                                     r123::Engine<Generator> engine(1);
                                     draw_loop(run, [&engine] { return uint64_t{engine()}; });
                                 });
}

const bool kRegistered = [] {
    register_slots("FRY2X64", &install_fry2x64, RawWord::k64);
    register_slots("FRY2X32", &install_fry2x32, RawWord::k32);
    register_slots("FRY4X64", &install_fry4x64, RawWord::k64);
    register_slots("SUBKEY32", &install_subkey32, RawWord::k32, 0x9E3779B9);
    register_slots("SUBKEY64", &install_subkey64, RawWord::k64, 0x9E3779B97F4A7C15);
    register_slots("RANUNI", &install_ranuni, RawWord::k32);
    register_slots("RDRAND", &install_rdrand, RawWord::k64);
    register_peer<r123::Threefry2x64>("random123_threefry2x64");
    register_peer<r123::Threefry2x32>("random123_threefry2x32");
    register_peer<r123::Threefry4x64>("random123_threefry4x64");
    return true;
}();

}  // namespace
