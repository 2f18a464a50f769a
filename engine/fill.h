// Bulk fills: `count` values of one slot written to a buffer in one call, leaving the state
// exactly where `count` calls of the slot would have left it. A fill is the slot's own
// rule (engine/uniform.h) instantiated over a word source, so its values are the slot's by
// construction; only where the words come from differs:
//
//   - a method whose words come one step at a time: the rule over the method type itself,
//     with the step inline, the state held in a local copy while the loop runs;
//   - a method that can make many words at once (the Twisters and Threefry a block at a
//     time, the Weyl sequences of SUBKEY in vector lanes): its bulk word source writes the
//     raw words straight into the buffer, or for every other slot into a chunk, which the
//     rule over ChunkWords reads. A value that needs more words than the chunk has left (a
//     redraw, the full-precision rule's extra word) draws them with the ordinary step. The
//     rules that make one value of every word, and the 64-bit and 32-bit open-interval
//     rules, which almost always do, convert a whole chunk at once instead
//     (engine/bulk_convert.h), in vector registers; a chunk holding a word that rule
//     refuses is read value by value.
//
// A bulk word source B of a method type G says what it is as compile-time data (a source
// without blocks has blocks of one word):
//
//   struct Mt64BulkWords {
//       static constexpr size_t kBlockWords = 312;
//       static size_t block_position(const Mt64::State& s) noexcept;  // words of the block drawn
//       static void words(Mt64::State& s, uint64_t* out, size_t count) noexcept;
//   };
//
// where words() writes the next `count` words exactly as `count` steps would. A source whose
// words cost less than memory takes to store them (SUBKEY's) may also offer
//
//       static void streamed_words(State& s, uint64_t* out, size_t count) noexcept;
//
// which writes the same 64-bit words with stores that pass the caches by
// (engine/streaming_stores.h), ordered before the thread's later stores: a fill larger than
// the caches then goes to memory without going through a scratch buffer first.
#pragma once

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>

#include "engine/bulk_convert.h"
#include "engine/rng_method.h"
#include "engine/slot_table.h"
#include "engine/unblocked_words.h"
#include "engine/uniform.h"
#include "engine/word_source.h"

// A fill: `count` values of the slot's type at `destination`, drawn from `state`.
using RngFillFn = void (*)(void* state, void* destination, uint64_t count);

// The word a bulk word source makes: the method's 64-bit word, or its 32-bit word.
template <WordSource G>
using BlockWord = std::conditional_t<Words64Source<G>, uint64_t, uint32_t>;

template <class B, class G>
concept BulkWordSource = requires(typename G::State& s, BlockWord<G>* out, size_t count) {
    { B::kBlockWords } -> std::convertible_to<size_t>;
    { B::block_position(s) }
    noexcept->std::same_as<size_t>;
    { B::words(s, out, count) }
    noexcept;
};

// A bulk word source whose 64-bit words can be streamed past the caches.
template <class B, class G>
concept StreamsWords = Words64Source<G> &&
    requires(typename G::State& s, uint64_t* out, size_t count) {
    { B::streamed_words(s, out, count) }
    noexcept;
};

template <WordSource G, class B>
void fill_streamed_words(void* state, void* destination, uint64_t count) noexcept {
    B::streamed_words(state_of<G>(state), static_cast<uint64_t*>(destination), count);
}

// The marker for a method whose words come one step at a time.
struct StepByStep {};

// A rule that converts runs of words of type Word at once (Rule::Run), one value of each
// word wherever it accepts them all.
template <class Rule, class Word>
concept ConvertsRuns =
    !std::is_void_v<typename Rule::Run> && std::is_same_v<Word, typename Rule::Run::Word>;

// A bulk word source that writes the values of a 53-bit rule itself, converting each word
// in the registers it made it in: values<Rule::Unit53>(s, out, count) writes what `count`
// calls of the rule's slot would.
template <class B, class G, class Rule>
concept ConvertsInBulk = Words64Source<G> && !std::is_void_v<typename Rule::Unit53> &&
                         requires(typename G::State & s, double* out, size_t count) {
    { B::template values<typename Rule::Unit53>(s, out, count) }
    noexcept;
};

// ---- Words from a chunk ---------------------------------------------------------------------

// A word source that hands out the words of a chunk in order, then goes on with G's own
// step on G's state. Bulk words are made in chunks, so that a rule can read them without
// the step's bookkeeping.
template <WordSource G>
struct ChunkWords {
    using Word = BlockWord<G>;
    static constexpr int32_t kWordWidth = G::kWordWidth;

    struct State {
        const Word* next;
        const Word* end;
        typename G::State* source;
    };

