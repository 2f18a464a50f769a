// Advance of the PCG methods: the LCG's affine map x -> a x + c raised to the distance's
// power (Brown, "Random number generation with arbitrary strides", 1994). The map's n-th
// power is x -> a^n x + c s_n with s_n = 1 + a + ... + a^(n - 1), and neither a^n nor s_n
// depends on the increment c, so they come from a table made at compile time, one entry
// for each 4-bit digit d at each digit position t (n = d 16^t): an advance composes the
// entries of the distance's non-zero digits, two products each, with no squaring on the
// way. The period is 2^W, so only the distance's low W bits count.
#pragma once

#include <array>

#include "engine/word_distance.h"
#include "engine/word_source.h"

template <class Word>
struct PcgPower {
    Word multiplier;  // a^n
    Word sum;         // 1 + a + ... + a^(n - 1)

    // The map of n steps followed by the map of m steps: the map of n + m steps.
    constexpr PcgPower then(const PcgPower& m) const noexcept {
        return {static_cast<Word>(multiplier * m.multiplier),
                static_cast<Word>(sum * m.multiplier + m.sum)};
    }
};

// kPowers[t][d] for d 16^t steps.
template <class Word>
using PcgPowerTable = std::array<std::array<PcgPower<Word>, 16>, 2 * sizeof(Word)>;

template <class Word>
constexpr PcgPowerTable<Word> pcg_powers(Word lcg_multiplier) {
    PcgPowerTable<Word> powers{};
    PcgPower<Word> digit_one = {lcg_multiplier, 1};  // 16^t steps
    for (auto& position : powers) {
        position[0] = {1, 0};
        for (size_t d = 1; d < 16; ++d) position[d] = position[d - 1].then(digit_one);
        digit_one = position[15].then(digit_one);
    }
    return powers;
}

template <class G>
void pcg_advance(void* state, const WordDistance& distance) noexcept {
    typename G::State& s = state_of<G>(state);
    using Word = decltype(s.state);
    static constexpr PcgPowerTable<Word> kPowers = pcg_powers<Word>(G::C::kLcg);
    auto delta = static_cast<Word>(distance.words[0]);
    PcgPower<Word> map = {1, 0};
    for (size_t t = 0; delta != 0; ++t, delta = static_cast<Word>(delta >> 4)) {
        if ((delta & 15) != 0) map = map.then(kPowers[t][delta & 15]);
    }
    s.state = static_cast<Word>(map.multiplier * s.state + map.sum * s.increment);
}
