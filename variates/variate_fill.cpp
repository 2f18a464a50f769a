// The variate fill: the calling thread fills the first piece on the object itself, one
// thread for each further piece fills it on its own copy of the object, advanced to the
// piece's first word. The copies are made before any piece is filled, each thread touches
// only its copy and its piece of the output, and the caller reads the copies only after
// joining the threads.
#include "variates/variate_fill.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "engine/parallel_pieces.h"
#include "engine/rng_advance.h"
#include "engine/rng_fill.h"
#include "settings/message_ids.h"
#include "variates/bounded_integers.h"

namespace variates {
namespace {

// The words of one chunk: 16 KiB, half the first-level cache, so that a chunk's words are
// still there when they are converted.
constexpr size_t kChunkBytes = 16 * 1024;

uint32_t slot_of(WordWidth width) {
    return width == WordWidth::k64 ? kRngSlotNextU64 : kRngSlotNextU32;
}

size_t word_bytes(WordWidth width) {
    return width == WordWidth::k64 ? sizeof(uint64_t) : sizeof(uint32_t);
}

// The native words (those rng_advance counts) of `words` words of the width, as a 128-bit
// distance: a word may take two or three of the method's own.
struct Distance {
    uint64_t low;
    uint64_t high;
};

Distance native_distance(const RngObject& object, uint64_t words, WordWidth width) {
    const Uint128 native = Uint128{words} * native_words_per_word(*object.method, width);
    return {static_cast<uint64_t>(native), static_cast<uint64_t>(native >> 64)};
}

// The variate's values in chunks, on the calling thread: words drawn with rng_fill_counted into the
// output itself where a value is as wide as a word, else into a chunk on the stack, each
// chunk converted as soon as it is drawn.
void fill_in_chunks(RngObject* object, const Variate& variate, uint8_t* out, uint64_t count) {
    const size_t bytes = word_bytes(variate.width);
    const size_t chunk_words = kChunkBytes / bytes;
    const bool in_place = variate.in_place && variate.value_bytes == bytes;
    alignas(64) uint8_t chunk[kChunkBytes];
    for (uint64_t done = 0; done < count;) {
        const auto length = static_cast<size_t>(std::min<uint64_t>(chunk_words, count - done));
        uint8_t* values = out + done * variate.value_bytes;
        uint8_t* words = in_place ? values : chunk;
        draw_words(object, variate.width, words, length, rng_fill_counted);
        variate.convert(words, values, length, variate.parameters);
        done += length;
    }
}

void fill_piece(Piece& piece, const Variate& variate, uint8_t* out) {
    const Distance distance = native_distance(piece.copy->object, piece.first, variate.width);
    if (!advance_piece(piece, distance.low, distance.high)) return;
    fill_in_chunks(&piece.copy->object, variate, out + piece.first * variate.value_bytes,
                   piece.count);
}

void fill_split(RngObject* object, const Variate& variate, uint8_t* out, uint64_t count,
                uint32_t pieces) {
    std::vector<Piece> split = split_into_pieces(*object, count, pieces);
    run_pieces(
        split, [&] { fill_in_chunks(object, variate, out, split[0].count); },
        [&](Piece& piece) { fill_piece(piece, variate, out); });

    // Each piece must start where the one before it ended. The words are those the advance
    // counts, so they do; a piece that did not would have the rest filled again on this
    // thread after the last piece that did, rather than give other values.
    RngObject* last = nullptr;
    const size_t misplaced = first_misplaced_piece(split, object, last);
    if (misplaced < split.size()) {
        const uint64_t first = split[misplaced].first;
        fill_in_chunks(last, variate, out + first * variate.value_bytes, count - first);
    }
    if (last != object) std::memcpy(object->state_area, last->state_area, sizeof last->state_area);
}

// Whether the object's method can be advanced at all, tried on a copy.
bool advances(const RngObject& object) {
    ObjectCopy probe(object);
    return rng_advance(&probe.object, 0, 0) == 0;
}

}  // namespace

uint32_t fill(RngObject* object, const Variate& variate, void* out, uint64_t count,
              uint32_t threads, uint64_t least_piece) {
    // Every refusal is rng_fill's own: it is asked before anything is drawn.
    if (const uint32_t status = rng_fill(object, slot_of(variate.width), out, 0); status != 0)
        return status;
    if (count == 0) return 0;
    if (out == nullptr) return kStatusNoObject;
    if (threads == 0) threads = processors_available();
    if (least_piece == kOwnLeastPiece) least_piece = least_piece_for(*object);
    const auto pieces = static_cast<uint32_t>(
        std::min<uint64_t>(std::min(threads, kMostThreads), count / least_piece));
    auto* bytes = static_cast<uint8_t*>(out);
    if (pieces >= 2 && advances(*object)) {
        try {
            fill_split(object, variate, bytes, count, pieces);
            return 0;
        } catch (const std::bad_alloc&) {
            // No memory for the pieces: nothing is filled yet, one thread does it all.
        }
    }
    fill_in_chunks(object, variate, bytes, count);
    return 0;
}

uint32_t skip(RngObject* object, uint64_t values, WordWidth width) {
    if (object == nullptr || object->method == nullptr) return kStatusNoObject;
    const Distance distance = native_distance(*object, values, width);
    return rng_advance(object, distance.low, distance.high);
}

}  // namespace variates
