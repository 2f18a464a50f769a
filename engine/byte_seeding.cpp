// Seeding a state from a byte string.
#include "engine/byte_seeding.h"

#include <algorithm>
#include <cstring>

#include "engine/murmur3.h"

namespace {

constexpr size_t kWordBytes = 8;

uint64_t load_word(const uint8_t* state, size_t j) {
    uint64_t word;
    std::memcpy(&word, state + kWordBytes * j, sizeof word);
    return word;
}

void store_word(uint8_t* state, size_t j, uint64_t word) {
    std::memcpy(state + kWordBytes * j, &word, sizeof word);
}

}  // namespace

int32_t seed_state_from_bytes(void* state, size_t state_bytes, const uint8_t* bytes, int32_t length,
                              int32_t mode) {
    if (length <= 0 || bytes == nullptr) return 0;
    auto* target = static_cast<uint8_t*>(state);
    const auto n = static_cast<size_t>(length);
    if (n >= state_bytes) {
        std::memcpy(target, bytes, state_bytes);
        return 2;
    }
    if ((mode & kSeedBytesRepeat) != 0) {
        for (size_t offset = 0; offset < state_bytes; offset += n)
            std::memcpy(target + offset, bytes, std::min(n, state_bytes - offset));
        return kSeedBytesRepeated;
    }
    std::memcpy(target, bytes, n);
    if ((mode & kSeedBytesExact) != 0) return 1;

    // A short string is one word, padded with zero bytes.
    const size_t first_word_end = std::min(kWordBytes, state_bytes);
    if (n < first_word_end) std::memset(target + n, 0, first_word_end - n);
    // Spread the k words the string filled over the rest: word[k + j] = fmix64(word[j]).
    const size_t words = state_bytes / kWordBytes;
    const size_t k = std::max<size_t>(n / kWordBytes, 1);
    if (words >= 2 && k < words) {
        for (size_t j = 0; j + k < words; ++j)
            store_word(target, k + j, fmix64(load_word(target, j)));
    }
    return 4;
}

bool at_zero_fixed_point(const uint8_t* state, size_t state_bytes, ZeroFixedPoint fixed_point) {
    // The low 31 bits of the first word, little-endian: bytes 0 to 2 and the low 7 bits of 3.
    constexpr size_t kLow31Bytes = 3;
    constexpr uint8_t kBit31 = 0x80;
    size_t first = 0;
    if (fixed_point == ZeroFixedPoint::beyond_low_31_bits) {
        if ((state[kLow31Bytes] & kBit31) != 0) return false;
        first = kLow31Bytes + 1;
    }
    return std::all_of(state + first, state + state_bytes, [](uint8_t b) { return b == 0; });
}

int32_t seed_bytes_refused(void*, const uint8_t*, int32_t length, int32_t) {
    return length <= 0 ? 0 : -1;
}
