// The Threefry methods' words in bulk, for their fills (engine/fill.h): the rest of the
// current block, then the whole blocks several at once, then the start of the next block
// (engine/block_words.h), leaving counter, block and index where as many draws leave them.
// Whole blocks are computed in vector lanes, one block per lane: with AVX-512 or AVX2 where
// the processor has it, else with SSE2; the blocks left over, and a batch in whose middle
// the low counter word would wrap, one by one. The same runs write the values of a 53-bit
// rule instead of the words, each converted as it is written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <tuple>

#include "engine/bulk_convert.h"
#include "methods/threefry/threefry.h"

// How whole blocks are computed.
enum class ThreefryBlockWay { one_by_one, sse2, avx2, avx512 };

// The fastest way this processor has.
ThreefryBlockWay threefry_block_way() noexcept;
// Whether this processor can take that way.
bool threefry_block_way_available(ThreefryBlockWay way) noexcept;

template <class G>
inline constexpr size_t kThreefryBlockWords = std::tuple_size_v<decltype(G::State::counter)>;

template <class G>
using ThreefryBlockCounter = decltype(G::State::counter);

// What a run of Threefry draws writes of each word: the word itself (Rule void), or the
// value the 53-bit rule Rule of engine/bulk_convert.h makes of it.
template <class G, class Rule>
using ThreefryOutput = unit53::WordOrValue<Rule, typename G::Word>;

// The `blocks` blocks of the counters from `counter` on, under `key`, N words each, word 0
// first, into `out`, as words or as the values of Rule. The counter counts on as the draws
// count it, the low word first. Streamed, the whole registers are stored past the caches to
// an `out` aligned to 16 bytes, and the caller fences the stores (engine/streaming_stores.h).
template <class G, class Rule = void, bool Streamed = false>
void threefry_whole_blocks(ThreefryBlockWay way, const ThreefryBlockCounter<G>& counter,
                           const ThreefryBlockCounter<G>& key, ThreefryOutput<G, Rule>* out,
                           size_t blocks) noexcept;

template <class G>
struct ThreefryBulkWords {
    static constexpr size_t kBlockWords = kThreefryBlockWords<G>;

    static size_t block_position(const typename G::State& s) noexcept {
        return G::Blocks::block_position(s);
    }
    static void words(typename G::State& s, typename G::Word* out, size_t count) noexcept;
    // The same words with stores that pass the caches by (engine/fill.h), 64-bit words only:
    // the whole blocks that start on a 16-byte boundary, which all do where `out` is aligned
    // to 16.
    template <class Word>
    static void streamed_words(typename G::State& s, Word* out, size_t count) noexcept;
    // The values of the 53-bit rule Rule of the next `count` words (64-bit words only).
    template <class Rule>
    static void values(typename G::State& s, double* out, size_t count) noexcept;
};
