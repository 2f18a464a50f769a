// Doubles from many words at once, exactly as the 53-bit conversion rules make them one at
// a time, in a form the compiler vectorises. The baseline instruction set has no packed
// conversion from 64-bit integers to doubles, so an integer m up to 2^53 is scaled by 2^-53
// in two halves, each placed in the mantissa of a power of two whose last mantissa bit is
// worth what the half's lowest bit is worth in the result:
//
//   (2^31 + high * 2^-21) - (2^31 + 1/2) + (1/2 + low * 2^-53) = m * 2^-53
//
// with high = m >> 32 and low the lower 32 bits. The subtraction's result, a multiple of
// 2^-21 below 1 in magnitude, and the sum, m * 2^-53 itself, are both doubles, so neither
// operation rounds.
//
// Each step is written once for a word and for a vector of words (GCC's vector types,
// whose operators act lane by lane), so that a bulk word source can convert its words in
// the registers it computed them in.
#pragma once

#include <bit>
#include <cstdint>
#include <span>
#include <type_traits>

#include "engine/uniform.h"

// The double of a word, the vector of doubles of the same size of a vector of words.
template <class Words>
struct UnitOfWords {
    typedef double type __attribute__((vector_size(sizeof(Words))));
};
template <>
struct UnitOfWords<uint64_t> {
    using type = double;
};
template <class Words>
using UnitOf = typename UnitOfWords<Words>::type;

// m * 2^-53 for m up to 2^53, of a word or of each lane of a vector of words.
template <class Words>
[[gnu::always_inline]] inline UnitOf<Words> scaled_by_two_to_minus53(Words m) noexcept {
    using Unit = UnitOf<Words>;
    constexpr uint64_t kTwoTo31Bits = 0x41E0000000000000ULL;  // bit 0 of its mantissa: 2^-21
    constexpr uint64_t kOneHalfBits = 0x3FE0000000000000ULL;  // bit 0 of its mantissa: 2^-53
    const Unit high = std::bit_cast<Unit>(Words(kTwoTo31Bits | (m >> 32)));
    const Unit low = std::bit_cast<Unit>(Words(kOneHalfBits | (m & 0xFFFFFFFFULL)));
    return (high - (0x1p31 + 0.5)) + low;
}

namespace unit53 {

// The value the map Map makes of a word, or of each word of a vector: unit53::of_word's,
// by the scaling above.
template <class Map, class Words>
[[gnu::always_inline]] inline UnitOf<Words> value(Words words) noexcept {
    return scaled_by_two_to_minus53(Words(Map::mantissa(Words(words >> 11))));
}

// What a bulk word source writes of a word, or of each lane of a vector of words: the words
// themselves (Rule void), or the values of the 53-bit rule Rule.
template <class Rule, class Words>
[[gnu::always_inline]] inline auto word_or_value(Words words) noexcept {
    if constexpr (std::is_void_v<Rule>) {
        return words;
    } else {
        return value<Rule>(words);
    }
}

template <class Rule, class Word>
using WordOrValue = decltype(word_or_value<Rule>(Word{}));

}  // namespace unit53

// The nearest double to x * 2^-64, of a word or of each lane of a vector of words, as
// scaled_word64 makes it. The halves are placed in the mantissas of 2^84 and 2^52, so that
// high - (2^84 + 2^52) = (x >> 32) * 2^32 - 2^52 exactly; adding the low half's 2^52 + low
// gives x, rounded once. Scaling by 2^-64 rounds nothing for the words the 64-bit
// open-interval rule accepts (1 and up).
template <class Words>
[[gnu::always_inline]] inline UnitOf<Words> scaled_by_two_to_minus64(Words x) noexcept {
    using Unit = UnitOf<Words>;
    constexpr uint64_t kTwoTo84Bits = 0x4530000000000000ULL;  // bit 0 of its mantissa: 2^32
    constexpr uint64_t kTwoTo52Bits = 0x4330000000000000ULL;  // bit 0 of its mantissa: 1
    const Unit high = std::bit_cast<Unit>(Words(kTwoTo84Bits | (x >> 32)));
    const Unit low = std::bit_cast<Unit>(Words(kTwoTo52Bits | (x & 0xFFFFFFFFULL)));
    return ((high - (0x1p84 + 0x1p52)) + low) * kTwoToMinus64;
}

// The 32-bit rules' values, (x + offset) * 2^-32 with an offset of 0, 1/2, 1, or 1 for an
// odd x (which raises it to the next even number): x is placed in the mantissa of 2^52,
// where 2^52 + x - 2^52 is x exactly, and x + offset, below 2^33, and its scaling by a
// power of two are exact too.
namespace unit32 {

struct ClosedOpen {
    template <class Words>
    static auto offset(Words) noexcept {
        return 0.0;
    }
};
struct OpenMid {
    template <class Words>
    static auto offset(Words) noexcept {
        return 0.5;
    }
};
struct OpenClosed {
    template <class Words>
    static auto offset(Words) noexcept {
        return 1.0;
    }
};
struct ClosedEven {
    template <class Words>
    static auto offset(Words x) noexcept {
        return static_cast<double>(x & 1);
    }
};

template <class Map>
[[gnu::always_inline]] inline double value(uint32_t x) noexcept {
    constexpr uint64_t kTwoTo52Bits = 0x4330000000000000ULL;  // bit 0 of its mantissa: 1
    const double exact = std::bit_cast<double>(kTwoTo52Bits | x) - 0x1p52;
    return (exact + Map::offset(x)) * kTwoToMinus32;
}

}  // namespace unit32

// out[i] = the value the map Map (one of unit53's four) makes of words[i], in the widest
// vector registers the processor has.
template <class Map>
void unit53_values(std::span<const uint64_t> words, double* out) noexcept;

// out[i] = the value the 64-bit open-interval rule makes of words[i] if it accepts it; true
// when it accepts every word, so that the run holds one value for each word. Where it
// refuses one, the values written are no more than a scratch the caller draws over.
bool open64_values(std::span<const uint64_t> words, double* out) noexcept;

// out[i] = the value the map Map (one of unit32's four) makes of words[i].
template <class Map>
void unit32_values(std::span<const uint32_t> words, double* out) noexcept;

// out[i] = the value the 32-bit open-interval rule makes of words[i], x * 2^-32; true when
// no word is 0, which that rule refuses.
bool open32_values(std::span<const uint32_t> words, double* out) noexcept;

// The rules that convert whole runs of words at once: Run::values(words, out) writes the
// value of each word and says whether each word made one (engine/fill.h converts a run
// that holds a refused word again, a value at a time). Run::Word is the word they take.
template <class Map>
struct Unit53Run {
    using Word = uint64_t;
    static bool values(std::span<const uint64_t> words, double* out) noexcept {
        unit53_values<Map>(words, out);
        return true;
    }
};

struct Open64Run {
    using Word = uint64_t;
    static bool values(std::span<const uint64_t> words, double* out) noexcept {
        return open64_values(words, out);
    }
};

template <class Map>
struct Unit32Run {
    using Word = uint32_t;
    static bool values(std::span<const uint32_t> words, double* out) noexcept {
        unit32_values<Map>(words, out);
        return true;
    }
};

struct Open32Run {
    using Word = uint32_t;
    static bool values(std::span<const uint32_t> words, double* out) noexcept {
        return open32_values(words, out);
    }
};
