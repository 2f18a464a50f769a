// Our methods, drawn as another routine module of the session draws them: every method
// installed by select_method and seeded, then one call through a slot of its record per
// value.
//   slot/<record name>/<slot>
// next_u32, next_u64, uniform_default, uniform53_closed_open, uniform_full and
// uniform_native, wherever the method fills the slot.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <set>
#include <string>

#include "bench/bench_support.h"
#include "engine/rng_object.h"
#include "engine/select_method.h"
#include "host/stand_in_host.h"

namespace {

// A record and a state area, as the generator object holds them.
struct InstalledMethod {
    RngMethod record{};
    alignas(64) uint8_t state[kRngStateAreaBytes]{};
};

// The slot is read from the record at every call, as a caller holding the record does.
template <auto Slot>
void register_slot(InstalledMethod* method, const char* slot_name) {
    if (method->record.*Slot == nullptr) return;
    const std::string name = "slot/" + std::string(method->record.name) + "/" + slot_name;
    benchmark::RegisterBenchmark(name.c_str(), [method](benchmark::State& run) {
        draw_words(run, [method] { return (method->record.*Slot)(method->state); });
    });
}

void register_method(InstalledMethod* method) {
    register_slot<&RngMethod::next_u32>(method, "next_u32");
    register_slot<&RngMethod::next_u64>(method, "next_u64");
    register_slot<&RngMethod::uniform_default>(method, "uniform_default");
    register_slot<&RngMethod::uniform53_closed_open>(method, "uniform53_closed_open");
    register_slot<&RngMethod::uniform_full>(method, "uniform_full");
    register_slot<&RngMethod::uniform_native>(method, "uniform_native");
}

const bool kRegistered = [] {
    static stand_in::Host host;  // the installers announce themselves to the host's log
    host.attach_in_process();
    std::set<std::string> registered;
    for (const MethodName& entry : method_names()) {
        auto* method = new InstalledMethod;  // lives as long as the registered benchmarks
        const std::u16string name(entry.name);
        select_method(name.c_str(), -1, &method->record, kSelectNameIsWide);
        // An alias installs a method already registered; a method the processor cannot
        // run installs the default one.
        if (!registered.insert(method->record.name).second) {
            delete method;
            continue;
        }
        // Seeded, and keyed where the method takes a key (a SUBKEY method without one
        // repeats its seed).
        if (method->record.seed_u64 != nullptr) method->record.seed_u64(method->state, 20260101);
        if (method->record.largest_key != 0) method->record.key_u64(method->state, 0x2545F491);
        register_method(method);
    }
    return true;
}();

}  // namespace
