// Several Threefry blocks at once: ThreefryLanes<Word, Bytes, RegisterBytes> is a vector of
// Bytes / sizeof(Word) words with the operations the block function uses, so that
// threefry_block<ThreefryLanes<...>, N> runs the same rounds on one block per lane. The
// compiler turns each operation into vector instructions of the processor the calling
// function is built for, RegisterBytes at a time (16: SSE, 32: AVX2, 64: AVX-512); every
// operation is inlined into that function, so none is called across the two.
//
// Rotations by a multiple of 8 bits move whole bytes within each word, which one byte
// shuffle does in place of two shifts and an or. The blocks are written out in draw order
// (word 0 of the first lane's block first) by interleaving registers, so that no word is
// taken out of a register alone; to a buffer larger than the caches, with stores that pass
// them by (engine/streaming_stores.h).
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

#include "engine/bulk_convert.h"
#include "engine/streaming_stores.h"
#include "methods/threefry/threefry_block.h"

template <class Word, size_t Bytes, size_t RegisterBytes>
struct ThreefryLanes {
    static_assert(Bytes % RegisterBytes == 0);
    typedef Word Register __attribute__((vector_size(RegisterBytes)));
    typedef uint8_t RegisterBytesOf __attribute__((vector_size(RegisterBytes)));
    static constexpr size_t kLanes = Bytes / sizeof(Word);
    static constexpr size_t kRegisters = Bytes / RegisterBytes;
    static constexpr size_t kRegisterLanes = RegisterBytes / sizeof(Word);
    static constexpr int kBits = 8 * sizeof(Word);

    // Lane j is lane j % kRegisterLanes of register j / kRegisterLanes.
    Register v[kRegisters];

    ThreefryLanes() = default;
    // Every lane holds `word`.
    [[gnu::always_inline]] ThreefryLanes(Word word) {
        for (Register& r : v) r = Register{} + word;
    }

    // Lane j holds j.
    [[gnu::always_inline]] static ThreefryLanes lane_numbers() {
        ThreefryLanes numbers(Word{0});
        for (size_t j = 0; j < kLanes; ++j) {
            numbers.v[j / kRegisterLanes][j % kRegisterLanes] = static_cast<Word>(j);
        }
        return numbers;
    }

    [[gnu::always_inline]] ThreefryLanes& operator+=(const ThreefryLanes& other) {
        for (size_t k = 0; k < kRegisters; ++k) v[k] += other.v[k];
        return *this;
    }
    [[gnu::always_inline]] friend ThreefryLanes operator+(ThreefryLanes a, const ThreefryLanes& b) {
        return a += b;
    }
    [[gnu::always_inline]] friend ThreefryLanes operator^(ThreefryLanes a, const ThreefryLanes& b) {
        for (size_t k = 0; k < kRegisters; ++k) a.v[k] ^= b.v[k];
        return a;
    }

    template <int Distance>
    [[gnu::always_inline]] static ThreefryLanes rotl(ThreefryLanes x) {
        for (Register& r : x.v) {
            if constexpr (Distance % 8 == 0) {
                r = std::bit_cast<Register>(moved_bytes<Distance / 8>(
                    std::bit_cast<RegisterBytesOf>(r), std::make_index_sequence<RegisterBytes>{}));
            } else {
                r = (r << Distance) | (r >> (kBits - Distance));
            }
        }
        return x;
    }

    // out[j * N + i] = words[i] lane j, or the value of the 53-bit rule Rule of it
    // (engine/bulk_convert.h): the blocks in draw order, each register converted as it is.
    // Streamed, the registers are written with non-temporal stores, to an `out` aligned to 16
    // bytes.
    template <class Rule, bool Streamed, size_t N, class Out>
    [[gnu::always_inline]] static void write_in_draw_order(
        const ThreefryWords<ThreefryLanes, N>& words, Out* out) {
        static_assert(N == 2 || N == 4);
        for (size_t k = 0; k < kRegisters; ++k) {
            Register w[N];
            for (size_t i = 0; i < N; ++i) w[i] = words[i].v[k];
            Register ordered[N];
            interleave<N>(w, ordered);
            for (size_t i = 0; i < N; ++i) {
                const auto written = unit53::word_or_value<Rule>(ordered[i]);
                Out* const at = out + (k * N + i) * kRegisterLanes;
                if constexpr (Streamed) {
                    stream_bytes<sizeof written>(at, &written);
                } else {
                    std::memcpy(at, &written, sizeof written);
                }
            }
        }
    }

  private:
    // Byte b of the result comes from byte (b - Shift) mod the word's size of its word.
    template <size_t Shift, size_t... B>
    [[gnu::always_inline]] static RegisterBytesOf moved_bytes(const RegisterBytesOf& bytes,
                                                              std::index_sequence<B...>) {
        constexpr size_t kSize = sizeof(Word);
        return __builtin_shufflevector(
            bytes, bytes,
            static_cast<int>(B / kSize * kSize + (B % kSize + kSize - Shift) % kSize)...);
    }

    // The lanes of a (0 on) and b (kRegisterLanes on) that From names.
    template <int... From>
    [[gnu::always_inline]] static Register shuffle(const Register& a, const Register& b) {
        return __builtin_shufflevector(a, b, From...);
    }

    // The lanes of a and b taken in turn, from lane First on: a[First], b[First], ...
    template <size_t First, size_t... L>
    [[gnu::always_inline]] static Register zip(const Register& a, const Register& b,
                                               std::index_sequence<L...>) {
        return __builtin_shufflevector(
            a, b, static_cast<int>(First + L / 2 + (L % 2) * kRegisterLanes)...);
    }
    [[gnu::always_inline]] static void zip(const Register& a, const Register& b, Register& low,
                                           Register& high) {
        low = zip<0>(a, b, std::make_index_sequence<kRegisterLanes>{});
        high = zip<kRegisterLanes / 2>(a, b, std::make_index_sequence<kRegisterLanes>{});
    }

    // N registers of words, word i of lane j in w[i], as N registers in draw order.
    template <size_t N>
    [[gnu::always_inline]] static void interleave(const Register* w, Register* out) {
        if constexpr (N == 2) {
            zip(w[0], w[1], out[0], out[1]);
        } else if constexpr (kRegisterLanes == 4) {
            // A 4 by 4 transpose: pairs of lanes within each half register, then the halves.
            const Register t0 = shuffle<0, 4, 2, 6>(w[0], w[1]);
            const Register t1 = shuffle<1, 5, 3, 7>(w[0], w[1]);
            const Register t2 = shuffle<0, 4, 2, 6>(w[2], w[3]);
            const Register t3 = shuffle<1, 5, 3, 7>(w[2], w[3]);
            out[0] = shuffle<0, 1, 4, 5>(t0, t2);
            out[1] = shuffle<0, 1, 4, 5>(t1, t3);
            out[2] = shuffle<2, 3, 6, 7>(t0, t2);
            out[3] = shuffle<2, 3, 6, 7>(t1, t3);
        } else {
            // Words 0 and 2 interleaved, and 1 and 3, then those two interleaved.
            Register even[2], odd[2];
            zip(w[0], w[2], even[0], even[1]);
            zip(w[1], w[3], odd[0], odd[1]);
            zip(even[0], odd[0], out[0], out[1]);
            zip(even[1], odd[1], out[2], out[3]);
        }
    }
};

// The lanes take the constants of their word.
template <class Word, size_t Bytes, size_t RegisterBytes, size_t N>
struct ThreefryConstants<ThreefryLanes<Word, Bytes, RegisterBytes>, N>
    : ThreefryConstants<Word, N> {};
