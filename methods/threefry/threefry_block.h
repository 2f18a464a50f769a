// The Threefry block function of Salmon, Moraes, Dror and Shaw ("Parallel random numbers:
// as easy as 1, 2, 3", SC 2011), as published with Random123: the Threefish-256 mixing and
// key schedule without its tweak, applied to an N-word counter under an N-word key, with
// 20 rounds and a key injection after every fourth round. It is a bijection of the counter
// for each key, so a counter run through all its values yields every block exactly once.
//
// One rule serves the three widths used here: 2 words of 64 bits, 2 of 32 and 4 of 64.
// Only the rotation constants and the key-schedule parity differ between them. Each round
// and injection is a compile-time instance, so the twenty rounds unroll completely and
// the function has no loops, tables or memory beyond its arguments.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

template <class Word, size_t N>
using ThreefryWords = std::array<Word, N>;

// The rotation distances of round r are rotation[r mod 8]: one per mixing pair.
template <class Word, size_t N>
struct ThreefryConstants;

template <>
struct ThreefryConstants<uint64_t, 2> {
    static constexpr uint64_t parity = 0x1BD11BDAA9FC1A22;
    static constexpr int rotation[8][1] = {{16}, {42}, {12}, {31}, {16}, {32}, {24}, {21}};
};

template <>
struct ThreefryConstants<uint32_t, 2> {
    static constexpr uint32_t parity = 0x1BD11BDA;
    static constexpr int rotation[8][1] = {{13}, {15}, {26}, {6}, {17}, {29}, {16}, {24}};
};

template <>
struct ThreefryConstants<uint64_t, 4> {
    static constexpr uint64_t parity = 0x1BD11BDAA9FC1A22;
    static constexpr int rotation[8][2] = {{14, 16}, {52, 57}, {23, 40}, {5, 37},
                                           {25, 33}, {46, 12}, {58, 22}, {32, 32}};
};

inline constexpr int kThreefryRounds = 20;
inline constexpr int kThreefryRoundsPerInjection = 4;

namespace threefry_detail {

// One mixing pair: a += b; b = rotl(b, distance) ^ a. A vector of words
// (threefry_lanes.h) stands for a word with its own rotation by a constant distance.
template <class Word, int Distance>
[[gnu::always_inline]] inline void mix(Word& a, Word& b) noexcept {
    a += b;
    if constexpr (std::is_integral_v<Word>) {
        b = std::rotl(b, Distance) ^ a;
    } else {
        b = Word::template rotl<Distance>(b) ^ a;
    }
}

// Round r. Two words form one pair. Four words form two pairs, (0, 1) and (2, 3) in even
// rounds and (0, 3) and (2, 1) in odd rounds: the word permutation of Threefish-256.
template <class Word, size_t N, int Round>
[[gnu::always_inline]] inline void round(ThreefryWords<Word, N>& x) noexcept {
    constexpr auto& distance = ThreefryConstants<Word, N>::rotation[Round % 8];
    if constexpr (N == 2) {
        mix<Word, distance[0]>(x[0], x[1]);
    } else if constexpr (Round % 2 == 0) {
        mix<Word, distance[0]>(x[0], x[1]);
        mix<Word, distance[1]>(x[2], x[3]);
    } else {
        mix<Word, distance[0]>(x[0], x[3]);
        mix<Word, distance[1]>(x[2], x[1]);
    }
}

// Key injection s: word i gains schedule word (s + i) mod (N + 1), the last word also s.
template <class Word, size_t N, int S, size_t... I>
[[gnu::always_inline]] inline void inject(ThreefryWords<Word, N>& x,
                                          const ThreefryWords<Word, N + 1>& schedule,
                                          std::index_sequence<I...>) noexcept {
    ((x[I] += schedule[(S + I) % (N + 1)]), ...);
    x[N - 1] += static_cast<Word>(S);
}

template <class Word, size_t N, int S>
[[gnu::always_inline]] inline void inject(ThreefryWords<Word, N>& x,
                                          const ThreefryWords<Word, N + 1>& schedule) noexcept {
    inject<Word, N, S>(x, schedule, std::make_index_sequence<N>{});
}

// Rounds 4g to 4g + 3, then injection g + 1.
template <class Word, size_t N, int Group>
[[gnu::always_inline]] inline void round_group(
    ThreefryWords<Word, N>& x, const ThreefryWords<Word, N + 1>& schedule) noexcept {
    constexpr int first = Group * kThreefryRoundsPerInjection;
    round<Word, N, first>(x);
    round<Word, N, first + 1>(x);
    round<Word, N, first + 2>(x);
    round<Word, N, first + 3>(x);
    inject<Word, N, Group + 1>(x, schedule);
}

template <class Word, size_t N, int... Group>
[[gnu::always_inline]] inline void round_groups(ThreefryWords<Word, N>& x,
                                                const ThreefryWords<Word, N + 1>& schedule,
                                                std::integer_sequence<int, Group...>) noexcept {
    (round_group<Word, N, Group>(x, schedule), ...);
}

// The key words, then their parity: the XOR of all of them and the schedule constant.
template <class Word, size_t N, size_t... I>
[[gnu::always_inline]] inline ThreefryWords<Word, N + 1> key_schedule(
    const ThreefryWords<Word, N>& key, std::index_sequence<I...>) noexcept {
    return {key[I]..., (ThreefryConstants<Word, N>::parity ^ ... ^ key[I])};
}

}  // namespace threefry_detail

// The block of `counter` under `key`.
template <class Word, size_t N>
[[gnu::always_inline]] inline ThreefryWords<Word, N> threefry_block(
    const ThreefryWords<Word, N>& counter, const ThreefryWords<Word, N>& key) noexcept {
    const ThreefryWords<Word, N + 1> schedule =
        threefry_detail::key_schedule<Word, N>(key, std::make_index_sequence<N>{});
    ThreefryWords<Word, N> x = counter;
    threefry_detail::inject<Word, N, 0>(x, schedule);
    threefry_detail::round_groups<Word, N>(
        x, schedule,
        std::make_integer_sequence<int, kThreefryRounds / kThreefryRoundsPerInjection>{});
    return x;
}
