#include "engine/parallel_pieces.h"

#include "engine/rng_advance.h"

#if defined(__linux__)
#include <sched.h>
#endif

#include <algorithm>
#include <cstring>
#include <system_error>
#include <thread>

namespace {

// Below this many values for each further thread, starting it costs more than it saves.
constexpr uint64_t kLeastPiece = uint64_t{1} << 18;
// The jump of a linear step costs about the square of its state's bits: beyond this many
// bits, a piece is made longer by that square, so that a Twister's jump (some milliseconds)
// stays well below the time its piece takes to fill.
constexpr uint64_t kCheapJumpBits = 4096;

}  // namespace

uint32_t processors_available() {
#if defined(__linux__)
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        return static_cast<uint32_t>(std::max(1, CPU_COUNT(&set)));
    }
#endif
    return std::max(1u, std::thread::hardware_concurrency());
}

ObjectCopy::ObjectCopy(const RngObject& original) : object(original) {
    for (void*& state : object.state) {
        if (state == original.state_area) state = object.state_area;
    }
    if (original.method == &original.record) object.method = &object.record;
}

bool same_state(const RngObject& a, const RngObject& b) {
    return std::memcmp(a.state_area, b.state_area, sizeof a.state_area) == 0;
}

uint64_t least_piece_for(const RngObject& object) {
    uint64_t least_piece = kLeastPiece;
    if (object.method != nullptr && object.method->state_bits > 0) {
        const auto bits = static_cast<uint64_t>(object.method->state_bits);
        if (bits > kCheapJumpBits)
            least_piece = least_piece * bits / kCheapJumpBits * bits / kCheapJumpBits;
    }
    return least_piece;
}

uint64_t piece_start(uint64_t count, uint64_t k, uint64_t n) {
    const uint64_t start = count / n * k + count % n * k / n;
    return start - start % kPieceAlignment;
}

std::vector<Piece> split_into_pieces(const RngObject& object, uint64_t count, uint32_t pieces) {
    std::vector<Piece> split(pieces);
    for (uint32_t k = 0; k < pieces; ++k) {
        split[k].first = piece_start(count, k, pieces);
        split[k].count =
            (k + 1 < pieces ? piece_start(count, k + 1, pieces) : count) - split[k].first;
        if (k > 0) split[k].copy = std::make_unique<ObjectCopy>(object);
    }
    return split;
}

bool advance_piece(Piece& piece, uint64_t distance_low, uint64_t distance_high) {
    RngObject& object = piece.copy->object;
    piece.advance_status = rng_advance(&object, distance_low, distance_high);
    if (piece.advance_status != 0) return false;
    std::memcpy(piece.start_state, object.state_area, sizeof piece.start_state);
    return true;
}

void run_pieces(std::vector<Piece>& pieces, const std::function<void()>& fill_first,
                const std::function<void(Piece&)>& fill_further) {
    std::vector<std::thread> workers;
    workers.reserve(pieces.size());
    std::vector<size_t> left_to_caller;
    left_to_caller.reserve(pieces.size());
    for (size_t k = 1; k < pieces.size(); ++k) {
        try {
            workers.emplace_back(fill_further, std::ref(pieces[k]));
        } catch (const std::system_error&) {
            left_to_caller.push_back(k);  // no thread to be had: the caller fills it
        }
    }
    fill_first();
    for (const size_t k : left_to_caller) fill_further(pieces[k]);
    for (std::thread& worker : workers) worker.join();
}

size_t first_misplaced_piece(std::vector<Piece>& pieces, RngObject* object, RngObject*& last) {
    last = object;
    for (size_t k = 1; k < pieces.size(); ++k) {
        const Piece& piece = pieces[k];
        if (piece.advance_status != 0 ||
            std::memcmp(piece.start_state, last->state_area, sizeof piece.start_state) != 0)
            return k;
        last = &piece.copy->object;
    }
    return pieces.size();
}
