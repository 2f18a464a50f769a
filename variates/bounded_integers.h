// Unbiased integers in a range from one word each: Lemire's nearly divisionless
// multiply-and-reject ("Fast random integer generation in an interval", ACM TOMACS 2019).
// A word x of W bits and a range s (1 to 2^W) give the 2W-bit product x * s; its high half
// is a value in [0, s), and its low half says whether x lies in one of the 2^W mod s words
// that would make some values more likely than others. Those words are refused and the
// value is drawn again from further words, so every value of [0, s) comes from exactly
// floor(2^W / s) of the accepted words: exactly uniform, no modulo bias. The threshold
// 2^W mod s is computed (with a division) only when the low half is below s, which for the
// narrow ranges of everyday use almost never happens.
//
// The further words come from the value's own extension (variates/extension_words.h), a
// pure function of its first word: value i of a fill reads word i of the method's next_u64
// sequence and nothing else of it. Every range, 32-bit ones too, is taken from the 64-bit
// word, so that a 32-bit range refuses a word with a chance below 2^-32.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "engine/processor_features.h"
#include "variates/extension_words.h"

namespace variates {

// The 128-bit unsigned integer of GCC and Clang, which holds a product of two 64-bit words
// and the range 2^64.
__extension__ typedef unsigned __int128 Uint128;

// The unsigned type twice as wide as Word, which holds a product of two words.
template <class Word>
struct DoubleWidth;
template <>
struct DoubleWidth<uint8_t> {
    using type = uint16_t;
};
template <>
struct DoubleWidth<uint16_t> {
    using type = uint32_t;
};
template <>
struct DoubleWidth<uint32_t> {
    using type = uint64_t;
};
template <>
struct DoubleWidth<uint64_t> {
    using type = Uint128;
};
template <class Word>
using DoubleWidthOf = typename DoubleWidth<Word>::type;

// Lemire's map of `word` onto [0, range) for a range from 1 to 2^W (given in the double
// width, so that 2^W can be said), drawing the words that replace a refused one from
// `more` (a callable giving Word). Written over the word width so that the map can be
// enumerated whole at 8 and 16 bits.
template <class Word, class More>
Word bounded_below(Word word, DoubleWidthOf<Word> range, More&& more) {
    using Wide = DoubleWidthOf<Word>;
    constexpr int kBits = 8 * sizeof(Word);
    Wide product = Wide{word} * range;
    auto low = static_cast<Word>(product);
    if (low < range) [[unlikely]] {
        // 2^W mod s, with s = 2^W giving 0: no word is refused then.
        const Word threshold =
            range >> kBits != 0
                ? Word{0}
                : static_cast<Word>(static_cast<Word>(Word{0} - static_cast<Word>(range)) %
                                    static_cast<Word>(range));
        while (low < threshold) {
            product = Wide{static_cast<Word>(more())} * range;
            low = static_cast<Word>(product);
        }
    }
    return static_cast<Word>(product >> kBits);
}

// The value in [0, range) of a 64-bit word, its redraws from its own extension.
inline uint64_t bounded_of_word(uint64_t word, Uint128 range) noexcept {
    ExtensionWords more(word);
    return bounded_below<uint64_t>(word, range, [&more] { return more.next(); });
}

// The values offset + [0, range) of count words (out must not overlap the words): each offset +
// bounded_of_word's, in the values' unsigned type. A range below 2^32 is converted many words at a
// time on the vector path the processor and QELRNG_ISA allow, the product made of 32-bit halves.
template <class Out>
void bounded_of_words(const uint64_t* words, Out* out, size_t count, Uint128 range,
                      Out offset) noexcept;

// The paths of the narrow ranges (below 2^32), for the tests: they write offset plus the
// high half of each product and return true, or false when a word's low half may lie below
// the threshold, which leaves the caller to take that run again word by word (what they
// wrote of it then is not the values).
template <class Out>
bool narrow_bounded_portable(const uint64_t* words, Out* out, size_t count, uint32_t range,
                             Out offset) noexcept;
template <class Out>
[[gnu::target("avx2")]] bool narrow_bounded_avx2(const uint64_t* words, Out* out, size_t count,
                                                 uint32_t range, Out offset) noexcept;
template <class Out>
[[gnu::target(QELRNG_AVX512_FEATURES)]] bool narrow_bounded_avx512(const uint64_t* words, Out* out,
                                                                   size_t count, uint32_t range,
                                                                   Out offset) noexcept;

}  // namespace variates
