// The 32-bit Mersenne Twister family: MT19937 (Matsumoto and Nishimura, 1998) with its
// block regeneration and tempering as published. MT1998 fills the state with the 1998
// initialisation (words[k] = 69069 * words[k-1]), MT32 (installed as MT2002) with the 2002
// initialisation (1812433253, position added), and MTHYBRID picks between them by the
// seed's low 13 bits. Period 2^19937 - 1, equidistributed in 623 dimensions at 32 bits.
// One departure from the published output: a tempered word of zero is skipped, so every
// word, and every uniform built from one, is non-zero. Known weaknesses: the output is
// linear over GF(2) and fails linear complexity and binary rank tests; a state with few one
// bits takes many draws to recover; the all-zero word vector (1998 initialisation from 0,
// or byte seeding with zero bytes) stays all zero, and a draw from it gives up after
// kMaxRejectDraws zero words and returns 0.
// Keys and streams rehash every state word with MurmurHash3.
#pragma once

#include <cstdint>

#include "engine/uniform.h"

struct Mt32 {
    static constexpr int32_t kWordWidth = 32;
    static constexpr int32_t kWords = 624;
    static constexpr int32_t kMiddle = 397;

    struct State {
        uint32_t words[kWords];
        int32_t index;  // the next word to temper; kWords or more: regenerate first
    };

    // Rewrites all 624 words with the MT19937 recurrence and restarts the index.
    static void regenerate(State& s) noexcept;

    static uint32_t temper(uint32_t y) noexcept {
        y ^= y >> 11;
        y ^= (y << 7) & 0x9D2C5680U;
        y ^= (y << 15) & 0xEFC60000U;
        return y ^ (y >> 18);
    }

    // The common case of a draw: a non-zero word left in the block, tempered. Every
    // tempering step is a bijection that keeps 0, so a word tempers to zero exactly when
    // it is zero, and the test needs no tempering. Draws nothing and returns false when
    // the block is used up or the word is zero.
    static bool try_next32(State& s, uint32_t& word) noexcept {
        // Compared unsigned, so that an index no seeding wrote cannot reach outside.
        const auto index = static_cast<uint32_t>(s.index);
        if (index >= static_cast<uint32_t>(kWords)) [[unlikely]]
            return false;
        const uint32_t raw = s.words[index];
        if (raw == 0) [[unlikely]]
            return false;
        s.index = static_cast<int32_t>(index + 1);
        word = temper(raw);
        return true;
    }

    // The next non-zero tempered word; regeneration and zero words are handled out of
    // line, so that the common case needs no stack frame.
    static uint32_t next32(State& s) noexcept {
        uint32_t word;
        if (try_next32(s, word)) [[likely]]
            return word;
        return draw_after(s, 0);
    }

    // The draw once `drawn` words have been drawn and skipped: regenerates when the block is
    // used up and skips zero words, giving up with 0 after kMaxRejectDraws words in all.
    static uint32_t draw_after(State& s, int drawn) noexcept;
};

static_assert(sizeof(Mt32::State) == 2500);

// The family's traditional uniform, the records' uniform_native: the non-zero word times
// the largest double below 2^-32, so that it stays below 1. A template over the word
// source, as the conversions are, so that a bulk fill applies the same rule.
template <Words32Source S>
double mt32_native_uniform(void* state) noexcept {
    constexpr double kScale = 0x1.fffffffffffffp-33;
    return convert_next32<S>(state, [](uint32_t y) { return y * kScale; });
}

// The initialisations: fill the words from s; the next draw regenerates.
void mt_seed_1998(Mt32::State& state, uint32_t s) noexcept;
void mt_seed_2002(Mt32::State& state, uint32_t s) noexcept;
// MTHYBRID: the 1998 initialisation when s has any of its low 13 bits set, else 2002.
void mt_seed_hybrid(Mt32::State& state, uint32_t s) noexcept;
