// Vectors of lanes pass only between functions inlined into one another, never across a
// call, so GCC's note that passing them changes with the instruction set does not apply.
#pragma GCC diagnostic ignored "-Wpsabi"

#include "methods/subkey/subkey_bulk_words.h"

#include <immintrin.h>

#include <algorithm>
#include <cstring>

#include "engine/bulk_convert.h"
#include "engine/processor_features.h"
#include "engine/streaming_stores.h"

namespace {

template <class Rule, class W>
using Output = unit53::WordOrValue<Rule, W>;

// Writes value - key, value - 2 key, ... as words, or as the values of the 53-bit rule
// Rule, and returns the last word (value when count is 0). Two vectors of consecutive words
// at a time, so that their two subtractions do not wait for each other; a rule's values
// are converted in the vectors. Streamed: the vectors are stored past the caches, to an
// `out` aligned to 16 bytes. Inlined into a function built for each instruction set.
template <class Rule, class W, bool Streamed = false>
[[gnu::always_inline]] inline W weyl_lanes(W value, W key, Output<Rule, W>* out,
                                           size_t count) noexcept {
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
        const auto first_out = unit53::word_or_value<Rule>(first);
        const auto second_out = unit53::word_or_value<Rule>(second);
        if constexpr (Streamed) {
            stream_bytes<kBytes>(out + i, &first_out);
            stream_bytes<kBytes>(out + i + kLanes, &second_out);
        } else {
            std::memcpy(out + i, &first_out, kBytes);
            std::memcpy(out + i + kLanes, &second_out, kBytes);
        }
        first -= two_steps;
        second -= two_steps;
    }
    // Fewer than two vectors' worth are left: the next words, as the vectors hold them.
    Output<Rule, W> rest[2 * kLanes];
    const auto first_out = unit53::word_or_value<Rule>(first);
    const auto second_out = unit53::word_or_value<Rule>(second);
    std::memcpy(rest, &first_out, kBytes);
    std::memcpy(rest + kLanes, &second_out, kBytes);
    std::copy(rest, rest + (count - i), out + i);
    return static_cast<W>(value - count * key);
}

template <class Rule, class W, bool Streamed>
W weyl_baseline(W value, W key, Output<Rule, W>* out, size_t count) noexcept {
    return weyl_lanes<Rule, W, Streamed>(value, key, out, count);
}

template <class Rule, class W, bool Streamed>
[[gnu::target("avx2")]] W weyl_avx2(W value, W key, Output<Rule, W>* out, size_t count) noexcept {
    return weyl_lanes<Rule, W, Streamed>(value, key, out, count);
}

template <class Rule, class W, bool Streamed = false>
W weyl_run(W value, W key, Output<Rule, W>* out, size_t count) noexcept {
    return processor_has_avx2() ? weyl_avx2<Rule, W, Streamed>(value, key, out, count)
                                : weyl_baseline<Rule, W, Streamed>(value, key, out, count);
}

}  // namespace

template <class W>
void SubKeyBulkWords<W>::words(typename SubKey<W>::State& s, W* out, size_t count) noexcept {
    s.value = weyl_run<void, W>(s.value, s.key, out, count);
}

// The words before `out`'s next 16-byte boundary are stored as usual, the rest streamed.
template <>
void SubKeyBulkWords<uint64_t>::streamed_words(SubKey64::State& s, uint64_t* out,
                                               size_t count) noexcept {
    const size_t head = std::min(count, (16 - reinterpret_cast<uintptr_t>(out) % 16) % 16 / 8);
    s.value = weyl_run<void, uint64_t>(s.value, s.key, out, head);
    s.value = weyl_run<void, uint64_t, true>(s.value, s.key, out + head, count - head);
    _mm_sfence();
}

template <class W>
template <class Rule>
void SubKeyBulkWords<W>::values(typename SubKey<W>::State& s, double* out, size_t count) noexcept {
    s.value = weyl_run<Rule, W>(s.value, s.key, out, count);
}

template struct SubKeyBulkWords<uint32_t>;
template struct SubKeyBulkWords<uint64_t>;
template void SubKeyBulkWords<uint64_t>::values<unit53::OpenOdd>(SubKey64::State&, double*,
                                                                 size_t) noexcept;
template void SubKeyBulkWords<uint64_t>::values<unit53::OpenClosed>(SubKey64::State&, double*,
                                                                    size_t) noexcept;
template void SubKeyBulkWords<uint64_t>::values<unit53::ClosedOpen>(SubKey64::State&, double*,
                                                                    size_t) noexcept;
template void SubKeyBulkWords<uint64_t>::values<unit53::ClosedEven>(SubKey64::State&, double*,
                                                                    size_t) noexcept;
