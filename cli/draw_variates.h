// The variates a person can draw in place of a slot's numbers, by name, each with the
// parameters it takes:
//   normal       --mean M --sd S (0, 1)            doubles
//   normal_f32   --mean M --sd S (0, 1)            float32 values
//   exponential  --scale X (1)                     doubles
//   uniform      --low A --high B ([0, 1))         doubles in [A, B)
//   uniform_f32  --low A --high B ([0, 1))         float32 values in [A, B)
//   integers     --low L --high H (0, 2^63 - 1)    64-bit integers in [L, H]
//   permutation  (none)                            0 .. count - 1 in a uniform order
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace qelrng_cli {

enum class VariateKind {
    normal,
    normal_f32,
    exponential,
    uniform,
    uniform_f32,
    integers,
    permutation
};

struct DrawVariate {
    std::string_view name;
    VariateKind kind;
    std::string_view parameters;  // the options it takes, e.g. "--mean and --sd"
};

// Every variate, in the order above.
std::span<const DrawVariate> draw_variates();
// The variate of that name, or null.
const DrawVariate* find_draw_variate(std::string_view name);

// The parameters as given on the command line, each read when the variate is known.
struct VariateOptions {
    std::optional<std::string> mean, sd, scale, low, high;
};

// The parameters a variate is drawn with, read from their options and checked to be
// numbers of the right kind; the domain (sd >= 0, low < high, ...) is the variate's own
// check when it is drawn.
struct VariateParameters {
    double mean = 0.0;
    double sd = 1.0;
    double scale = 1.0;
    double low = 0.0;
    double high = 1.0;
    int64_t low_integer = 0;
    int64_t high_integer = INT64_MAX;
};

}  // namespace qelrng_cli
