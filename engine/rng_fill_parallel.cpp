// rng_fill_parallel: the calling thread fills the first piece on the object itself, one
// thread for each further piece fills it on its own copy of the object. The copies are made
// before any piece is filled, each thread touches only its copy and its piece of the
// buffer, and the caller reads the copies only after joining the threads.
#include "engine/rng_fill_parallel.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <new>
#include <vector>

#include "engine/parallel_pieces.h"
#include "engine/rng_advance.h"
#include "engine/rng_fill.h"
#include "engine/rng_fill_stores.h"

namespace {

// Values drawn to measure how many words a value of the slot takes.
constexpr uint64_t kProbeValues = 64;
// Splits of the rest after a piece that started wrong, before the rest is filled on one
// thread.
constexpr int kSplitRounds = 3;

// How many native words (those rng_advance counts) one value of the slot takes, as a
// power of two: the state after kProbeValues values against the state after one or two
// words for each. kNoWordShift when neither agrees.
constexpr int kNoWordShift = -1;

int word_shift(const RngObject& object, uint32_t slot) {
    const uint32_t word_slot = object.method->word_width == 64 ? kRngSlotNextU64 : kRngSlotNextU32;
    uint64_t scratch[2 * kProbeValues];
    ObjectCopy values(object);
    rng_fill(&values.object, slot, scratch, kProbeValues);
    for (const int shift : {0, 1}) {
        ObjectCopy words(object);
        rng_fill(&words.object, word_slot, scratch, kProbeValues << shift);
        if (same_state(values.object, words.object)) return shift;
    }
    return kNoWordShift;
}

// The piece's first value is word first << shift, a distance of up to 65 bits.
void fill_piece(Piece& piece, uint32_t slot, uint8_t* destination, int shift, FillStores stores) {
    const uint64_t high = shift == 0 ? 0 : piece.first >> (64 - shift);
    if (!advance_piece(piece, piece.first << shift, high)) return;
    rng_fill_stored(&piece.copy->object, slot,
                    destination + piece.first * rng_fill_value_bytes(slot), piece.count, stores);
}

// How a fill is split: on how many threads, into pieces of at least how many values, and
// how many more times the rest may be split again after a piece that started wrong.
struct Splitting {
    uint32_t threads;
    uint64_t least_piece;
    int rounds_left;
    FillStores stores;  // streamed when the whole fill is larger than the cache
};

uint32_t fill_on_threads(RngObject* object, uint32_t slot, void* destination, uint64_t count,
                         Splitting splitting);

// The fill in `pieces` pieces, pieces >= 2, on a method that advances, whose values take
// 1 << shift words each as far as the probe saw.
uint32_t fill_split(RngObject* object, uint32_t slot, uint8_t* destination, uint64_t count,
                    uint32_t pieces, int shift, Splitting splitting) {
    std::vector<Piece> split = split_into_pieces(*object, count, pieces);
    run_pieces(
        split,
        [&] { rng_fill_stored(object, slot, destination, split[0].count, splitting.stores); },
        [&](Piece& piece) { fill_piece(piece, slot, destination, shift, splitting.stores); });

    // Each piece must start where the one before it ended. From the first that does not,
    // the rest is filled again after the last piece that did, split anew (a word that
    // the draws skip is rare, so the next split seldom meets another).
    RngObject* last = nullptr;
    const size_t misplaced = first_misplaced_piece(split, object, last);
    if (misplaced < split.size()) {
        const uint64_t first = split[misplaced].first;
        --splitting.rounds_left;
        fill_on_threads(last, slot, destination + first * rng_fill_value_bytes(slot), count - first,
                        splitting);
    }
    if (last != object) std::memcpy(object->state_area, last->state_area, sizeof last->state_area);
    return 0;
}

// Whether the object's method can be advanced at all, tried on a copy.
bool advances(const RngObject& object) {
    ObjectCopy probe(object);
    return rng_advance(&probe.object, 0, 0) == 0;
}

uint32_t fill_on_threads(RngObject* object, uint32_t slot, void* destination, uint64_t count,
                         Splitting splitting) {
    const auto pieces =
        static_cast<uint32_t>(std::min<uint64_t>(splitting.threads, count / splitting.least_piece));
    // Every refusal is rng_fill's own, and so is a fill that one thread does.
    if (pieces < 2 || destination == nullptr || splitting.rounds_left < 0) {
        return rng_fill(object, slot, destination, count);
    }
    if (const uint32_t status = rng_fill(object, slot, destination, 0); status != 0) {
        return status;
    }
    const int shift = advances(*object) ? word_shift(*object, slot) : kNoWordShift;
    if (shift == kNoWordShift) return rng_fill(object, slot, destination, count);
    try {
        return fill_split(object, slot, static_cast<uint8_t*>(destination), count, pieces, shift,
                          splitting);
    } catch (const std::bad_alloc&) {
        // No memory for the pieces: nothing is filled yet, one thread does it all.
        return rng_fill(object, slot, destination, count);
    }
}

}  // namespace

uint32_t fill_in_pieces(RngObject* object, uint32_t slot, void* destination, uint64_t count,
                        uint32_t threads, uint64_t least_piece) {
    if (threads == 0) threads = processors_available();
    const Splitting splitting{std::min(threads, kMostThreads), std::max<uint64_t>(least_piece, 1),
                              kSplitRounds, rng_fill_stores_for(slot, count)};
    return fill_on_threads(object, slot, destination, count, splitting);
}

uint32_t rng_fill_parallel(RngObject* object, uint32_t slot, void* destination, uint64_t count,
                           uint32_t threads) {
    const uint64_t least_piece = object != nullptr ? least_piece_for(*object) : 1;
    return fill_in_pieces(object, slot, destination, count, threads, least_piece);
}
