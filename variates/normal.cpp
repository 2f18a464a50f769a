// The standard normal by the ziggurat (Marsaglia and Tsang 2000). A double's word:
//   bits 0-7    the layer (256 layers),
//   bit 8       the sign,
//   bits 12-63  m, the 52-bit candidate (bits 9-11 are not read).
// A float's 32-bit word: bits 0-6 the layer (128 layers), bit 7 the sign, bits 8-31 m.
//
// A refused candidate continues on the refused word's extension words: a wedge's height
// takes one of them, a new candidate the next (for floats its high half), and the tail
// beyond r two per try of Marsaglia's method (1964): x = -log(u1) / r, y = -log(u2) with
// u1, u2 in (0, 1], accepted when 2y > x^2, giving r + x with the sign of the candidate's
// word. The logarithms and the density exp(-x^2 / 2) are deterministic_math.h's.
#include "variates/normal.h"

#include "variates/deterministic_math.h"
#include "variates/extension_words.h"
#include "variates/ziggurat_spans.h"
#include "variates/ziggurat_steps.h"
#include "variates/ziggurat_tables.h"

namespace variates {
namespace {

struct Normal64 {
    using Word = uint64_t;
    using Real = double;
    static constexpr const auto& kTables = kNormalZiggurat;
    static constexpr unsigned kCandidateShift = 12;
    static constexpr bool kSigned = true;
    static constexpr unsigned kSignBit = 8;
    static double reference(uint64_t word) noexcept { return standard_normal(word); }
    static uint64_t next_candidate(ExtensionWords& more) noexcept { return more.next(); }
};

struct Normal32 {
    using Word = uint32_t;
    using Real = float;
    static constexpr const auto& kTables = kNormalZigguratF32;
    static constexpr unsigned kCandidateShift = 8;
    static constexpr bool kSigned = true;
    static constexpr unsigned kSignBit = 7;
    static float reference(uint32_t word) noexcept { return standard_normal_f32(word); }
    // A refused float's next candidate word is the high half of an extension word, as a
    // 64-bit method gives a 32-bit word.
    static uint32_t next_candidate(ExtensionWords& more) noexcept {
        return static_cast<uint32_t>(more.next() >> 32);
    }
};

double normal_density(double x) noexcept {
    return deterministic_exp(-0.5 * (x * x));
}

// A value beyond r of the normal's tail, by Marsaglia's method.
double normal_tail(double r, ExtensionWords& more) noexcept {
    for (;;) {
        const double x = -deterministic_log(unit_open_closed(more.next())) / r;
        const double y = -deterministic_log(unit_open_closed(more.next()));
        if (y + y > x * x) return r + x;
    }
}

// The value of a word whose candidate is refused, on its extension words. The loop ends:
// every word of the extension sequence appears within 2^64 draws, and words whose candidate
// lies inside its layer are accepted.
template <class Shape>
[[gnu::noinline]] typename Shape::Real normal_after_refusal(typename Shape::Word word) noexcept {
    using Real = typename Shape::Real;
    const auto& tables = Shape::kTables;
    ExtensionWords more(word);
    for (typename Shape::Word candidate = word;; candidate = Shape::next_candidate(more)) {
        const Real x = candidate_of<Shape>(candidate);
        if (candidate_inside<Shape>(candidate)) return with_sign_of<Shape>(candidate, x);
        const size_t layer = layer_of<Shape>(candidate);
        if (layer == 0) {
            const double tail = normal_tail(tables.tail_start, more);
            return with_sign_of<Shape>(candidate, static_cast<Real>(tail));
        }
        if (wedge_accepts(tables, layer, normal_density(x), more.next()))
            return with_sign_of<Shape>(candidate, x);
    }
}

template <class Shape>
[[gnu::always_inline]] inline typename Shape::Real normal_of(typename Shape::Word word) noexcept {
    if (candidate_inside<Shape>(word)) [[likely]]
        return with_sign_of<Shape>(word, candidate_of<Shape>(word));
    return normal_after_refusal<Shape>(word);
}

}  // namespace

double standard_normal(uint64_t word) noexcept {
    return normal_of<Normal64>(word);
}

float standard_normal_f32(uint32_t word) noexcept {
    return normal_of<Normal32>(word);
}

void standard_normals_on(InstructionSet path, std::span<const uint64_t> words,
                         double* out) noexcept {
    ziggurat_values<Normal64>(path, words, out);
}

void standard_normals_f32_on(InstructionSet path, std::span<const uint32_t> words,
                             float* out) noexcept {
    ziggurat_values<Normal32>(path, words, out);
}

void standard_normals(std::span<const uint64_t> words, double* out) noexcept {
    standard_normals_on(selected_instruction_set(), words, out);
}

void standard_normals_f32(std::span<const uint32_t> words, float* out) noexcept {
    standard_normals_f32_on(selected_instruction_set(), words, out);
}

}  // namespace variates
