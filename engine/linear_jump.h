// Jumps of F2-linear word recurrences (Haramoto, Matsumoto, Nishimura, Panneton and
// L'Ecuyer, "Efficient jump ahead for F2-linear random number generators", 2008): n steps
// of a linear step T are the polynomial x^n modulo T's characteristic polynomial, evaluated
// at T on the state by Horner's rule. The characteristic polynomial is found once from the
// step itself, by Berlekamp-Massey over bit 0 of the words it makes.
//
// A recurrence type L offers:
//   typename L::Word, static constexpr size_t L::kWords     the window: the last kWords
//                                                           words made, oldest first
//   static Word L::next(const Word* window)                 the next word from a window
// The words run on in one buffer, so that a window is always kWords words in a row: the
// sum in Horner's rule is then one run of exclusive-ors.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/gf2_polynomial.h"
#include "engine/murmur3.h"
#include "engine/word_distance.h"

// to[i] ^= from[i] for i below count; chosen for the processor's widest vectors.
void xor_words(uint32_t* __restrict to, const uint32_t* __restrict from, size_t count) noexcept;
void xor_words(uint64_t* __restrict to, const uint64_t* __restrict from, size_t count) noexcept;

namespace linear_jump_detail {

// The words a run of steps makes before the window moves back to the buffer's start.
inline constexpr size_t kRunWords = 2048;

// A window with room to run on: the window at `start`, the next words after it.
template <class L>
struct RunningWindow {
    using Word = typename L::Word;
    std::array<Word, L::kWords + kRunWords> words;
    size_t start = 0;

    explicit RunningWindow(const Word* window) noexcept {
        std::copy(window, window + L::kWords, words.begin());
    }
    Word* window() noexcept { return words.data() + start; }
    void step() noexcept {
        if (start == kRunWords) {
            std::copy(words.begin() + kRunWords, words.end(), words.begin());
            start = 0;
        }
        words[start + L::kWords] = L::next(words.data() + start);
        ++start;
    }
};

}  // namespace linear_jump_detail

// The characteristic polynomial of L's step, from twice as many bits as its window holds,
// the window starting from words without special structure.
template <class L>
Gf2Modulus characteristic_modulus() {
    using Word = typename L::Word;
    constexpr size_t kCount = 2 * L::kWords * 8 * sizeof(Word);
    std::array<Word, L::kWords> start{};
    for (size_t i = 0; i < L::kWords; ++i) start[i] = static_cast<Word>(fmix64(i + 1));
    linear_jump_detail::RunningWindow<L> w(start.data());
    std::array<uint64_t, kCount / 64 + 1> bits{};
    for (size_t i = 0; i < kCount; ++i) {
        w.step();
        if ((w.window()[L::kWords - 1] & 1) != 0) bits[i / 64] |= uint64_t{1} << (i % 64);
    }
    return Gf2Modulus(minimal_polynomial(bits, kCount));
}

// Moves the window (kWords words, oldest first) forward by `distance` steps: one by one
// when that is cheaper than the polynomial, else by Horner's rule with q = x^(distance - 1)
// and one step more. Horner's rule runs on q's coefficients kHornerBits at a time (the
// sliding window of Haramoto et al.): with the table of h(T) s for every h of degree below
// kHornerBits, made from the windows s, T s, ... that the words from s run through, the sum
// takes kHornerBits steps and one table entry per piece instead of an exclusive-or per
// coefficient. The last step drops what lies outside the polynomial's part of the window:
// bits that the step never reads again (the low bits of a Twister's oldest word), which a
// polynomial cannot move.
template <class L>
void jump(typename L::Word* window, const WordDistance& distance, const Gf2Modulus& modulus) {
    using Word = typename L::Word;
    constexpr size_t kWords = L::kWords;
    constexpr int kHornerBits = 7;
    constexpr size_t kEntries = size_t{1} << kHornerBits;
    linear_jump_detail::RunningWindow<L> sum(window);
    const auto direct = static_cast<uint64_t>(2 * modulus.degree());
    if (distance.below(direct)) {
        for (uint64_t n = 0; n < distance.words[0]; ++n) sum.step();
        std::copy(sum.window(), sum.window() + kWords, window);
        return;
    }
    const Gf2Words q = modulus.power_of_x(distance.minus(1));
    // table[h] = sum over the one bits j of h of T^j s.
    std::vector<Word> table(kEntries * kWords, Word{0});
    linear_jump_detail::RunningWindow<L> from(window);
    for (int j = 0; j < kHornerBits; ++j) {
        const size_t bit = size_t{1} << j;
        for (size_t h = 0; h < bit; ++h) {
            Word* entry = table.data() + (h | bit) * kWords;
            std::copy(from.window(), from.window() + kWords, entry);
            xor_words(entry, table.data() + h * kWords, kWords);
        }
        from.step();
    }
    auto piece = [&q](int i) {
        // Coefficients kHornerBits i to kHornerBits (i + 1) - 1 of q.
        const int bit = kHornerBits * i;
        uint64_t v = q[bit / 64] >> (bit % 64);
        if (bit % 64 + kHornerBits > 64 && bit / 64 + 1 < static_cast<int>(kGf2Words)) {
            v |= q[bit / 64 + 1] << (64 - bit % 64);
        }
        return static_cast<size_t>(v & (kEntries - 1));
    };
    int top = (modulus.degree() - 1) / kHornerBits;
    while (top > 0 && piece(top) == 0) --top;
    std::copy(table.data() + piece(top) * kWords, table.data() + (piece(top) + 1) * kWords,
              sum.window());
    for (int i = top - 1; i >= 0; --i) {
        for (int j = 0; j < kHornerBits; ++j) sum.step();
        if (const size_t h = piece(i); h != 0) {
            xor_words(sum.window(), table.data() + h * kWords, kWords);
        }
    }
    sum.step();
    std::copy(sum.window(), sum.window() + kWords, window);
}
