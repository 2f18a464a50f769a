// Carry-less multiplication of two 64-bit words in software, for the processors without
// PCLMULQDQ: the 127-bit product over GF(2), one partial product per bit of b.
#pragma once

#include <cstdint>

struct CarryLessProduct {
    uint64_t low = 0;
    uint64_t high = 0;
};

inline CarryLessProduct carry_less_product(uint64_t a, uint64_t b) noexcept {
    CarryLessProduct p;
    for (int j = 0; j < 64; ++j) {
        const uint64_t take = 0 - ((b >> j) & 1);
        p.low ^= (a << j) & take;
        if (j != 0) p.high ^= (a >> (64 - j)) & take;
    }
    return p;
}
