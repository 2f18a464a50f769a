// rng_fill_parallel: the calling thread fills the first piece on the object itself, one
// thread for each further piece fills it on its own copy of the object. The copies are made
// before any piece is filled, each thread touches only its copy and its piece of the
// buffer, and the caller reads the copies only after joining the threads.
#include "engine/rng_fill_parallel.h"

#if defined(__linux__)
#include <sched.h>
#endif

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/rng_advance.h"
#include "engine/rng_fill.h"
#include "engine/rng_fill_stores.h"

namespace {

// Below this many values for each further thread, starting it costs more than it saves.
constexpr uint64_t kLeastPiece = uint64_t{1} << 18;
// The jump of a linear step costs about the square of its state's bits: beyond this many
// bits, a piece is made longer by that square, so that a Twister's jump (some milliseconds)
// stays well below the time its piece takes to fill.
constexpr uint64_t kCheapJumpBits = 4096;
// Pieces start at a multiple of this many values, so that no two threads write one line
// of the buffer.
constexpr uint64_t kPieceAlignment = 16;
// Values drawn to measure how many words a value of the slot takes.
constexpr uint64_t kProbeValues = 64;
// Splits of the rest after a piece that started wrong, before the rest is filled on one
// thread.
constexpr int kSplitRounds = 3;
// More threads than this are not started, however many are asked for.
constexpr uint32_t kMostThreads = 256;

// The processors this process may run on where the system says (Linux: its affinity, as
// taskset sets it), else the machine's.
uint32_t processors_available() {
#if defined(__linux__)
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        return static_cast<uint32_t>(std::max(1, CPU_COUNT(&set)));
    }
#endif
    return std::max(1u, std::thread::hardware_concurrency());
}

// A copy of an object that works on its own state area and its own record, where the
// original's pointed into the original.
struct ObjectCopy {
    RngObject object;

    explicit ObjectCopy(const RngObject& original) : object(original) {
        for (void*& state : object.state) {
            if (state == original.state_area) state = object.state_area;
        }
        if (original.method == &original.record) object.method = &object.record;
    }
};

bool same_state(const RngObject& a, const RngObject& b) {
    return std::memcmp(a.state_area, b.state_area, sizeof a.state_area) == 0;
}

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

// One piece of the buffer: its values, and for every piece but the first the copy it is
// filled on and the state that copy was advanced to.
struct Piece {
    uint64_t first = 0;
    uint64_t count = 0;
    std::unique_ptr<ObjectCopy> copy;
    uint8_t start_state[kRngStateAreaBytes];
    uint32_t advance_status = 0;
};

// The piece's first value is word first << shift, a distance of up to 65 bits.
void fill_piece(Piece& piece, uint32_t slot, uint8_t* destination, int shift, FillStores stores) {
    RngObject& object = piece.copy->object;
    const uint64_t high = shift == 0 ? 0 : piece.first >> (64 - shift);
    piece.advance_status = rng_advance(&object, piece.first << shift, high);
    if (piece.advance_status != 0) return;
    std::memcpy(piece.start_state, object.state_area, sizeof piece.start_state);
    rng_fill_stored(&object, slot, destination + piece.first * rng_fill_value_bytes(slot),
                    piece.count, stores);
}

// Piece k of n starts at value count * k / n (computed without overflow for k < n), rounded
// down to the alignment.
uint64_t piece_start(uint64_t count, uint64_t k, uint64_t n) {
    const uint64_t start = count / n * k + count % n * k / n;
    return start - start % kPieceAlignment;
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
    std::vector<Piece> split(pieces);
    for (uint32_t k = 0; k < pieces; ++k) {
        split[k].first = piece_start(count, k, pieces);
        split[k].count =
            (k + 1 < pieces ? piece_start(count, k + 1, pieces) : count) - split[k].first;
        if (k > 0) split[k].copy = std::make_unique<ObjectCopy>(*object);
    }
    std::vector<std::thread> workers;
    workers.reserve(pieces - 1);
    std::vector<uint32_t> left_to_caller;
    left_to_caller.reserve(pieces - 1);
    for (uint32_t k = 1; k < pieces; ++k) {
        try {
            workers.emplace_back(fill_piece, std::ref(split[k]), slot, destination, shift,
                                 splitting.stores);
        } catch (const std::system_error&) {
            left_to_caller.push_back(k);  // no thread to be had: the caller fills it
        }
    }
    rng_fill_stored(object, slot, destination, split[0].count, splitting.stores);
    for (const uint32_t k : left_to_caller) {
        fill_piece(split[k], slot, destination, shift, splitting.stores);
    }
    for (std::thread& worker : workers) worker.join();

    // Each piece must start where the one before it ended. From the first that does not,
    // the rest is filled again after the last piece that did, split anew (a word that
    // the draws skip is rare, so the next split seldom meets another).
    RngObject* last = object;
    for (uint32_t k = 1; k < pieces; ++k) {
        const Piece& piece = split[k];
        if (piece.advance_status != 0 ||
            std::memcmp(piece.start_state, last->state_area, sizeof piece.start_state) != 0) {
            --splitting.rounds_left;
            fill_on_threads(last, slot, destination + piece.first * rng_fill_value_bytes(slot),
                            count - piece.first, splitting);
            break;
        }
        last = &piece.copy->object;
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
    uint64_t least_piece = kLeastPiece;
    if (object != nullptr && object->method != nullptr && object->method->state_bits > 0) {
        const uint64_t bits = static_cast<uint64_t>(object->method->state_bits);
        if (bits > kCheapJumpBits)
            least_piece = least_piece * bits / kCheapJumpBits * bits / kCheapJumpBits;
    }
    return fill_in_pieces(object, slot, destination, count, threads, least_piece);
}
