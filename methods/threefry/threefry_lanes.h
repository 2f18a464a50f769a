// Several Threefry blocks at once: ThreefryLanes<Word, Bytes> is a vector of
// Bytes / sizeof(Word) words with the operations the block function uses, so that
// threefry_block<ThreefryLanes<Word, Bytes>, N> runs the same rounds on one block per lane.
// The compiler turns each operation into one vector instruction of the processor the
// calling function is built for (16 bytes: SSE2; 32 bytes: AVX2); every operation is
// inlined into that function, so none is called across the two.
#pragma once

#include <cstddef>
#include <cstdint>

#include "methods/threefry/threefry_block.h"

template <class Word, size_t Bytes>
struct ThreefryLanes {
    typedef Word Vector __attribute__((vector_size(Bytes)));
    static constexpr size_t kLanes = Bytes / sizeof(Word);
    static constexpr int kBits = 8 * sizeof(Word);

    Vector v;

    ThreefryLanes() = default;
    // Every lane holds `word`.
    [[gnu::always_inline]] ThreefryLanes(Word word) : v(Vector{} + word) {}
    [[gnu::always_inline]] static ThreefryLanes of(const Vector& vector) {
        ThreefryLanes lanes;
        lanes.v = vector;
        return lanes;
    }

    // Lane j holds j.
    [[gnu::always_inline]] static ThreefryLanes lane_numbers() {
        ThreefryLanes numbers(Word{0});
        for (size_t j = 0; j < kLanes; ++j) numbers.v[j] = static_cast<Word>(j);
        return numbers;
    }

    [[gnu::always_inline]] ThreefryLanes& operator+=(const ThreefryLanes& other) {
        v += other.v;
        return *this;
    }
    [[gnu::always_inline]] friend ThreefryLanes operator+(const ThreefryLanes& a,
                                                          const ThreefryLanes& b) {
        return of(a.v + b.v);
    }
    [[gnu::always_inline]] friend ThreefryLanes operator^(const ThreefryLanes& a,
                                                          const ThreefryLanes& b) {
        return of(a.v ^ b.v);
    }
    [[gnu::always_inline]] friend ThreefryLanes rotl(const ThreefryLanes& x, int distance) {
        return of((x.v << distance) | (x.v >> (kBits - distance)));
    }
};

// The lanes take the constants of their word.
template <class Word, size_t Bytes, size_t N>
struct ThreefryConstants<ThreefryLanes<Word, Bytes>, N> : ThreefryConstants<Word, N> {};
