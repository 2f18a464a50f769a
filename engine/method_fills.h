// The fills of one method type, as the engine finds them for an installed method: for each
// slot function that install_method puts into a record for G (and the method's own
// uniform, where it has one), the function itself and its fill. rng_fill looks a record's
// slot up by its address, so the slots that hold the same function as another
// (uniform_default, uniform_closed_default) and the object's own uniform find their fill
// without a table of which slot holds what.
//
//   constexpr MethodFills kXor64 = fills_of<Xor64>();
//   constexpr MethodFills kMt64 = fills_of<Mt64, Mt64BulkWords>();
//   constexpr MethodFills kMt32 = fills_of<Mt32, Mt32BulkWords, Mt32NativeRule>();
#pragma once

#include <array>
#include <cstddef>

#include "engine/fill.h"

struct UniformFill {
    RngUniformFn slot;
    RngFillFn fill;
};

// Room for a source of both widths: sixteen conversions and a uniform of its own.
inline constexpr size_t kMaxUniformFills = 17;

struct MethodFills {
    RngNextU32Fn next_u32;
    RngFillFn fill_next_u32;
    RngNextU64Fn next_u64;  // what a record holds that these fills are for
    RngFillFn fill_next_u64;
    // fill_next_u64 with stores that pass the caches by, for a buffer larger than they are;
    // null where the method has none and such a fill goes through a scratch buffer.
    RngFillFn stream_next_u64;
    // The words as the method's advance counts them: next_u32's and next_u64's, except for
    // a method whose draws pass over some words (the 32-bit Twisters' zero words), where
    // they are every word the step makes (a 64-bit word of two, the first in the high
    // half), so that a fill of n of them moves the method exactly as an advance by n does.
    RngFillFn fill_counted_u32;
    RngFillFn fill_counted_u64;
    std::array<UniformFill, kMaxUniformFills> uniforms;  // the unused ones are null

    // The fill of the conversion `slot`, or null when it is not one of G's.
    RngFillFn fill_of_uniform(RngUniformFn slot) const {
        for (const UniformFill& entry : uniforms) {
            if (entry.slot != nullptr && entry.slot == slot) return entry.fill;
        }
        return nullptr;
    }
};

// A bulk word source of a 32-bit method whose draws pass over some words, with the words
// its step makes, none passed over: counted_words(s, out, count) writes the next `count`
// of them and leaves the state where an advance by `count` would.
template <class B, class G>
concept CountsSkippedWords = !std::is_same_v<B, StepByStep> && !Words64Source<G> &&
                             requires(typename G::State & s, uint32_t* out, size_t count) {
    { B::counted_words(s, out, count) }
    noexcept;
};

// The counted words of such a source as 32-bit words, or paired into 64-bit words (the
// first in the high half, as next_u64 pairs its draws), through a chunk.
template <WordSource G, class B, class Word>
void fill_counted_words(void* state, void* destination, uint64_t count) noexcept {
    typename G::State& s = state_of<G>(state);
    auto* out = static_cast<Word*>(destination);
    if constexpr (std::is_same_v<Word, uint32_t>) {
        B::counted_words(s, out, count);
    } else {
        constexpr size_t kChunkPairs = kFillChunkBytes / sizeof(uint64_t);
        uint32_t chunk[2 * kChunkPairs];
        for (uint64_t done = 0; done < count;) {
            const auto pairs = static_cast<size_t>(std::min<uint64_t>(kChunkPairs, count - done));
            B::counted_words(s, chunk, 2 * pairs);
            for (size_t k = 0; k < pairs; ++k)
                out[done + k] = uint64_t{chunk[2 * k]} << 32 | chunk[2 * k + 1];
            done += pairs;
        }
    }
}

// Marks a method without a uniform of its own.
struct NoNativeRule {};

// Bulk: StepByStep, or the method's bulk word source. Native: NoNativeRule, or the rule of
// the method's uniform_native as a conversion row (engine/slot_table.h). The uniforms are
// the rows with a rule of their own for G; the slots that hold another row's function find
// that row's fill by its address.
template <WordSource G, class Bulk = StepByStep, class Native = NoNativeRule>
constexpr MethodFills fills_of() {
    MethodFills fills{};
    fills.next_u32 = slot_rules::NextU32::slot<G>;
    fills.fill_next_u32 = fill_of<G, Bulk, slot_rules::NextU32>();
    fills.next_u64 = slot_rules::NextU64::slot<G>;
    fills.fill_next_u64 = fill_of<G, Bulk, slot_rules::NextU64>();
    if constexpr (StreamsWords<Bulk, G>) fills.stream_next_u64 = &fill_streamed_words<G, Bulk>;
    if constexpr (CountsSkippedWords<Bulk, G>) {
        fills.fill_counted_u32 = &fill_counted_words<G, Bulk, uint32_t>;
        fills.fill_counted_u64 = &fill_counted_words<G, Bulk, uint64_t>;
    } else {
        fills.fill_counted_u32 = fills.fill_next_u32;
        fills.fill_counted_u64 = fills.fill_next_u64;
    }
    size_t next = 0;
    slot_rules::for_each_row(slot_rules::DrawingSlots{}, [&]<class Row>() {
        if constexpr (std::is_same_v<typename Row::Value, double> && slot_rules::RuleFor<Row, G>) {
            fills.uniforms[next++] = {Row::template slot<G>, fill_of<G, Bulk, Row>()};
        }
    });
    if constexpr (!std::is_same_v<Native, NoNativeRule>) {
        fills.uniforms[next++] = {Native::template slot<G>, fill_of<G, Bulk, Native>()};
    }
    return fills;
}

// The fills of the record's method type: those of the method table's row that the record's
// name names, when the record's next_u64 is that method type's; null for a record that none
// of the table's installers filled.
const MethodFills* fills_of_record(const RngMethod& record);

// The function in the record's conversion slot `slot` (an RngFillSlot from
// kRngSlotUniformDefault to kRngSlotUniformFull).
RngUniformFn uniform_in_slot(const RngMethod& record, uint32_t slot);
