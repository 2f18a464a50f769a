// The steps a ziggurat variate takes on its word, written once for every ziggurat in
// variates/ and for both word widths. A shape names its tables and how it reads a word:
//
//   struct Shape {
//       using Word = uint64_t;  // or uint32_t
//       using Real = double;    // or float: the value's type
//       static constexpr const ZigguratTables<...>& kTables = ...;
//       static constexpr unsigned kCandidateShift;  // m = word >> kCandidateShift
//       static constexpr bool kSigned;              // whether bit kSignBit gives the sign
//       static constexpr unsigned kSignBit;
//       static Real reference(Word word) noexcept;  // the whole variate, one word
//   };
//
// The lowest bits of the word pick the layer, the top bits form m. The vector paths
// (ziggurat_spans.h) take exactly these steps, lane by lane.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

namespace variates {

template <class Shape>
constexpr typename Shape::Word kLayerMask = Shape::kTables.kLayers - 1;

// The layer a word picks.
template <class Shape>
[[gnu::always_inline]] inline size_t layer_of(typename Shape::Word word) noexcept {
    return static_cast<size_t>(word & kLayerMask<Shape>);
}

// Whether the word's candidate lies within the next layer's edge: a value at once.
template <class Shape>
[[gnu::always_inline]] inline bool candidate_inside(typename Shape::Word word) noexcept {
    return (word >> Shape::kCandidateShift) < Shape::kTables.layers[layer_of<Shape>(word)].inside;
}

// The word's candidate, m * width of its layer: m converts exactly, the product rounds once.
template <class Shape>
[[gnu::always_inline]] inline typename Shape::Real candidate_of(
    typename Shape::Word word) noexcept {
    using Real = typename Shape::Real;
    return static_cast<Real>(word >> Shape::kCandidateShift) *
           Shape::kTables.layers[layer_of<Shape>(word)].width;
}

// x with the sign the word gives (its sign bit flipped when the word's bit kSignBit is set),
// or x itself for a shape without a sign.
template <class Shape>
[[gnu::always_inline]] inline typename Shape::Real with_sign_of(typename Shape::Word word,
                                                                typename Shape::Real x) noexcept {
    using Word = typename Shape::Word;
    if constexpr (Shape::kSigned) {
        constexpr unsigned kTopBit = sizeof(Word) * 8 - 1;
        const Word flip = static_cast<Word>((word >> Shape::kSignBit) << kTopBit);
        return std::bit_cast<typename Shape::Real>(std::bit_cast<Word>(x) ^ flip);
    } else {
        return x;
    }
}

// A uniform in [0, 1) from a word's top 53 bits.
inline double unit_closed_open(uint64_t word) noexcept {
    return static_cast<double>(word >> 11) * 0x1p-53;
}

// A uniform in (0, 1] from a word's top 53 bits, whose logarithm is finite.
inline double unit_open_closed(uint64_t word) noexcept {
    return static_cast<double>((word >> 11) + 1) * 0x1p-53;
}

// Whether a height drawn from `word` between the layer's two heights lies under the
// density, whose value at the candidate is `density`.
template <class Tables>
inline bool wedge_accepts(const Tables& tables, size_t layer, double density,
                          uint64_t word) noexcept {
    const double low = tables.height[layer];
    const double height = low + unit_closed_open(word) * (tables.height[layer + 1] - low);
    return height < density;
}

}  // namespace variates
