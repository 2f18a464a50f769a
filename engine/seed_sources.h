// Where automatic seeds come from: the debug override setting "yvbug.RNGSEED", else the
// processor's RDRAND instruction, else the host clock mixed with system and task data.
// A method's seeding slot calls clock_seed64 (64-bit words) or clock_seed32 (32-bit words)
// when it is given 0, and seed_from_double to map a seed given as a double into its range.
#pragma once

#include <cstdint>

#include "engine/double_words.h"

// The host clock: the first of the two doubles system_info reports minus the second.
double clock_read();

// True when the host's processor record reports RDRAND. Asked afresh on every call.
bool hw_available();

// One RDRAND word. The processor is asked at most 10 times; a word it never delivered
// reads as 0, which sends automatic seeding on to the clock.
uint32_t hw_draw32();
uint64_t hw_draw64();

// The override as a 64-bit word when it is set; else a hardware or clock seed of at most
// 53 significant bits.
uint64_t clock_seed64();

// The low 32 bits of the override when they are not 0; else a hardware or clock seed in
// 0 to 2^31 - 2.
uint32_t clock_seed32();

// Whether a seed given as a double asks for the automatic seed: a missing value, 0 or
// below, not a number and the infinities (no number to seed with, nor a mantissa to map).
bool wants_automatic_seed(double x);

// A seed given as a double: 0.0 for one that wants the automatic seed; x itself when it is
// a whole number within `largest`; otherwise x's mantissa spread over 1 to the largest seed
// (at most 2^53). A result outside 1 to that limit is reported with message 0x8C7FE819.
double seed_from_double(double x, uint64_t largest);
