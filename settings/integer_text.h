// Reading a whole number from a setting's text.
#pragma once

#include <cstdint>
#include <optional>

// The largest magnitude an integer text may have: 2^53, the last whole number a double
// holds exactly.
inline constexpr int64_t kIntegerTextLimit = 9007199254740992;

// Parses count characters as: blanks, one optional sign, at least one decimal digit, an
// optional decimal point followed only by zeros, then only blanks up to the end. A positive
// number above the limit reads as the limit; a negative one fails. Nothing on any other text.
std::optional<int64_t> parse_integer_text(const char16_t* text, int32_t count);
