// The host's byte tables for the option scan: case folding (entry 6 of the services
// table) and character classes (entry 8).
#pragma once

#include <array>
#include <cstdint>

namespace stand_in {

inline constexpr uint8_t kClassUpper = 0x01;
inline constexpr uint8_t kClassLower = 0x02;
inline constexpr uint8_t kClassDigit = 0x04;
inline constexpr uint8_t kClassBlank = 0x08;

// ASCII letters fold to lower case; every other byte maps to itself.
extern const std::array<uint8_t, 256> kCaseFold;
// Blank, tab, line feed, vertical tab, form feed and carriage return are blanks.
extern const std::array<uint8_t, 256> kCharClass;

}  // namespace stand_in
