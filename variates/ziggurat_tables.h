// The tables of a ziggurat (Marsaglia and Tsang, "The ziggurat method for generating random
// variables", 2000): a decreasing density on [0, inf) covered by Layers pieces of equal
// area, a base layer (a rectangle up to the tail's start r, with the tail beyond it) and
// Layers - 1 rectangles stacked on it, the top one reaching the density's peak.
//
// A word gives a layer i and a b-bit integer m; the candidate is m * width, uniform on
// layer i's rectangle [0, x[i]) where x[i] is the layer's outer edge. Candidates with
// m < inside lie within the next layer's edge, under the density at every height of the
// layer, and are values at once (about 99% of them). The rest fall in the layer's wedge:
// a height drawn between height[i] and height[i + 1] accepts the candidate if it lies under
// the density there. In the base layer the rest are the tail's share, and the variate draws
// a value beyond tail_start by its own rule.
//
// scripts/gen_ziggurat_tables.py computes the edges in 256-bit arithmetic and writes the
// tables, rounded to nearest, to normal_tables.cpp and exponential_tables.cpp.
#pragma once

#include <cstddef>
#include <cstdint>

namespace variates {

// What the first step reads of layer i, side by side so that one load brings both.
template <class Real, class Word>
struct ZigguratLayer {
    Real width;   // x[i] * 2^-b: the candidate's scale
    Word inside;  // floor(2^b * x[i + 1] / x[i]) + 1
};

template <size_t Layers, class Real, class Word>
struct ZigguratTables {
    static constexpr size_t kLayers = Layers;
    alignas(64) ZigguratLayer<Real, Word> layers[Layers];
    double height[Layers + 1];  // the density at x[i]; at x[Layers] = 0 it is 1
    double tail_start;          // r = x[1]
};

// The standard normal's: 256 layers over 52-bit candidates, and 128 layers over 24-bit
// candidates for float values (normal_tables.cpp).
extern const ZigguratTables<256, double, uint64_t> kNormalZiggurat;
extern const ZigguratTables<128, float, uint32_t> kNormalZigguratF32;
// The standard exponential's: 256 layers over 52-bit candidates (exponential_tables.cpp).
extern const ZigguratTables<256, double, uint64_t> kExponentialZiggurat;

}  // namespace variates
