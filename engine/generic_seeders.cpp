// Seed mappings and the seed slots that write a state's first word.
#include "engine/generic_seeders.h"

#include <cstring>

#include "engine/seed_sources.h"

namespace {

constexpr uint64_t kLargest64 = ~uint64_t{0};
constexpr uint64_t kLargest32 = 0xFFFFFFFF;

template <class Word>
void write_first_word(void* state, Word word) {
    std::memcpy(state, &word, sizeof word);
}

}  // namespace

uint64_t seed64_from_u64(uint64_t value) {
    return value != 0 ? value : clock_seed64();
}

uint64_t seed64_from_double(double value) {
    if (wants_automatic_seed(value)) return clock_seed64();
    return double_to_u64(seed_from_double(value, kLargest64));
}

uint32_t seed32_from_u32(uint32_t value) {
    return value != 0 ? value : clock_seed32();
}

uint32_t seed32_from_u64(uint64_t value) {
    if (value == 0) return clock_seed32();
    return static_cast<uint32_t>(value ^ (value >> 32));
}

uint32_t seed32_from_double(double value) {
    if (wants_automatic_seed(value)) return clock_seed32();
    return static_cast<uint32_t>(double_to_u64(seed_from_double(value, kLargest32)));
}

int32_t generic64_seed_u32(void* state, uint32_t value) {
    write_first_word(state, seed64_from_u64(value));
    return 1;
}

int32_t generic64_seed_u64(void* state, uint64_t value) {
    write_first_word(state, seed64_from_u64(value));
    return 2;
}

int32_t generic64_seed_double(void* state, double value) {
    write_first_word(state, seed64_from_double(value));
    return 1;
}

int32_t generic32_seed_u32(void* state, uint32_t value) {
    write_first_word(state, seed32_from_u32(value));
    return 2;
}

int32_t generic32_seed_u64(void* state, uint64_t value) {
    write_first_word(state, seed32_from_u64(value));
    return 1;
}

int32_t generic32_seed_double(void* state, double value) {
    write_first_word(state, seed32_from_double(value));
    return 1;
}

void set_seed_slots(RngMethod* record, RngSetU32Fn u32, RngSetU64Fn u64, RngSetDoubleFn real) {
    record->seed_u32 = u32;
    record->seed_u64 = u64;
    record->seed_double = real;
}

void set_generic64_seed_slots(RngMethod* record) {
    set_seed_slots(record, &generic64_seed_u32, &generic64_seed_u64, &generic64_seed_double);
}

void set_generic32_seed_slots(RngMethod* record) {
    set_seed_slots(record, &generic32_seed_u32, &generic32_seed_u64, &generic32_seed_double);
}
