// Fixed-size text fields of the static blocks, built at compile time.
#pragma once

#include <array>
#include <cstddef>

// A field of Width characters and a NUL: prefix, then value, then blanks.
template <size_t Width, size_t PrefixSize, size_t ValueSize>
constexpr std::array<char, Width + 1> blank_padded(const char (&prefix)[PrefixSize],
                                                   const char (&value)[ValueSize]) {
    static_assert(PrefixSize - 1 + ValueSize - 1 <= Width, "the text does not fit its field");
    std::array<char, Width + 1> field{};
    size_t at = 0;
    for (size_t i = 0; i + 1 < PrefixSize; ++i) field[at++] = prefix[i];
    for (size_t i = 0; i + 1 < ValueSize; ++i) field[at++] = value[i];
    while (at < Width) field[at++] = ' ';
    return field;
}
