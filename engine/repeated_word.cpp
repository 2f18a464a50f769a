#include "engine/repeated_word.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace {

constexpr int kWordsCompared = 1024;

// True when every one of the next kWordsCompared words is the first.
bool draws_one_word(const RngMethod& m, void* state) {
    const uint64_t first = m.next_u64(state);
    for (int i = 1; i < kWordsCompared; ++i) {
        if (m.next_u64(state) != first) return false;
    }
    return true;
}

}  // namespace

bool rng_repeats_one_word(RngObject* object) {
    // The hardware keeps no state; a state beyond the area is none the engine made.
    const uint64_t bytes = object->state_size;
    if (bytes == 0 || bytes > kRngStateAreaBytes) return false;
    // The slots draw on the method's state alone: a copy of it puts the object back.
    std::array<uint8_t, kRngStateAreaBytes> here;
    std::memcpy(here.data(), object->state[0], bytes);
    const bool repeats = draws_one_word(*object->method, object->state[0]);
    std::memcpy(object->state[0], here.data(), bytes);
    return repeats;
}
