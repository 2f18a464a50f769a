// Streams for parallel work: the fill on several threads against memset on the same threads
// and the same buffer, and the cost of advancing each method against pcg-cpp's advance.
//   parallel/<record name>/<threads>   rng_fill_parallel of the method's own words
//   parallel/memset/<threads>          the buffer in as many pieces, one memset a thread
//   advance/<record name>/<distance>   one rng_advance by 2^20, 2^64 - 1 or 2^128 - 1 words
//   peer/pcg_rxs_m_xs_64_advance/<distance>   pcg-cpp's advance, by 2^20 or 2^64 - 1
// The parallel figures are bytes a second over the wall clock, on a buffer of
// QELRNG_PARALLEL_BYTES bytes (1 GiB unless the environment says otherwise), allocated and
// written once before the first of them; the thread counts are 1, 2, 4, 8 and every
// processor the run may use. The advance figures are a time per call.
#include <benchmark/benchmark.h>

#include <sched.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <pcg_random.hpp>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/method_table.h"
#include "engine/rng_advance.h"
#include "engine/rng_fill.h"
#include "engine/rng_fill_parallel.h"
#include "engine/rng_object.h"
#include "engine/select_method.h"
#include "host/stand_in_host.h"

namespace {

constexpr uint64_t kDefaultBytes = uint64_t{1} << 30;

uint64_t buffer_bytes() {
    const char* text = std::getenv("QELRNG_PARALLEL_BYTES");
    const uint64_t bytes = text != nullptr ? std::strtoull(text, nullptr, 10) : 0;
    return bytes >= 4096 ? bytes - bytes % 64 : kDefaultBytes;
}

// The one buffer, every page of it already written, made when first wanted.
struct Buffer {
    std::unique_ptr<uint64_t[]> words;
    uint64_t bytes;
};

Buffer& buffer() {
    static Buffer kept = [] {
        const uint64_t bytes = buffer_bytes();
        Buffer made{std::make_unique<uint64_t[]>(bytes / sizeof(uint64_t)), bytes};
        std::memset(made.words.get(), 1, bytes);
        return made;
    }();
    return kept;
}

uint32_t processors_available() {
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) != 0) return std::thread::hardware_concurrency();
    return static_cast<uint32_t>(CPU_COUNT(&set));
}

void fill_in_parallel(benchmark::State& run, RngObject* object, uint32_t slot, uint32_t threads) {
    Buffer& out = buffer();
    const uint64_t count = out.bytes / (slot == kRngSlotNextU32 ? 4 : 8);
    for (auto _ : run) {
        rng_fill_parallel(object, slot, out.words.get(), count, threads);
        benchmark::ClobberMemory();
    }
    run.SetBytesProcessed(static_cast<int64_t>(run.iterations() * out.bytes));
}

// The pieces rng_fill_parallel would make, each written by memset on a thread of its own
// started for the call, as rng_fill_parallel starts its threads.
void set_in_parallel(benchmark::State& run, uint32_t threads) {
    Buffer& out = buffer();
    auto* bytes = reinterpret_cast<unsigned char*>(out.words.get());
    int value = 0;
    for (auto _ : run) {
        ++value;
        std::vector<std::thread> workers;
        const uint64_t piece = out.bytes / threads;
        for (uint32_t k = 1; k < threads; ++k) {
            const uint64_t length = k + 1 < threads ? piece : out.bytes - k * piece;
            workers.emplace_back([=] { std::memset(bytes + k * piece, value, length); });
        }
        std::memset(bytes, value, piece);
        for (std::thread& worker : workers) worker.join();
        benchmark::DoNotOptimize(bytes);
        benchmark::ClobberMemory();
    }
    run.SetBytesProcessed(static_cast<int64_t>(run.iterations() * out.bytes));
}

// The distances advanced by, named as the benchmarks name them.
struct Distance {
    const char* name;
    uint64_t low;
    uint64_t high;
};
constexpr Distance kDistances[] = {
    {"2^20", uint64_t{1} << 20, 0},
    {"2^64-1", ~uint64_t{0}, 0},
    {"2^128-1", ~uint64_t{0}, ~uint64_t{0}},
};

void advance_by(benchmark::State& run, RngObject* object, Distance distance) {
    for (auto _ : run) {
        rng_advance(object, distance.low, distance.high);
        benchmark::ClobberMemory();
    }
}

// pcg-cpp's 64-bit engine advances by up to 2^64 - 1.
void pcg_advance_by(benchmark::State& run, Distance distance) {
    pcg64_once_insecure engine(20260101);
    for (auto _ : run) {
        engine.advance(distance.low);
        benchmark::DoNotOptimize(engine);
    }
}

constexpr const char16_t* kParallelMethods[] = {u"SUBKEY64", u"FRY4X64", u"MT64", u"MT32"};

// An object of the method of that selection name, seeded.
RngObject* seeded(std::u16string_view method) {
    RngObject* object = rng_create(20260101, 0);
    const std::u16string name(method);
    object->requested_name = name.c_str();
    object->flags |= kRngNameIsWide;
    rng_init(object);
    object->requested_name = nullptr;  // the name's text is not kept
    return object;
}

const bool kRegistered = [] {
    static stand_in::Host host;  // the objects are allocated from it
    host.attach_in_process();
    std::vector<uint32_t> thread_counts = {1, 2, 4, 8};
    const uint32_t all = processors_available();
    if (std::find(thread_counts.begin(), thread_counts.end(), all) == thread_counts.end()) {
        thread_counts.push_back(all);
    }
    for (const uint32_t threads : thread_counts) {
        const std::string suffix = "/" + std::to_string(threads);
        benchmark::RegisterBenchmark(("parallel/memset" + suffix).c_str(), set_in_parallel, threads)
            ->UseRealTime();
        for (const char16_t* method : kParallelMethods) {
            RngObject* object = seeded(method);
            const uint32_t slot =
                object->method->word_width == 64 ? kRngSlotNextU64 : kRngSlotNextU32;
            benchmark::RegisterBenchmark(
                ("parallel/" + std::string(object->record.name) + suffix).c_str(), fill_in_parallel,
                object, slot, threads)
                ->UseRealTime();
        }
    }
    std::set<std::string> registered;
    for (const MethodRow& row : method_table()) {
        RngObject* object = seeded(row.used_names().front());
        // A method the processor cannot run installs the default one, already registered;
        // some methods cannot advance.
        if (!registered.insert(object->record.name).second) continue;
        if (rng_advance(object, 0, 0) != 0) continue;
        for (const Distance& distance : kDistances) {
            // A distance beyond a short period is refused, not measured.
            if (rng_advance(object, distance.low, distance.high) != 0) continue;
            const std::string name =
                "advance/" + std::string(object->record.name) + "/" + distance.name;
            benchmark::RegisterBenchmark(name.c_str(), advance_by, object, distance);
        }
    }
    for (const Distance& distance : kDistances) {
        if (distance.high != 0) continue;
        benchmark::RegisterBenchmark(
            ("peer/pcg_rxs_m_xs_64_advance/" + std::string(distance.name)).c_str(), pcg_advance_by,
            distance);
    }
    return true;
}();

}  // namespace
