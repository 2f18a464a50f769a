// Whole Threefry blocks in vector lanes, for the fills of threefry_bulk_words.cpp. The lanes
// of each instruction set are built in a file of their own (threefry_lanes_sse2.cpp,
// threefry_lanes_avx2.cpp, threefry_lanes_avx512.cpp): twenty unrolled rounds on every
// register of a set, for three block shapes and five outputs, make large functions, which
// compile side by side in files apart.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>

#include "engine/bulk_convert.h"
#include "methods/threefry/threefry_lanes.h"

namespace threefry_lanes_run {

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
// the registers; the values of a rule are converted from there. Streamed, the registers go
// to an `out` aligned to 16 bytes with non-temporal stores, which the caller fences.
// Inlined into the function of the instruction set it is built for.
template <size_t Bytes, size_t RegisterBytes, class Rule, bool Streamed, class Word, size_t N>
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
            Lanes::template write_in_draw_order<Rule, Streamed>(block, out);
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

}  // namespace threefry_lanes_run

// The blocks of `blocks` counters from `counter` on under `key` into `out`, as words (Rule
// void) or as the values of the 53-bit rule Rule: as many at once as fill the registers of
// SSE2, AVX2 or AVX-512, the processor's, the blocks left over one by one. Streamed, as
// in_lanes streams them.
template <class Rule, class Word, size_t N, bool Streamed = false>
void threefry_sse2_lanes(const ThreefryWords<Word, N>& counter, const ThreefryWords<Word, N>& key,
                         threefry_lanes_run::Output<Rule, Word>* out, size_t blocks) noexcept;
template <class Rule, class Word, size_t N, bool Streamed = false>
void threefry_avx2_lanes(const ThreefryWords<Word, N>& counter, const ThreefryWords<Word, N>& key,
                         threefry_lanes_run::Output<Rule, Word>* out, size_t blocks) noexcept;
template <class Rule, class Word, size_t N, bool Streamed = false>
void threefry_avx512_lanes(const ThreefryWords<Word, N>& counter, const ThreefryWords<Word, N>& key,
                           threefry_lanes_run::Output<Rule, Word>* out, size_t blocks) noexcept;

// The one function of `lanes` (one of the three) for each shape and output the methods fill:
// FRY2X64's and FRY4X64's words, streamed or not, and 53-bit rules, FRY2X32's words. Defined
// in each set's file by a function that runs in_lanes with the set's register width and count.
#define QELRNG_THREEFRY_LANES_INSTANCE(lanes, Rule, Word, N, Streamed) \
    template void lanes<Rule, Word, N, Streamed>(                      \
        const ThreefryWords<Word, N>&, const ThreefryWords<Word, N>&,  \
        threefry_lanes_run::Output<Rule, Word>*, size_t) noexcept;
#define QELRNG_THREEFRY_LANES_WIDE(lanes, N)                                      \
    QELRNG_THREEFRY_LANES_INSTANCE(lanes, void, uint64_t, N, false)               \
    QELRNG_THREEFRY_LANES_INSTANCE(lanes, void, uint64_t, N, true)                \
    QELRNG_THREEFRY_LANES_INSTANCE(lanes, unit53::OpenOdd, uint64_t, N, false)    \
    QELRNG_THREEFRY_LANES_INSTANCE(lanes, unit53::OpenClosed, uint64_t, N, false) \
    QELRNG_THREEFRY_LANES_INSTANCE(lanes, unit53::ClosedOpen, uint64_t, N, false) \
    QELRNG_THREEFRY_LANES_INSTANCE(lanes, unit53::ClosedEven, uint64_t, N, false)
#define QELRNG_THREEFRY_LANES_INSTANCES(lanes) \
    QELRNG_THREEFRY_LANES_WIDE(lanes, 2)       \
    QELRNG_THREEFRY_LANES_WIDE(lanes, 4)       \
    QELRNG_THREEFRY_LANES_INSTANCE(lanes, void, uint32_t, 2, false)

// The definition of `lanes` for registers of RegisterBytes, Registers of them, in a function
// built for `features`, and its instances.
#define QELRNG_THREEFRY_LANES_FOR(lanes, features, RegisterBytes, Registers)                      \
    namespace {                                                                                   \
    template <class Rule, class Word, size_t N, bool Streamed>                                    \
    [[gnu::target(features)]] void lanes##_built(const ThreefryWords<Word, N>& counter,           \
                                                 const ThreefryWords<Word, N>& key,               \
                                                 threefry_lanes_run::Output<Rule, Word>* out,     \
                                                 size_t blocks) noexcept {                        \
        threefry_lanes_run::in_lanes<threefry_lanes_run::kLaneBytes<RegisterBytes, Registers, N>, \
                                     RegisterBytes, Rule, Streamed>(counter, key, out, blocks);   \
    }                                                                                             \
    }                                                                                             \
    template <class Rule, class Word, size_t N, bool Streamed>                                    \
    void lanes(const ThreefryWords<Word, N>& counter, const ThreefryWords<Word, N>& key,          \
               threefry_lanes_run::Output<Rule, Word>* out, size_t blocks) noexcept {             \
        lanes##_built<Rule, Word, N, Streamed>(counter, key, out, blocks);                        \
    }                                                                                             \
    QELRNG_THREEFRY_LANES_INSTANCES(lanes)
