// What a value costs a C++ program that drives <random> with qelrng::Generator, beside an
// inline std::mt19937_64 (std::mt19937 for Generator32) driving the same distribution,
// built the same way in this one file:
//   cpp_engine/<work>/<method>        qelrng::Generator or Generator32 of that method
//   cpp_engine/<work>/inline_mt19937  the inline standard Twister of the same width
// <work> is uniform_real (doubles in [0, 1)), integers_1000 (int in [0, 1000)), normal
// (std::normal_distribution), canonical32 (Generator32's uniform_real), and shuffle
// (std::shuffle of 10^4 ints, per item).
#include <benchmark/benchmark.h>
#include <qelrng/qelrng.hpp>

#include <algorithm>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_support.h"

namespace {

constexpr const char* kMethods[] = {"MT64", "FRY4X64", "PCG64I", "XOR64", "MTHYBRID"};
constexpr size_t kShuffled = 10000;

template <class Engine>
void uniform_real(benchmark::State& run, Engine& engine) {
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    draw_words(run, [&] { return unit(engine); });
}

template <class Engine>
void integers_1000(benchmark::State& run, Engine& engine) {
    std::uniform_int_distribution<int> below(0, 999);
    draw_words(run, [&] { return below(engine); });
}

template <class Engine>
void normal(benchmark::State& run, Engine& engine) {
    std::normal_distribution<double> z(0.0, 1.0);
    draw_words(run, [&] { return z(engine); });
}

template <class Engine>
void shuffle(benchmark::State& run, Engine& engine) {
    std::vector<int> items(kShuffled);
    std::iota(items.begin(), items.end(), 0);
    for (auto _ : run) {
        std::shuffle(items.begin(), items.end(), engine);
        benchmark::DoNotOptimize(items.data());
    }
    run.SetItemsProcessed(run.iterations() * static_cast<int64_t>(kShuffled));
}

// Each work over each engine; the engine lives as long as the benchmarks.
template <class Engine, class Work>
void register_work(const std::string& name, Engine engine, Work work) {
    auto kept = std::make_shared<Engine>(std::move(engine));
    benchmark::RegisterBenchmark(name.c_str(),
                                 [kept, work](benchmark::State& run) { work(run, *kept); });
}

template <class Engine>
void register_all(const std::string& engine_name, const Engine& engine) {
    register_work("cpp_engine/uniform_real/" + engine_name, engine,
                  [](benchmark::State& run, Engine& e) { uniform_real(run, e); });
    register_work("cpp_engine/integers_1000/" + engine_name, engine,
                  [](benchmark::State& run, Engine& e) { integers_1000(run, e); });
    register_work("cpp_engine/normal/" + engine_name, engine,
                  [](benchmark::State& run, Engine& e) { normal(run, e); });
    register_work("cpp_engine/shuffle/" + engine_name, engine,
                  [](benchmark::State& run, Engine& e) { shuffle(run, e); });
}

const bool kRegistered = [] {
    register_all("inline_mt19937", std::mt19937_64(1));
    for (const char* method : kMethods) register_all(method, qelrng::Generator(method, 1));
    register_work("cpp_engine/canonical32/inline_mt19937", std::mt19937(1),
                  [](benchmark::State& run, std::mt19937& e) { uniform_real(run, e); });
    for (const char* method : kMethods) {
        register_work("cpp_engine/canonical32/" + std::string(method),
                      qelrng::Generator32(method, 1),
                      [](benchmark::State& run, qelrng::Generator32& e) { uniform_real(run, e); });
    }
    return true;
}();

}  // namespace
