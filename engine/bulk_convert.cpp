#include "engine/bulk_convert.h"

#include <cstddef>

namespace {

// out[i] = mantissa(words[i] >> 11) * 2^-53, where mantissa maps the top 53 bits of a word
// to an integer no greater than 2^53.
template <class Mantissa>
void unit53_from_words(std::span<const uint64_t> words, double* out, Mantissa mantissa) noexcept {
    for (size_t i = 0; i < words.size(); ++i) {
        out[i] = scaled_by_two_to_minus53(mantissa(words[i] >> 11));
    }
}

}  // namespace

[[gnu::target_clones("avx2", "default")]] void uniform53_open_odd_run(
    std::span<const uint64_t> words, double* out) noexcept {
    unit53_from_words(words, out, [](uint64_t m) { return m | 1; });
}

[[gnu::target_clones("avx2", "default")]] void uniform53_open_closed_run(
    std::span<const uint64_t> words, double* out) noexcept {
    unit53_from_words(words, out, [](uint64_t m) { return m + 1; });
}

[[gnu::target_clones("avx2", "default")]] void uniform53_closed_open_run(
    std::span<const uint64_t> words, double* out) noexcept {
    unit53_from_words(words, out, [](uint64_t m) { return m; });
}

[[gnu::target_clones("avx2", "default")]] void uniform53_closed_even_run(
    std::span<const uint64_t> words, double* out) noexcept {
    unit53_from_words(words, out, [](uint64_t m) { return m + (m & 1); });
}
