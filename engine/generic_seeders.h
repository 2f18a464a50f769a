// The seed slots shared by methods whose state starts with its seed word: the 64-bit set
// writes the first 64-bit word of the state, the 32-bit set the first 32-bit word. A method
// puts them straight into its record; a method with its own initialisation uses the seed
// mappings below to turn a slot argument into the seed it initialises from.
#pragma once

#include <cstdint>

#include "engine/rng_method.h"
#include "engine/word_source.h"

// Seed mappings: 0 (or a double that wants_automatic_seed: 0, below 0, missing, not a
// number or infinite) is replaced by the automatic seed of the width; seed32_from_u64 folds the
// halves together (low XOR high); a positive double goes through seed_from_double with the width's
// largest value.
uint64_t seed64_from_u64(uint64_t value);
uint64_t seed64_from_double(double value);
uint32_t seed32_from_u32(uint32_t value);
uint32_t seed32_from_u64(uint64_t value);
uint32_t seed32_from_double(double value);

// Slots writing the first 64-bit word: results 1, 2 and 1.
int32_t generic64_seed_u32(void* state, uint32_t value);
int32_t generic64_seed_u64(void* state, uint64_t value);
int32_t generic64_seed_double(void* state, double value);

// Slots writing the first 32-bit word: results 2, 1 and 1.
int32_t generic32_seed_u32(void* state, uint32_t value);
int32_t generic32_seed_u64(void* state, uint64_t value);
int32_t generic32_seed_double(void* state, double value);

// The three seed slots of a record, from one of the two sets or given.
void set_seed_slots(RngMethod* record, RngSetU32Fn u32, RngSetU64Fn u64, RngSetDoubleFn real);
void set_generic64_seed_slots(RngMethod* record);
void set_generic32_seed_slots(RngMethod* record);

// Slots of a method that initialises its whole state from one seed of its word width
// through G::seed(state, seed): the argument is mapped as above, then handed over. Results
// 2 for an argument of the method's width, 1 for the other width or a double.
template <WordSource G>
int32_t own_seed_u32(void* state, uint32_t value) {
    if constexpr (G::kWordWidth > 32) {
        G::seed(state_of<G>(state), seed64_from_u64(value));
        return 1;
    } else {
        G::seed(state_of<G>(state), seed32_from_u32(value));
        return 2;
    }
}

template <WordSource G>
int32_t own_seed_u64(void* state, uint64_t value) {
    if constexpr (G::kWordWidth > 32) {
        G::seed(state_of<G>(state), seed64_from_u64(value));
        return 2;
    } else {
        G::seed(state_of<G>(state), seed32_from_u64(value));
        return 1;
    }
}

template <WordSource G>
int32_t own_seed_double(void* state, double value) {
    if constexpr (G::kWordWidth > 32) {
        G::seed(state_of<G>(state), seed64_from_double(value));
    } else {
        G::seed(state_of<G>(state), seed32_from_double(value));
    }
    return 1;
}

template <WordSource G>
void set_own_seed_slots(RngMethod* record) {
    set_seed_slots(record, &own_seed_u32<G>, &own_seed_u64<G>, &own_seed_double<G>);
}
