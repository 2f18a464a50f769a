#include "methods/subkey/subkey_bulk_words.h"

#include <algorithm>
#include <cstring>

namespace {

// Writes value - key, value - 2 key, ... and returns the last of them (value when count is
// 0). Two vectors of consecutive words at a time, so that their two subtractions do not
// wait for each other. Inlined into a function built for each instruction set.
template <class W>
[[gnu::always_inline]] inline W weyl_lanes(W value, W key, W* out, size_t count) noexcept {
    constexpr size_t kBytes = 32;
    constexpr size_t kLanes = kBytes / sizeof(W);
    typedef W Lanes __attribute__((vector_size(kBytes)));
    Lanes first;
    for (size_t j = 0; j < kLanes; ++j) first[j] = static_cast<W>(value - (j + 1) * key);
    const Lanes step = Lanes{} + static_cast<W>(kLanes * key);
    Lanes second = first - step;
    const Lanes two_steps = step + step;
    size_t i = 0;
    for (; i + 2 * kLanes <= count; i += 2 * kLanes) {
        std::memcpy(out + i, &first, kBytes);
        std::memcpy(out + i + kLanes, &second, kBytes);
        first -= two_steps;
        second -= two_steps;
    }
    // Fewer than two vectors' worth are left: the next words, as the vectors hold them.
    W rest[2 * kLanes];
    std::memcpy(rest, &first, kBytes);
    std::memcpy(rest + kLanes, &second, kBytes);
    std::copy(rest, rest + (count - i), out + i);
    return static_cast<W>(value - count * key);
}

[[gnu::target_clones("avx2", "default")]] uint64_t weyl_words(uint64_t value, uint64_t key,
                                                              uint64_t* out,
                                                              size_t count) noexcept {
    return weyl_lanes(value, key, out, count);
}

[[gnu::target_clones("avx2", "default")]] uint32_t weyl_words(uint32_t value, uint32_t key,
                                                              uint32_t* out,
                                                              size_t count) noexcept {
    return weyl_lanes(value, key, out, count);
}

}  // namespace

template <class W>
void SubKeyBulkWords<W>::words(typename SubKey<W>::State& s, W* out, size_t count) noexcept {
    s.value = weyl_words(s.value, s.key, out, count);
}

template struct SubKeyBulkWords<uint32_t>;
template struct SubKeyBulkWords<uint64_t>;
