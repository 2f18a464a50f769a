// Bulk draws beside the method record: rng_fill writes `count` values of one slot of an
// object's method into a buffer in one call and leaves the object exactly where `count`
// calls of that slot would have left it. It works on any RngObject and changes nothing in
// the record or the object's layout.
#pragma once

#include <cstdint>

#include "engine/rng_object.h"

extern "C" {

// The slots rng_fill draws from, by their number in the method record (describe is 1), and
// 0 for the object's own uniform function. next_u32 fills uint32_t values, next_u64
// uint64_t values, every other slot doubles.
enum RngFillSlot : uint32_t {
    kRngSlotStandard = 0,
    kRngSlotNextU32 = 15,
    kRngSlotNextU64 = 16,
    kRngSlotUniformDefault = 17,
    kRngSlotUniformNative = 18,
    kRngSlotUniformClosedDefault = 19,
    kRngSlotUniform32OpenReject = 20,
    kRngSlotUniform32OpenMid = 21,
    kRngSlotUniform32OpenClosed = 22,
    kRngSlotUniform32ClosedOpen = 23,
    kRngSlotUniform32ClosedEven = 24,
    kRngSlotUniform53OpenReject = 25,
    kRngSlotUniform53OpenOdd = 26,
    kRngSlotUniform53OpenClosed = 27,
    kRngSlotUniform53ClosedOpen = 28,
    kRngSlotUniform53ClosedEven = 29,
    kRngSlotUniform64OpenReject = 30,
    kRngSlotUniform64OpenOdd = 31,
    kRngSlotUniform64OpenClosed = 32,
    kRngSlotUniform64ClosedOpen = 33,
    kRngSlotUniform64Closed = 34,
    kRngSlotUniformFull = 35,
};

// Fills `destination` with `count` values of the slot. Returns 0; kStatusNoObject for a
// null object, one without a state area, or a null destination with a count above 0;
// kStatusUnknownSlot for a number that names no drawing slot; kStatusEmptySlot when the object's
// method leaves the slot empty. Nothing is written and nothing drawn when the result is not 0. A
// count of 0 checks the slot and draws nothing.
uint32_t rng_fill(RngObject* object, uint32_t slot, void* destination, uint64_t count);

// rng_fill of next_u32 or next_u64 (slot kRngSlotNextU32 or kRngSlotNextU64) with the words
// as rng_advance counts them: the same words, except on the 32-bit Twisters, whose draws
// pass over a zero word (about one in 2^32) that these words keep. A fill of `count` of them
// moves the object exactly as rng_advance by `count` native words (twice that for 64-bit
// words of a 32-bit method). The same statuses as rng_fill; kStatusUnknownSlot for any
// other slot.
uint32_t rng_fill_counted(RngObject* object, uint32_t slot, void* destination, uint64_t count);

}  // extern "C"
