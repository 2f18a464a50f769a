// The variates: fills of 10^7 values into a warm buffer through the front door, beside the
// peers a program would otherwise use, all in one run, one core unless the name says all:
//   variates/<variate>/<method>                  ours, one thread
//   variates/<variate>/<method>/all_cores        ours, a thread for every processor
//   variates/<variate>/peer/<peer>               the peers over an inline std::mt19937_64
//   variates/words/<method>                      the raw next_u64 words the fills read, the
//                                                floor a variate fill is measured against
// The variates: normal (standard), exponential (standard), integers in [0, 1000) (64-bit),
// shuffle and permutation of 10^7 64-bit items. Each figure is a time per value.
#include <benchmark/benchmark.h>
#include <qelrng/qelrng.h>

#include <algorithm>
#include <boost/random/exponential_distribution.hpp>
#include <boost/random/normal_distribution.hpp>
#include <cstdint>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr size_t kValues = 10'000'000;
constexpr const char* kMethods[] = {"FRY4X64", "XOR64", "PCG64I", "MT64", "MTHYBRID"};

// A generator of the method, open for the whole run.
qelrng_generator* generator(const char* method) {
    qelrng_generator* g = nullptr;
    if (qelrng_open(&g, method, 20261231, 0, 0) != QELRNG_OK) return nullptr;
    return g;
}

template <class Value>
std::vector<Value>& warm_buffer() {
    static std::vector<Value> buffer(kValues, Value{1});
    return buffer;
}

// Runs fill(buffer) per iteration; a refused fill stops the benchmark with its status.
template <class Value, class Fill>
void fill_values(benchmark::State& run, const Fill& fill) {
    std::vector<Value>& buffer = warm_buffer<Value>();
    for (auto _ : run) {
        const qelrng_status status = fill(buffer.data());
        if (status != QELRNG_OK) {
            run.SkipWithError(qelrng_status_text(status));
            return;
        }
        benchmark::ClobberMemory();
    }
    run.SetItemsProcessed(run.iterations() * static_cast<int64_t>(kValues));
}

void register_ours(const char* method, unsigned threads, const std::string& suffix) {
    qelrng_generator* g = generator(method);
    if (g == nullptr) return;
    const std::string tail = std::string(method) + suffix;
    benchmark::RegisterBenchmark(("variates/normal/" + tail).c_str(), [g, threads](auto& run) {
        fill_values<double>(
            run, [&](double* out) { return qelrng_normal(g, 0.0, 1.0, out, kValues, threads); });
    })->UseRealTime();
    benchmark::RegisterBenchmark(("variates/exponential/" + tail).c_str(), [g, threads](auto& run) {
        fill_values<double>(
            run, [&](double* out) { return qelrng_exponential(g, 1.0, out, kValues, threads); });
    })->UseRealTime();
    benchmark::RegisterBenchmark(("variates/integers/" + tail).c_str(), [g, threads](auto& run) {
        fill_values<int64_t>(run, [&](int64_t* out) {
            return qelrng_integers_i64(g, 0, 999, out, kValues, threads);
        });
    })->UseRealTime();
    benchmark::RegisterBenchmark(("variates/words/" + tail).c_str(), [g, threads](auto& run) {
        fill_values<uint64_t>(run, [&](uint64_t* out) {
            return qelrng_fill_parallel(g, QELRNG_SLOT_NEXT_U64, out, kValues * sizeof(uint64_t),
                                        kValues, threads);
        });
    })->UseRealTime();
    benchmark::RegisterBenchmark(("variates/uniform/" + tail).c_str(), [g, threads](auto& run) {
        fill_values<double>(run, [&](double* out) {
            return qelrng_uniform_range(g, 0.0, 1.0, out, kValues, threads);
        });
    })->UseRealTime();
    if (threads != 1) return;  // the shuffles run on one thread
    benchmark::RegisterBenchmark(("variates/shuffle/" + tail).c_str(), [g](auto& run) {
        std::vector<uint64_t>& items = warm_buffer<uint64_t>();
        std::iota(items.begin(), items.end(), uint64_t{0});
        fill_values<uint64_t>(
            run, [&](uint64_t* out) { return qelrng_shuffle(g, out, kValues, sizeof(uint64_t)); });
    })->UseRealTime();
    benchmark::RegisterBenchmark(("variates/permutation/" + tail).c_str(), [g](auto& run) {
        fill_values<uint64_t>(run,
                              [&](uint64_t* out) { return qelrng_permutation(g, out, kValues); });
    })->UseRealTime();
}

// A peer: a distribution over an inline std::mt19937_64, value by value into the buffer.
template <class Value, class Distribution>
void peer_values(benchmark::State& run, Distribution distribution) {
    std::mt19937_64 engine(20261231);
    std::vector<Value>& buffer = warm_buffer<Value>();
    for (auto _ : run) {
        for (Value& value : buffer) value = distribution(engine);
        benchmark::ClobberMemory();
    }
    run.SetItemsProcessed(run.iterations() * static_cast<int64_t>(kValues));
}

void register_peers() {
    benchmark::RegisterBenchmark("variates/normal/peer/boost_ziggurat", [](auto& run) {
        peer_values<double>(run, boost::random::normal_distribution<double>(0.0, 1.0));
    })->UseRealTime();
    benchmark::RegisterBenchmark("variates/normal/peer/std_normal_distribution", [](auto& run) {
        peer_values<double>(run, std::normal_distribution<double>(0.0, 1.0));
    })->UseRealTime();
    benchmark::RegisterBenchmark("variates/exponential/peer/boost_ziggurat", [](auto& run) {
        peer_values<double>(run, boost::random::exponential_distribution<double>(1.0));
    })->UseRealTime();
    benchmark::RegisterBenchmark(
        "variates/exponential/peer/std_exponential_distribution",
        [](auto& run) { peer_values<double>(run, std::exponential_distribution<double>(1.0)); })
        ->UseRealTime();
    benchmark::RegisterBenchmark("variates/integers/peer/std_uniform_int_distribution",
                                 [](auto& run) {
                                     peer_values<int64_t>(
                                         run, std::uniform_int_distribution<int64_t>(0, 999));
                                 })
        ->UseRealTime();
    benchmark::RegisterBenchmark("variates/shuffle/peer/std_shuffle", [](auto& run) {
        std::mt19937_64 engine(20261231);
        std::vector<uint64_t>& items = warm_buffer<uint64_t>();
        std::iota(items.begin(), items.end(), uint64_t{0});
        for (auto _ : run) {
            std::shuffle(items.begin(), items.end(), engine);
            benchmark::ClobberMemory();
        }
        run.SetItemsProcessed(run.iterations() * static_cast<int64_t>(kValues));
    })->UseRealTime();
}

[[maybe_unused]] const bool kRegistered = [] {
    for (const char* method : kMethods) register_ours(method, 1, "");
    for (const char* method : {"FRY4X64", "XOR64", "PCG64I"})
        register_ours(method, 0, "/all_cores");
    register_peers();
    return true;
}();

}  // namespace
