// Several bounded integers from one word: Brackett-Rozinsky and Lemire, "Batched ranged
// random integer generation" (Software: Practice and Experience, 2024). For ranges s1..sk
// whose product P fits in a word, the word x is multiplied by s1, the high half of the
// product is the first value and its low half is multiplied by s2, and so on: the values
// are the mixed-radix digits of floor(x P / 2^W) and the last low half plays the part of
// Lemire's low half for the range P. A word whose last low half lies below 2^W mod P is
// refused and the whole batch drawn again from the next word, so every k-tuple of values
// comes from exactly floor(2^W / P) of the accepted words: exactly uniform, k values for
// one multiplication each and almost never more than one word.
//
// Written over the word width, so that a batch can be enumerated whole at 16 bits.
#pragma once

#include <cstddef>
#include <cstdint>

#include "variates/bounded_integers.h"

namespace variates {

// values[t] in [0, ranges[t]) for t < k, from `word` and, where it is refused, the words
// that `more` gives. The product of the ranges must be at most 2^W; `product` is it, or 0
// for 2^W itself.
template <class Word, class More>
void batched_below(Word word, const Word* ranges, size_t k, Word product, Word* values,
                   More&& more) {
    using Wide = DoubleWidthOf<Word>;
    constexpr int kBits = 8 * sizeof(Word);
    const auto digits = [&](Word x) {
        Word low = x;
        for (size_t t = 0; t < k; ++t) {
            const Wide m = Wide{low} * ranges[t];
            values[t] = static_cast<Word>(m >> kBits);
            low = static_cast<Word>(m);
        }
        return low;
    };
    Word low = digits(word);
    if (product != 0 && low < product) [[unlikely]] {
        const Word threshold = static_cast<Word>(static_cast<Word>(Word{0} - product) % product);
        while (low < threshold) low = digits(static_cast<Word>(more()));
    }
}

}  // namespace variates
