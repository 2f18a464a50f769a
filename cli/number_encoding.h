// How one drawn number looks in each output format:
//   dec  integers in decimal, doubles as "%.17g", floats as "%.9g", one a line;
//   hex  0x and 8 (32-bit) or 16 (64-bit) lower-case digits, a double as its bit pattern;
//   raw  the number's bytes, little-endian, 4 or 8 of them, nothing between.
#pragma once

#include <bit>
#include <charconv>
#include <cstddef>
#include <cstdint>

#include "cli/cli_request.h"

namespace qelrng_cli {

// Room enough for any number in any format.
inline constexpr size_t kEncodedMax = 32;

// The unsigned word that stands for a value in hex and raw output.
inline uint32_t word_of(uint32_t value) {
    return value;
}
inline uint64_t word_of(uint64_t value) {
    return value;
}
inline uint64_t word_of(double value) {
    return std::bit_cast<uint64_t>(value);
}
inline uint32_t word_of(float value) {
    return std::bit_cast<uint32_t>(value);
}
inline uint64_t word_of(int64_t value) {
    return static_cast<uint64_t>(value);
}

// Writes the value into `out` (kEncodedMax bytes) and returns the bytes written.
template <DrawFormat F, class T>
size_t encode(T value, char* out) {
    if constexpr (F == DrawFormat::dec) {
        std::to_chars_result end{};
        if constexpr (std::is_floating_point_v<T>) {
            // Enough digits to read every value back: 17 for a double, 9 for a float.
            constexpr int kPrecision = sizeof(T) == 8 ? 17 : 9;
            end = std::to_chars(out, out + kEncodedMax - 1, value, std::chars_format::general,
                                kPrecision);
        } else {
            end = std::to_chars(out, out + kEncodedMax - 1, value);
        }
        *end.ptr = '\n';
        return static_cast<size_t>(end.ptr + 1 - out);
    } else {
        const auto word = word_of(value);
        constexpr size_t kBytes = sizeof word;
        if constexpr (F == DrawFormat::hex) {
            constexpr char kDigits[] = "0123456789abcdef";
            out[0] = '0';
            out[1] = 'x';
            for (size_t i = 0; i < 2 * kBytes; ++i) {
                out[2 + i] = kDigits[(word >> (4 * (2 * kBytes - 1 - i))) & 0xF];
            }
            out[2 + 2 * kBytes] = '\n';
            return 3 + 2 * kBytes;
        } else {
            for (size_t i = 0; i < kBytes; ++i) out[i] = static_cast<char>(word >> (8 * i));
            return kBytes;
        }
    }
}

}  // namespace qelrng_cli
