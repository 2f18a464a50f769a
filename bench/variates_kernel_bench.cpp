// The variate kernels alone: words already in a warm buffer converted to values on each
// instruction-set path the processor runs, beside a copy of the same buffer (the machine's
// floor for reading and writing it).
//   kernel/<variate>/<path>
//   kernel/copy/words
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "engine/processor_features.h"
#include "variates/exponential.h"
#include "variates/extension_words.h"
#include "variates/normal.h"

namespace {

constexpr size_t kValues = 1 << 14;  // words and values within the second-level cache
constexpr size_t kHalfPage = 2048;

template <class Word>
std::vector<Word> drawn_words() {
    variates::ExtensionWords source(1);
    std::vector<Word> words(kValues);
    for (Word& word : words) word = static_cast<Word>(source.next() >> (64 - 8 * sizeof(Word)));
    return words;
}

template <class Word, class Real>
void convert(benchmark::State& run, void (*on)(InstructionSet, std::span<const Word>, Real*),
             InstructionSet path) {
    const std::vector<Word> words = drawn_words<Word>();
    // The values start half a page after the words' offset in a page, so that no store to a
    // value looks (to the processor's early check of the low 12 address bits) like the
    // store a later load of a word depends on.
    std::vector<Real> buffer(kValues + kHalfPage / sizeof(Real));
    Real* out = buffer.data() + kHalfPage / sizeof(Real);
    for (auto _ : run) {
        on(path, words, out);
        benchmark::ClobberMemory();
    }
    run.SetItemsProcessed(run.iterations() * static_cast<int64_t>(kValues));
}

void copy_words(benchmark::State& run) {
    const std::vector<uint64_t> words = drawn_words<uint64_t>();
    std::vector<uint64_t> buffer(kValues + kHalfPage / sizeof(uint64_t));
    uint64_t* out = buffer.data() + kHalfPage / sizeof(uint64_t);
    for (auto _ : run) {
        std::memcpy(out, words.data(), kValues * sizeof(uint64_t));
        benchmark::ClobberMemory();
    }
    run.SetItemsProcessed(run.iterations() * static_cast<int64_t>(kValues));
}

const bool kRegistered = [] {
    struct Path {
        InstructionSet set;
        const char* name;
    };
    const Path paths[] = {{InstructionSet::kPortable, "portable"},
                          {InstructionSet::kAvx2, "avx2"},
                          {InstructionSet::kAvx512, "avx512"}};
    for (const Path& path : paths) {
        if (static_cast<int>(path.set) > static_cast<int>(processor_instruction_set())) continue;
        const std::string suffix = std::string("/") + path.name;
        benchmark::RegisterBenchmark(("kernel/normal" + suffix).c_str(), convert<uint64_t, double>,
                                     variates::standard_normals_on, path.set);
        benchmark::RegisterBenchmark(("kernel/exponential" + suffix).c_str(),
                                     convert<uint64_t, double>, variates::standard_exponentials_on,
                                     path.set);
        benchmark::RegisterBenchmark(("kernel/normal_f32" + suffix).c_str(),
                                     convert<uint32_t, float>, variates::standard_normals_f32_on,
                                     path.set);
    }
    benchmark::RegisterBenchmark("kernel/copy/words", copy_words);
    return true;
}();

}  // namespace
