#include "methods/threefry/threefry_bulk_words.h"

#include <algorithm>
#include <limits>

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

template <class Word, size_t N>
void one_by_one(ThreefryWords<Word, N> counter, const ThreefryWords<Word, N>& key, Word* out,
                size_t blocks) noexcept {
    for (size_t b = 0; b < blocks; ++b, out += N) {
        const ThreefryWords<Word, N> block = threefry_block<Word, N>(counter, key);
        std::copy(block.begin(), block.end(), out);
        advance_counter(counter, 1);
    }
}

// Bytes / sizeof(Word) blocks at a time, lane j taking the counter j on, then the blocks
// left over one by one. Inlined into the function of the instruction set it is built for.
template <size_t Bytes, class Word, size_t N>
[[gnu::always_inline]] inline void in_lanes(ThreefryWords<Word, N> counter,
                                            const ThreefryWords<Word, N>& key, Word* out,
                                            size_t blocks) noexcept {
    using Lanes = ThreefryLanes<Word, Bytes>;
    constexpr size_t kLanes = Lanes::kLanes;
    constexpr Word kLastFullStart = std::numeric_limits<Word>::max() - (kLanes - 1);
    ThreefryWords<Lanes, N> lane_key;
    for (size_t i = 0; i < N; ++i) lane_key[i] = Lanes(key[i]);
    const Lanes lane_numbers = Lanes::lane_numbers();
    for (; blocks >= kLanes; blocks -= kLanes, out += kLanes * N) {
        if (counter[0] > kLastFullStart) {
            one_by_one<Word, N>(counter, key, out, kLanes);
        } else {
            ThreefryWords<Lanes, N> lane_counter;
            lane_counter[0] = Lanes(counter[0]) + lane_numbers;
            for (size_t i = 1; i < N; ++i) lane_counter[i] = Lanes(counter[i]);
            const ThreefryWords<Lanes, N> block = threefry_block<Lanes, N>(lane_counter, lane_key);
            for (size_t j = 0; j < kLanes; ++j) {
                for (size_t i = 0; i < N; ++i) out[j * N + i] = block[i].v[j];
            }
        }
        advance_counter(counter, kLanes);
    }
    one_by_one<Word, N>(counter, key, out, blocks);
}

// Four vectors of the instruction set's width per group of lanes, so that four
// independent rounds are in flight at once: 8 (SSE2) or 16 (AVX2) blocks of 64-bit words,
// twice as many of 32-bit words.
constexpr size_t kSse2Bytes = 4 * 16;
constexpr size_t kAvx2Bytes = 4 * 32;

template <class Word, size_t N>
void sse2_lanes(const ThreefryWords<Word, N>& counter, const ThreefryWords<Word, N>& key, Word* out,
                size_t blocks) noexcept {
    in_lanes<kSse2Bytes>(counter, key, out, blocks);
}

template <class Word, size_t N>
[[gnu::target("avx2")]] void avx2_lanes(const ThreefryWords<Word, N>& counter,
                                        const ThreefryWords<Word, N>& key, Word* out,
                                        size_t blocks) noexcept {
    in_lanes<kAvx2Bytes>(counter, key, out, blocks);
}

bool has_avx2() noexcept {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}

}  // namespace

bool threefry_block_way_available(ThreefryBlockWay way) noexcept {
    static const bool kAvx2 = has_avx2();
    return way != ThreefryBlockWay::avx2 || kAvx2;
}

ThreefryBlockWay threefry_block_way() noexcept {
    return threefry_block_way_available(ThreefryBlockWay::avx2) ? ThreefryBlockWay::avx2
                                                                : ThreefryBlockWay::sse2;
}

template <class G>
void threefry_whole_blocks(ThreefryBlockWay way, const ThreefryBlockCounter<G>& counter,
                           const ThreefryBlockCounter<G>& key, typename G::Word* out,
                           size_t blocks) noexcept {
    switch (way) {
        case ThreefryBlockWay::avx2:
            avx2_lanes(counter, key, out, blocks);
            return;
        case ThreefryBlockWay::sse2:
            sse2_lanes(counter, key, out, blocks);
            return;
        case ThreefryBlockWay::one_by_one:
            one_by_one(counter, key, out, blocks);
            return;
    }
}

template <class G>
void ThreefryBulkWords<G>::words(typename G::State& s, typename G::Word* out,
                                 size_t count) noexcept {
    constexpr size_t N = kBlockWords;
    size_t done = 0;
    while (done < count && block_position(s) != 0) out[done++] = G::next(s);
    const size_t blocks = (count - done) / N;
    if (blocks > 0) {
        static const ThreefryBlockWay kWay = threefry_block_way();
        threefry_whole_blocks<G>(kWay, s.counter, s.key, out + done, blocks);
        done += blocks * N;
        // The state the draws leave: the last block kept, the counter past it, index 0.
        std::copy(out + done - N, out + done, s.block.begin());
        advance_counter(s.counter, blocks);
        s.index = 0;
    }
    while (done < count) out[done++] = G::next(s);
}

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
