// Jumps of F2-linear word recurrences (Haramoto, Matsumoto, Nishimura, Panneton and
// L'Ecuyer, "Efficient jump ahead for F2-linear random number generators", 2008): n steps
// of a linear step T are the polynomial x^n modulo T's characteristic polynomial, evaluated
// at T on the state. The characteristic polynomial is found once from the
// step itself, by Berlekamp-Massey over bit 0 of the words it makes.
//
// A recurrence type L offers:
//   typename L::Word, static constexpr size_t L::kWords     the window: the last kWords
//                                                           words made, oldest first
//   static Word L::next(const Word* window)                 the next word from a window
// The words run on in one buffer, so that a window is always kWords words in a row.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/bit_plane_sums.h"
#include "engine/gf2_polynomial.h"
#include "engine/murmur3.h"
#include "engine/word_distance.h"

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
// when that is cheaper than the polynomial, else with q = x^(distance - 1) and one step
// more. q(T) s is the sum of T^i s over q's one coefficients i, and T^i s is the window
// i words on in the run of words from s, so word j of the sum is the sum of run[i + j]:
// bit plane by bit plane, a correlation of q with the plane (engine/bit_plane_sums.h). The
// last step drops what lies outside the polynomial's part of the window: bits that the step
// never reads again (the low bits of a Twister's oldest word), which a polynomial cannot
// move.
template <class L>
void jump(typename L::Word* window, const WordDistance& distance, const Gf2Modulus& modulus) {
    using Word = typename L::Word;
    constexpr size_t kWords = L::kWords;
    constexpr size_t kPlanes = 8 * sizeof(Word);
    const auto direct = static_cast<uint64_t>(2 * modulus.degree());
    if (distance.below(direct)) {
        linear_jump_detail::RunningWindow<L> sum(window);
        for (uint64_t n = 0; n < distance.words[0]; ++n) sum.step();
        std::copy(sum.window(), sum.window() + kWords, window);
        return;
    }
    const Gf2Words q = modulus.power_of_x(distance.minus(1));
    const auto degree = static_cast<size_t>(modulus.degree());
    // The run from s to the newest word of T^(degree - 1) s, and its planes, in buffers each
    // thread keeps for its next jump.
    thread_local std::vector<Word> run;
    thread_local std::vector<uint64_t> planes;
    run.resize(degree - 1 + kWords);
    std::copy(window, window + kWords, run.begin());
    for (size_t n = kWords; n < run.size(); ++n) run[n] = L::next(run.data() + (n - kWords));
    const size_t q_words = (degree + 63) / 64;
    const size_t sum_words = (kWords + 63) / 64;
    const size_t plane_words = bit_plane_words(run.size(), q_words, sum_words);
    planes.resize(kPlanes * plane_words);
    bit_planes(std::span<const Word>(run), planes.data(), plane_words);
    std::vector<uint64_t> sums(kPlanes * sum_words);
    plane_correlations(q.data(), q_words, planes.data(), plane_words, kPlanes, sums.data(),
                       sum_words);
    std::array<Word, kWords + 1> landed;
    words_of_planes(sums.data(), sum_words, std::span<Word>(landed.data(), kWords));
    landed[kWords] = L::next(landed.data());
    std::copy(landed.begin() + 1, landed.end(), window);
}
