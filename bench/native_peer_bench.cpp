// The peers of the bulk fills built for this machine's own instruction set (-O3
// -march=native, set in bench/CMakeLists.txt), not the portable baseline of the rest of the
// suite: the fastest the published algorithms run here, as a C++ caller would build them.
//   peer/random123_threefry4x64_native/inline   one word per call
//   peer/random123_<name>_native/fill           a buffer of words, one block after another
//                                               (threefry4x64, threefry2x64, threefry2x32)
//   peer/pcg_rxs_m_xs_64_native/fill            a buffer of pcg-cpp's pcg64_once_insecure
//                                               words, the engine inline
#include <benchmark/benchmark.h>

#include <Random123/threefry.h>

#include <cstdint>
#include <pcg_random.hpp>

#include "bench/bench_support.h"
#include "bench/peer_engines.h"

namespace {

constexpr uint64_t kSeed = 20260101;

alignas(64) uint64_t g_buffer[kWordsPerIteration];

void draw_inline(benchmark::State& run) {
    peers::BufferedCounterEngine<r123::Threefry4x64> engine(kSeed);
    draw_words(run, [&engine] { return engine(); });
}

// The blocks of consecutive counters written in turn, word by word: the compiler
// vectorises the loop over blocks (it does not when a block is copied with memcpy). The
// buffer holds kWordsPerIteration 64-bit words, twice as many 32-bit ones.
template <class Cbrng>
void fill_blocks(benchmark::State& run) {
    using Word = typename Cbrng::ctr_type::value_type;
    constexpr size_t kBlockWords = Cbrng::ctr_type::static_size;
    constexpr size_t kBufferBytes = sizeof g_buffer;
    constexpr size_t kWords = kBufferBytes / sizeof(Word);
    auto* out = reinterpret_cast<Word*>(g_buffer);
    Cbrng threefry;
    typename Cbrng::key_type key = {{static_cast<Word>(kSeed)}};
    typename Cbrng::ctr_type counter = {{}};
    for (auto _ : run) {
        const Word first = counter[0];
        for (size_t b = 0; b < kWords / kBlockWords; ++b) {
            typename Cbrng::ctr_type block_counter = counter;
            block_counter[0] = static_cast<Word>(first + b);
            const typename Cbrng::ctr_type block = threefry(block_counter, key);
            for (size_t i = 0; i < kBlockWords; ++i) out[b * kBlockWords + i] = block[i];
        }
        counter[0] = static_cast<Word>(first + kWords / kBlockWords);
        benchmark::DoNotOptimize(g_buffer);
    }
    run.SetItemsProcessed(run.iterations() * kWords);
}

void fill_pcg64(benchmark::State& run) {
    pcg64_once_insecure engine(kSeed);
    for (auto _ : run) {
        for (uint64_t& word : g_buffer) word = engine();
        benchmark::DoNotOptimize(g_buffer);
    }
    run.SetItemsProcessed(run.iterations() * kWordsPerIteration);
}

const bool kRegistered = [] {
    benchmark::RegisterBenchmark("peer/random123_threefry4x64_native/inline", draw_inline);
    benchmark::RegisterBenchmark("peer/random123_threefry4x64_native/fill",
                                 fill_blocks<r123::Threefry4x64>);
    benchmark::RegisterBenchmark("peer/random123_threefry2x64_native/fill",
                                 fill_blocks<r123::Threefry2x64>);
    benchmark::RegisterBenchmark("peer/random123_threefry2x32_native/fill",
                                 fill_blocks<r123::Threefry2x32>);
    benchmark::RegisterBenchmark("peer/pcg_rxs_m_xs_64_native/fill", fill_pcg64);
    return true;
}();

}  // namespace
