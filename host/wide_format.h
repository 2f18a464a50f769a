// The host's wide format strings: a printf-like subset read from C varargs.
//
// A directive is "%" [width] ["." precision or ".*"] [length "h" or "ll"] conversion:
//   s, S   wide text (char16_t*); with "h" narrow text (char*); ".*" takes the count first
//   i, d   int32, or int64 with "ll"          u  uint32, or uint64 with "ll"
//   x      a 32-bit word passed widened to 64 bits, or uint64 with "ll"; lower-case digits
//   g      double                             %% a percent sign
// Width right-aligns in blanks. Anything else is copied as it stands and reads nothing.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace stand_in {

// One value as a directive read it; a counted text is one value holding its characters.
using FormatArg = std::variant<int64_t, uint64_t, double, std::u16string, std::string>;

// Reads the values that the directives of format call for, in order.
std::vector<FormatArg> read_format_args(std::u16string_view format, va_list& args);

// Renders format with values read by read_format_args.
std::u16string render_format(std::u16string_view format, const std::vector<FormatArg>& args);

std::string to_utf8(std::u16string_view text);
// ASCII and Latin-1 text, one character a byte.
std::u16string widen(std::string_view text);

}  // namespace stand_in