    static Word draw(State& s) noexcept {
        if (s.next != s.end) [[likely]]
            return *s.next++;
        return next_word<Word, G>(*s.source);
    }
    static uint64_t next64(State& s) noexcept requires Words64Source<G> { return draw(s); }
    // Stalled when G's state has stalled and no word left in the chunk is one that the
    // 64-bit open-interval rule (the rule that asks) accepts.
    static bool stalled(const State& s, int32_t refused) noexcept requires StallAwareSource<G> {
        return G::stalled(*s.source, refused) &&
               std::none_of(s.next, s.end, &Open64Rule<G>::accepted);
    }
    static uint32_t next32(State& s) noexcept requires(!Words64Source<G>) { return draw(s); }
};

// About 10 KiB of words: whole blocks of the Twisters, well inside the first-level cache.
inline constexpr size_t kFillChunkBytes = 10 * 1024;

// The words of a method that makes them one step at a time, as a bulk word source for the
// rules that convert runs. Its chunks are short: the conversion of one chunk does not wait
// for the steps of the next, so the processor runs the two side by side.
template <WordSource G>
struct StepWords : UnblockedWords<typename G::State> {
    static constexpr size_t kChunkWords = 64;
    static void words(typename G::State& s, BlockWord<G>* out, size_t count) noexcept {
        for (size_t i = 0; i < count; ++i) out[i] = next_word<BlockWord<G>, G>(s);
    }
};

// The words in one chunk of a bulk word source: its own count, or whole blocks filling
// about kFillChunkBytes.
template <WordSource G, class B>
constexpr size_t chunk_words() {
    if constexpr (requires { B::kChunkWords; }) {
        return B::kChunkWords;
    } else {
        return std::max<size_t>(1, kFillChunkBytes / sizeof(BlockWord<G>) / B::kBlockWords) *
               B::kBlockWords;
    }
}

// ---- The fills ------------------------------------------------------------------------------

// The rule over G itself, one step at a time, on a local copy of the state that goes back
// at the end: the compiler then knows that the buffer's stores cannot change the state, and
// keeps a state of a few words in registers.
template <WordSource G, class Rule>
void fill_step_by_step(void* state, void* destination, uint64_t count) noexcept {
    auto* out = static_cast<typename Rule::Value*>(destination);
    typename G::State local = state_of<G>(state);
    for (uint64_t i = 0; i < count; ++i) out[i] = Rule::template slot<G>(&local);
    state_of<G>(state) = local;
}

// The rule over the words of G's bulk word source B. The raw draws of the method's
// own width take the words as they come, and the 53-bit rules that B converts itself their
// values; every other rule reads them from chunks of whole blocks, each chunk ending at a block
// boundary so that B makes whole blocks at once, and converts a chunk at once where it can. A
// chunk holds no more words than the values still wanted take at the fewest, so it is used up
// within those values and no word is drawn beyond the last value.
template <WordSource G, class B, class Rule>
void fill_by_blocks(void* state, void* destination, uint64_t count) noexcept {
    using Word = BlockWord<G>;
    auto* out = static_cast<typename Rule::Value*>(destination);
    typename G::State& s = state_of<G>(state);
    if constexpr (Rule::kRawWord && std::is_same_v<typename Rule::Value, Word>) {
        B::words(s, out, count);
    } else if constexpr (ConvertsInBulk<B, G, Rule>) {
        B::template values<typename Rule::Unit53>(s, out, count);
    } else {
        constexpr size_t kChunkWords = chunk_words<G, B>();
        Word chunk[kChunkWords];
        typename ChunkWords<G>::State words{chunk, chunk, &s};
        uint64_t done = 0;
        constexpr uint64_t kLeastWords = Rule::template least_words<G>;
        while (done < count) {
            const size_t room = kChunkWords - B::block_position(s);
            // The words the values left take at the fewest, up to the room (compared first,
            // so that the product is taken only of a count below the room).
            const uint64_t left = count - done;
            const size_t length =
                left >= room ? room
                             : static_cast<size_t>(std::min(left * kLeastWords, uint64_t{room}));
            B::words(s, chunk, length);
            if constexpr (ConvertsRuns<Rule, Word>) {
                if (Rule::Run::values({chunk, length}, out + done)) [[likely]] {
                    done += length;
                    continue;
                }
            }
            words.next = chunk;
            words.end = chunk + length;
            while (words.next != words.end) {
                out[done++] = Rule::template slot<ChunkWords<G>>(&words);
            }
        }
    }
}

template <WordSource G, class Bulk, class Rule>
constexpr RngFillFn fill_of() {
    if constexpr (std::is_same_v<Bulk, StepByStep>) {
        if constexpr (ConvertsRuns<Rule, BlockWord<G>>) {
            return &fill_by_blocks<G, StepWords<G>, Rule>;
        } else {
            return &fill_step_by_step<G, Rule>;
        }
    } else {
        static_assert(BulkWordSource<Bulk, G>);
        return &fill_by_blocks<G, Bulk, Rule>;
    }
}
