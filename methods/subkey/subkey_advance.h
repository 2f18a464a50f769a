// Advance of the SUBKEY methods: n steps subtract n times the key, modulo 2^W. The period
// is the key's: 2^W over the largest power of two dividing the key, 1 for the key 0.
#pragma once

#include "engine/word_distance.h"
#include "engine/word_source.h"

template <class G>
void subkey_advance(void* state, const WordDistance& distance) noexcept {
    typename G::State& s = state_of<G>(state);
    using Word = typename G::Word;
    s.value = static_cast<Word>(s.value - s.key * static_cast<Word>(distance.words[0]));
}

template <class G>
WordDistance subkey_period(const void* state) noexcept {
    const typename G::State& s = *static_cast<const typename G::State*>(state);
    if (s.key == 0) return WordDistance::of(1);
    return WordDistance::stride_times(1, G::kWordWidth - __builtin_ctzll(s.key));
}
