// The standard exponential by the ziggurat (Marsaglia and Tsang 2000). A word:
//   bits 0-7    the layer (256 layers),
//   bits 12-63  m, the 52-bit candidate (bits 8-11 are not read).
// A refused candidate continues on the refused word's extension words: a wedge's height
// takes one of them, a new candidate the next. The tail beyond r needs no rule of its own:
// the exponential forgets what it has passed, so a value beyond r is r plus a new standard
// exponential, which the next extension word starts. The density exp(-x) is
// deterministic_math.h's.
#include "variates/exponential.h"

#include "variates/deterministic_math.h"
#include "variates/extension_words.h"
#include "variates/ziggurat_spans.h"
#include "variates/ziggurat_steps.h"
#include "variates/ziggurat_tables.h"

namespace variates {
namespace {

struct Exponential64 {
    using Word = uint64_t;
    using Real = double;
    static constexpr const auto& kTables = kExponentialZiggurat;
    static constexpr unsigned kCandidateShift = 12;
    static constexpr bool kSigned = false;
    [[maybe_unused]] static constexpr unsigned kSignBit = 0;  // no sign: never read
    static double reference(uint64_t word) noexcept { return standard_exponential(word); }
};

// The value of a word whose candidate is refused, on its extension words. The loop ends:
// every word of the extension sequence appears within 2^64 draws, and words whose candidate
// lies inside its layer are accepted.
[[gnu::noinline]] double exponential_after_refusal(uint64_t word) noexcept {
    const auto& tables = Exponential64::kTables;
    ExtensionWords more(word);
    double passed = 0.0;  // the tail starts passed on the way: r for each
    for (uint64_t candidate = word;; candidate = more.next()) {
        const double x = candidate_of<Exponential64>(candidate);
        if (candidate_inside<Exponential64>(candidate)) return passed + x;
        const size_t layer = layer_of<Exponential64>(candidate);
        if (layer == 0) {
            passed += tables.tail_start;
        } else if (wedge_accepts(tables, layer, deterministic_exp(-x), more.next())) {
            return passed + x;
        }
    }
}

}  // namespace

double standard_exponential(uint64_t word) noexcept {
    if (candidate_inside<Exponential64>(word)) [[likely]]
        return candidate_of<Exponential64>(word);
    return exponential_after_refusal(word);
}

void standard_exponentials_on(InstructionSet path, std::span<const uint64_t> words,
                              double* out) noexcept {
    ziggurat_values<Exponential64>(path, words, out);
}

void standard_exponentials(std::span<const uint64_t> words, double* out) noexcept {
    standard_exponentials_on(selected_instruction_set(), words, out);
}

}  // namespace variates
