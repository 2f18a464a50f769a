// Vectors of lanes pass only between functions inlined into one another, never across a
// call, so GCC's note that passing them changes with the instruction set does not apply.
#pragma GCC diagnostic ignored "-Wpsabi"

#include "methods/threefry/threefry_bulk_words.h"

#include <limits>
#include <type_traits>

#include "engine/bulk_convert.h"
#include "engine/processor_features.h"
#include "engine/streaming_stores.h"
#include "methods/threefry/threefry_lanes_run.h"

using threefry_lanes_run::advance_counter;
using threefry_lanes_run::one_by_one;
using unit53::word_or_value;

bool threefry_block_way_available(ThreefryBlockWay way) noexcept {
    switch (way) {
        case ThreefryBlockWay::avx512:
            return processor_has_avx512();
        case ThreefryBlockWay::avx2:
            return processor_has_avx2();
        case ThreefryBlockWay::sse2:
        case ThreefryBlockWay::one_by_one:
            return true;
    }
    return false;
}

ThreefryBlockWay threefry_block_way() noexcept {
    for (const ThreefryBlockWay way : {ThreefryBlockWay::avx512, ThreefryBlockWay::avx2}) {
        if (threefry_block_way_available(way)) return way;
    }
    return ThreefryBlockWay::sse2;
}

template <class G, class Rule, bool Streamed>
void threefry_whole_blocks(ThreefryBlockWay way, const ThreefryBlockCounter<G>& counter,
                           const ThreefryBlockCounter<G>& key, ThreefryOutput<G, Rule>* out,
                           size_t blocks) noexcept {
    using Word = typename G::Word;
    constexpr size_t N = kThreefryBlockWords<G>;
    switch (way) {
        case ThreefryBlockWay::avx512:
            threefry_avx512_lanes<Rule, Word, N, Streamed>(counter, key, out, blocks);
            return;
        case ThreefryBlockWay::avx2:
            threefry_avx2_lanes<Rule, Word, N, Streamed>(counter, key, out, blocks);
            return;
        case ThreefryBlockWay::sse2:
            threefry_sse2_lanes<Rule, Word, N, Streamed>(counter, key, out, blocks);
            return;
        case ThreefryBlockWay::one_by_one:
            one_by_one<Rule, Word, N>(counter, key, out, blocks);
            return;
    }
}

namespace {

// The writer of engine/block_words.h for a run of G's draws: the words, or the values of
// Rule; whole blocks in vector lanes, streamed (Streamed) where they start on a 16-byte
// boundary.
template <class G, class Rule, bool Streamed = false>
struct Draws {
    using Word = typename G::Word;
    static constexpr size_t N = kThreefryBlockWords<G>;

    static bool run(const Word* raw, ThreefryOutput<G, Rule>* out, size_t count) noexcept {
        for (size_t i = 0; i < count; ++i) out[i] = word_or_value<Rule>(raw[i]);
        return true;
    }

    static void whole_blocks(typename G::State& s, ThreefryOutput<G, Rule>* out,
                             size_t blocks) noexcept {
        static const ThreefryBlockWay kWay = threefry_block_way();
        if (Streamed && reinterpret_cast<uintptr_t>(out) % 16 == 0) {
            threefry_whole_blocks<G, Rule, Streamed>(kWay, s.counter, s.key, out, blocks);
        } else {
            threefry_whole_blocks<G, Rule>(kWay, s.counter, s.key, out, blocks);
        }
        // The state the draws leave: the last block kept, the counter past it, index 0.
        advance_counter(s.counter, blocks - 1);
        s.block = threefry_block<Word, N>(s.counter, s.key);
        advance_counter(s.counter, 1);
        s.index = 0;
    }
};

}  // namespace

template <class G>
void ThreefryBulkWords<G>::words(typename G::State& s, typename G::Word* out,
                                 size_t count) noexcept {
    G::Blocks::template run<Draws<G, void>>(s, out, count);
}

template <class G>
template <class Word>
void ThreefryBulkWords<G>::streamed_words(typename G::State& s, Word* out, size_t count) noexcept {
    G::Blocks::template run<Draws<G, void, true>>(s, out, count);
    _mm_sfence();
}

template <class G>
template <class Rule>
void ThreefryBulkWords<G>::values(typename G::State& s, double* out, size_t count) noexcept {
    G::Blocks::template run<Draws<G, Rule>>(s, out, count);
}

#define QELRNG_THREEFRY_VALUES(G, Rule)                                                            \
    template void ThreefryBulkWords<G>::values<Rule>(G::State&, double*, size_t) noexcept;         \
    template void threefry_whole_blocks<G, Rule>(ThreefryBlockWay, const ThreefryBlockCounter<G>&, \
                                                 const ThreefryBlockCounter<G>&, double*,          \
                                                 size_t) noexcept;
#define QELRNG_THREEFRY_ALL_VALUES(G)             \
    QELRNG_THREEFRY_VALUES(G, unit53::OpenOdd)    \
    QELRNG_THREEFRY_VALUES(G, unit53::OpenClosed) \
    QELRNG_THREEFRY_VALUES(G, unit53::ClosedOpen) \
    QELRNG_THREEFRY_VALUES(G, unit53::ClosedEven)
QELRNG_THREEFRY_ALL_VALUES(Fry2x64)
QELRNG_THREEFRY_ALL_VALUES(Fry4x64)
#undef QELRNG_THREEFRY_ALL_VALUES
#undef QELRNG_THREEFRY_VALUES

template struct ThreefryBulkWords<Fry2x64>;
template struct ThreefryBulkWords<Fry2x32>;
template struct ThreefryBulkWords<Fry4x64>;
template void threefry_whole_blocks<Fry2x64>(ThreefryBlockWay, const ThreefryBlockCounter<Fry2x64>&,
                                             const ThreefryBlockCounter<Fry2x64>&, uint64_t*,
                                             size_t) noexcept;
template void threefry_whole_blocks<Fry2x32>(ThreefryBlockWay, const ThreefryBlockCounter<Fry2x32>&,
                                             const ThreefryBlockCounter<Fry2x32>&, uint32_t*,
                                             size_t) noexcept;
template void threefry_whole_blocks<Fry4x64>(ThreefryBlockWay, const ThreefryBlockCounter<Fry4x64>&,
                                             const ThreefryBlockCounter<Fry4x64>&, uint64_t*,
                                             size_t) noexcept;
template void ThreefryBulkWords<Fry2x64>::streamed_words(Fry2x64::State&, uint64_t*,
                                                         size_t) noexcept;
template void ThreefryBulkWords<Fry4x64>::streamed_words(Fry4x64::State&, uint64_t*,
                                                         size_t) noexcept;
template void threefry_whole_blocks<Fry2x64, void, true>(ThreefryBlockWay,
                                                         const ThreefryBlockCounter<Fry2x64>&,
                                                         const ThreefryBlockCounter<Fry2x64>&,
                                                         uint64_t*, size_t) noexcept;
template void threefry_whole_blocks<Fry4x64, void, true>(ThreefryBlockWay,
                                                         const ThreefryBlockCounter<Fry4x64>&,
                                                         const ThreefryBlockCounter<Fry4x64>&,
                                                         uint64_t*, size_t) noexcept;
