// What every fill that runs on several threads shares: how many processors there are to
// run on, copies of an object that each thread may advance and fill on its own, and where
// the pieces of a split buffer start.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/rng_object.h"

// The processors this process may run on where the system says (Linux: its affinity, as
// taskset sets it), else the machine's.
uint32_t processors_available();

// A copy of an object that works on its own state area and its own record, where the
// original's pointed into the original.
struct ObjectCopy {
    RngObject object;

    explicit ObjectCopy(const RngObject& original);
};

// Whether two objects' state areas hold the same bytes.
bool same_state(const RngObject& a, const RngObject& b);

// Below this many values for each further thread, starting it costs more than it saves:
// kLeastPiece, made longer for a method whose jump is dear (a linear step of many state
// bits, whose jump costs about the square of its bits).
uint64_t least_piece_for(const RngObject& object);

// More threads than this are not started, however many are asked for.
inline constexpr uint32_t kMostThreads = 256;

// Pieces start at a multiple of this many values, so that no two threads write one line
// of the buffer.
inline constexpr uint64_t kPieceAlignment = 16;

// Piece k of n starts at value count * k / n (computed without overflow for k < n), rounded
// down to the alignment.
uint64_t piece_start(uint64_t count, uint64_t k, uint64_t n);

// One piece of a split buffer: its values, and for every piece but the first the copy it
// is filled on, the state that copy was advanced to and the status of that advance.
struct Piece {
    uint64_t first = 0;
    uint64_t count = 0;
    std::unique_ptr<ObjectCopy> copy;
    uint8_t start_state[kRngStateAreaBytes];
    uint32_t advance_status = 0;
};

// `count` values in `pieces` pieces, each but the first with its own copy of the object.
std::vector<Piece> split_into_pieces(const RngObject& object, uint64_t count, uint32_t pieces);

// Advances the piece's copy by distance_high * 2^64 + distance_low native words and notes
// the state it starts in; false when the advance is refused.
bool advance_piece(Piece& piece, uint64_t distance_low, uint64_t distance_high);

// Runs fill_further on every piece but the first, each on a thread of its own (on the
// calling thread where no thread is to be had), fill_first on the calling thread, and
// joins them all.
void run_pieces(std::vector<Piece>& pieces, const std::function<void()>& fill_first,
                const std::function<void(Piece&)>& fill_further);

// The first piece that does not start where its predecessor ended (a draw that skips a
// word moves every later start), or pieces.size() when all do; `last` is then the object
// the piece before it ended on (`object` itself for the first piece's end).
size_t first_misplaced_piece(std::vector<Piece>& pieces, RngObject* object, RngObject*& last);
