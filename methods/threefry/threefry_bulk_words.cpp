// Vectors of lanes pass only between functions inlined into one another, never across a
// call, so GCC's note that passing them changes with the instruction set does not apply.
#pragma GCC diagnostic ignored "-Wpsabi"

#include "methods/threefry/threefry_bulk_words.h"

#include <limits>
#include <type_traits>

#include "engine/bulk_convert.h"
#include "engine/processor_features.h"
#include "methods/threefry/threefry_lanes.h"

namespace {

// The counter `blocks` blocks on: each word takes what is left of the count and the carry
// from the word below it.
template <class Word, size_t N>
void advance_counter(ThreefryWords<Word, N>& counter, uint64_t blocks) noexcept {
    for (Word& word : counter) {
        if (blocks == 0) return;
        const Word before = word;
        word = static_cast<Word>(before + static_cast<Word>(blocks));
        const uint64_t carry = word < before ? 1 : 0;
        if constexpr (sizeof(Word) < sizeof(uint64_t)) {
            blocks = (blocks >> (8 * sizeof(Word))) + carry;
        } else {
            blocks = carry;
        }
    }
}

using unit53::word_or_value;

template <class Rule, class Word>
using Output = unit53::WordOrValue<Rule, Word>;

template <class Rule, class Word, size_t N>
void one_by_one(ThreefryWords<Word, N> counter, const ThreefryWords<Word, N>& key,
                Output<Rule, Word>* out, size_t blocks) noexcept {
    for (size_t b = 0; b < blocks; ++b, out += N) {
        const ThreefryWords<Word, N> block = threefry_block<Word, N>(counter, key);
        for (size_t i = 0; i < N; ++i) out[i] = word_or_value<Rule>(block[i]);
        advance_counter(counter, 1);
    }
}

// Bytes / sizeof(Word) blocks at a time in registers of RegisterBytes, lane j taking the
// counter j on, then the blocks left over one by one. The words are put in draw order in
// the registers; the values of a rule are converted from there. Inlined into the function
// of the instruction set it is built for.
template <size_t Bytes, size_t RegisterBytes, class Rule, class Word, size_t N>
[[gnu::always_inline]] inline void in_lanes(ThreefryWords<Word, N> counter,
                                            const ThreefryWords<Word, N>& key,
                                            Output<Rule, Word>* out, size_t blocks) noexcept {
    using Lanes = ThreefryLanes<Word, Bytes, RegisterBytes>;
    constexpr size_t kLanes = Lanes::kLanes;
    constexpr Word kLastFullStart = std::numeric_limits<Word>::max() - (kLanes - 1);
    ThreefryWords<Lanes, N> lane_key;
    for (size_t i = 0; i < N; ++i) lane_key[i] = Lanes(key[i]);
    const Lanes lane_numbers = Lanes::lane_numbers();
    for (; blocks >= kLanes; blocks -= kLanes, out += kLanes * N) {
        if (counter[0] > kLastFullStart) {
            one_by_one<Rule, Word, N>(counter, key, out, kLanes);
        } else {
            ThreefryWords<Lanes, N> lane_counter;
            lane_counter[0] = Lanes(counter[0]) + lane_numbers;
            for (size_t i = 1; i < N; ++i) lane_counter[i] = Lanes(counter[i]);
            const ThreefryWords<Lanes, N> block = threefry_block<Lanes, N>(lane_counter, lane_key);
            if constexpr (std::is_void_v<Rule>) {
                Lanes::write_in_draw_order(block, out);
            } else {
                Word words[kLanes * N];
                Lanes::write_in_draw_order(block, words);
                for (size_t k = 0; k < kLanes * N; ++k) out[k] = unit53::value<Rule>(words[k]);
            }
        }
        advance_counter(counter, kLanes);
    }
    one_by_one<Rule, Word, N>(counter, key, out, blocks);
}

// As many blocks at once as fill the instruction set's registers (16 of SSE and AVX2, 32
// of AVX-512) with their words: 8 (SSE), 16 (AVX2) or 64 (AVX-512) blocks of four 64-bit
// words, twice as many of two, twice as many again of two 32-bit words. The rounds'
// intermediate words and the key schedule then live partly in memory, which costs less
// than fewer blocks in flight would.
template <size_t RegisterBytes, size_t Registers, size_t N>
constexpr size_t kLaneBytes = Registers* RegisterBytes / N;

template <class Rule, class Word, size_t N>
void sse2_lanes(const ThreefryWords<Word, N>& counter, const ThreefryWords<Word, N>& key,
                Output<Rule, Word>* out, size_t blocks) noexcept {
    in_lanes<kLaneBytes<16, 16, N>, 16, Rule>(counter, key, out, blocks);
}

template <class Rule, class Word, size_t N>
[[gnu::target("avx2")]] void avx2_lanes(const ThreefryWords<Word, N>& counter,
                                        const ThreefryWords<Word, N>& key, Output<Rule, Word>* out,
                                        size_t blocks) noexcept {
    in_lanes<kLaneBytes<32, 16, N>, 32, Rule>(counter, key, out, blocks);
}

template <class Rule, class Word, size_t N>
[[gnu::target(QELRNG_AVX512_FEATURES)]] void avx512_lanes(const ThreefryWords<Word, N>& counter,
                                                          const ThreefryWords<Word, N>& key,
                                                          Output<Rule, Word>* out,
                                                          size_t blocks) noexcept {
    in_lanes<kLaneBytes<64, 32, N>, 64, Rule>(counter, key, out, blocks);
}

}  // namespace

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

template <class G, class Rule>
void threefry_whole_blocks(ThreefryBlockWay way, const ThreefryBlockCounter<G>& counter,
                           const ThreefryBlockCounter<G>& key, ThreefryOutput<G, Rule>* out,
                           size_t blocks) noexcept {
    using Word = typename G::Word;
    constexpr size_t N = kThreefryBlockWords<G>;
    switch (way) {
        case ThreefryBlockWay::avx512:
            avx512_lanes<Rule, Word, N>(counter, key, out, blocks);
            return;
        case ThreefryBlockWay::avx2:
            avx2_lanes<Rule, Word, N>(counter, key, out, blocks);
            return;
        case ThreefryBlockWay::sse2:
            sse2_lanes<Rule, Word, N>(counter, key, out, blocks);
            return;
        case ThreefryBlockWay::one_by_one:
            one_by_one<Rule, Word, N>(counter, key, out, blocks);
            return;
    }
}

namespace {

// The writer of engine/block_words.h for a run of G's draws: the words, or the values of
// Rule; whole blocks in vector lanes.
template <class G, class Rule>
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
        threefry_whole_blocks<G, Rule>(kWay, s.counter, s.key, out, blocks);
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
