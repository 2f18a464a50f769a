// A distance in native words, up to 2^256 - 1: wide enough for any advance (128 bits) and
// for a substream index (64 bits) times a stride of up to 2^192 words.
#pragma once

#include <array>
#include <cstdint>

struct WordDistance {
    static constexpr int kWords = 4;
    std::array<uint64_t, kWords> words{};  // least significant first

    static constexpr WordDistance of(uint64_t low, uint64_t high = 0) noexcept {
        return {{low, high, 0, 0}};
    }

    // index * 2^shift, for shifts up to 192.
    static constexpr WordDistance stride_times(uint64_t index, int shift) noexcept {
        WordDistance d;
        const int word = shift / 64;
        const int bit = shift % 64;
        d.words[word] = index << bit;
        if (bit != 0 && word + 1 < kWords) d.words[word + 1] = index >> (64 - bit);
        return d;
    }

    constexpr bool is_zero() const noexcept {
        return (words[0] | words[1] | words[2] | words[3]) == 0;
    }

    constexpr bool bit(int i) const noexcept { return ((words[i / 64] >> (i % 64)) & 1) != 0; }

    // The number of bits up to the highest one bit (0 for a zero distance).
    constexpr int bit_length() const noexcept {
        for (int w = kWords - 1; w >= 0; --w) {
            if (words[w] != 0) return 64 * w + 64 - __builtin_clzll(words[w]);
        }
        return 0;
    }

    // The `width` bits from bit `offset` on, for widths of 32 or 64 that divide the offset.
    constexpr uint64_t chunk(int offset, int width) const noexcept {
        if (offset >= 64 * kWords) return 0;
        const uint64_t word = words[offset / 64] >> (offset % 64);
        return width == 64 ? word : word & ((uint64_t{1} << width) - 1);
    }

    // The distance modulo m, for 0 < m < 2^32, in 32-bit steps so that nothing overflows.
    constexpr uint64_t remainder(uint64_t m) const noexcept {
        uint64_t r = 0;
        for (int w = kWords - 1; w >= 0; --w) {
            r = ((r << 32) | (words[w] >> 32)) % m;
            r = ((r << 32) | (words[w] & 0xFFFFFFFFULL)) % m;
        }
        return r;
    }

    // The distance divided by 2^shift, for shifts from 0 to 255.
    constexpr WordDistance shifted_down(int shift) const noexcept {
        WordDistance d;
        const int word = shift / 64;
        const int bit = shift % 64;
        for (int w = 0; w + word < kWords; ++w) {
            d.words[w] = words[w + word] >> bit;
            if (bit != 0 && w + word + 1 < kWords) d.words[w] |= words[w + word + 1] << (64 - bit);
        }
        return d;
    }

    // The distance plus a word, wrapping at 2^256.
    constexpr WordDistance plus(uint64_t value) const noexcept {
        WordDistance d = *this;
        uint64_t carry = value;
        for (uint64_t& w : d.words) {
            w += carry;
            carry = w < carry ? 1 : 0;
            if (carry == 0) break;
        }
        return d;
    }

    // The distance minus a word no greater than it.
    constexpr WordDistance minus(uint64_t value) const noexcept {
        WordDistance d = *this;
        uint64_t borrow = value;
        for (uint64_t& w : d.words) {
            const uint64_t before = w;
            w -= borrow;
            borrow = before < borrow ? 1 : 0;
            if (borrow == 0) break;
        }
        return d;
    }

    // Whether the distance is below another.
    constexpr bool below(const WordDistance& other) const noexcept {
        for (int w = kWords - 1; w >= 0; --w) {
            if (words[w] != other.words[w]) return words[w] < other.words[w];
        }
        return false;
    }

    // Whether the distance is below a word.
    constexpr bool below(uint64_t value) const noexcept {
        return (words[1] | words[2] | words[3]) == 0 && words[0] < value;
    }
};
