// Vectors of lanes pass only between functions inlined into one another, never across a
// call, so GCC's note that passing them changes with the instruction set does not apply.
#pragma GCC diagnostic ignored "-Wpsabi"

#include "methods/pcg/pcg_bulk_words.h"

#include <algorithm>
#include <cstring>

#include "engine/bulk_convert.h"
#include "engine/instruction_set_dispatch.h"

namespace {

template <class Rule, class W>
using Output = unit53::WordOrValue<Rule, W>;

// A^n and A^(n-1) + ... + A + 1 modulo 2^W: n steps of the state are x -> A^n x + c times
// the sum.
template <class W>
struct Jump {
    W multiplier = 1;
    W sum = 0;
};
template <class W>
constexpr Jump<W> jump_of(size_t steps) {
    Jump<W> jump;
    for (size_t i = 0; i < steps; ++i) {
        jump.sum = static_cast<W>(jump.sum * PcgConstants<W>::kLcg + 1);
        jump.multiplier = static_cast<W>(jump.multiplier * PcgConstants<W>::kLcg);
    }
    return jump;
}

// The output function of Pcg::step, of a word or of each lane of a vector of words.
template <class W, class Words>
[[gnu::always_inline]] inline Words output_of(Words x) noexcept {
    using C = PcgConstants<W>;
    x ^= x >> ((x >> C::kTopShift) + C::kBaseShift);
    x *= C::kOutput;
    return x ^ (x >> C::kFinalShift);
}

// Writes the next `count` words (count above 0), or the values of the 53-bit rule Rule,
// and moves the state past them: kRegisters registers of RegisterBytes, lane j of register
// r holding the state of word r * kRegisterLanes + j, step kRegisters * kRegisterLanes
// words at a time; the last of them, which hold the final state, are written through a
// buffer.
template <size_t RegisterBytes, size_t kRegisters, class Rule, class W>
[[gnu::always_inline]] inline void lanes(typename Pcg<W>::State& s, Output<Rule, W>* out,
                                         size_t count) noexcept {
    constexpr size_t kRegisterLanes = RegisterBytes / sizeof(W);
    constexpr size_t kLanes = kRegisters * kRegisterLanes;
    typedef W Register __attribute__((vector_size(RegisterBytes)));
    constexpr Jump<W> kJump = jump_of<W>(kLanes);
    const W increment = s.increment;
    // The states 1 to kLanes steps on.
    Register x[kRegisters];
    W state = s.state;
    for (size_t j = 0; j < kLanes; ++j) {
        state = static_cast<W>(state * PcgConstants<W>::kLcg + increment);
        x[j / kRegisterLanes][j % kRegisterLanes] = state;
    }
    const Register multiplier = Register{} + kJump.multiplier;
    const Register addend = Register{} + static_cast<W>(increment * kJump.sum);
    size_t i = 0;
    for (; i + kLanes < count; i += kLanes) {
        for (size_t r = 0; r < kRegisters; ++r) {
            const auto values = unit53::word_or_value<Rule>(output_of<W>(x[r]));
            std::memcpy(out + i + r * kRegisterLanes, &values, sizeof values);
            x[r] = x[r] * multiplier + addend;
        }
    }
    // From 1 to kLanes words are left.
    Output<Rule, W> rest[kLanes];
    for (size_t r = 0; r < kRegisters; ++r) {
        const auto values = unit53::word_or_value<Rule>(output_of<W>(x[r]));
        std::memcpy(rest + r * kRegisterLanes, &values, sizeof values);
    }
    std::copy(rest, rest + (count - i), out + i);
    const size_t last = count - i - 1;
    s.state = x[last / kRegisterLanes][last % kRegisterLanes];
}

// Four registers of lanes, so that four multiplications are in flight at once. SSE has no
// shift of each 64-bit lane by its own distance, which the output function takes, nor a
// 64-bit multiplication, so there the 64-bit lanes are four words in general registers.
template <class Rule, class W>
struct Lanes {
    template <size_t RegisterBytes>
    [[gnu::always_inline]] static void run(typename Pcg<W>::State& s, Output<Rule, W>* out,
                                           size_t count) noexcept {
        if constexpr (RegisterBytes == 16 && sizeof(W) == 8) {
            lanes<sizeof(W), 4, Rule, W>(s, out, count);
        } else {
            lanes<RegisterBytes, 4, Rule, W>(s, out, count);
        }
    }
};

template <class Rule, class W>
void pcg_run(typename Pcg<W>::State& s, Output<Rule, W>* out, size_t count) noexcept {
    if (count > 0) run_sized_on_selected_instruction_set<Lanes<Rule, W>>(s, out, count);
}

}  // namespace

template <class W>
void PcgBulkWords<W>::words(typename Pcg<W>::State& s, W* out, size_t count) noexcept {
    pcg_run<void, W>(s, out, count);
}

template <class W>
template <class Rule>
void PcgBulkWords<W>::values(typename Pcg<W>::State& s, double* out, size_t count) noexcept {
    pcg_run<Rule, W>(s, out, count);
}

template struct PcgBulkWords<uint32_t>;
template struct PcgBulkWords<uint64_t>;
template void PcgBulkWords<uint64_t>::values<unit53::OpenOdd>(Pcg64i::State&, double*,
                                                              size_t) noexcept;
template void PcgBulkWords<uint64_t>::values<unit53::OpenClosed>(Pcg64i::State&, double*,
                                                                 size_t) noexcept;
template void PcgBulkWords<uint64_t>::values<unit53::ClosedOpen>(Pcg64i::State&, double*,
                                                                 size_t) noexcept;
template void PcgBulkWords<uint64_t>::values<unit53::ClosedEven>(Pcg64i::State&, double*,
                                                                 size_t) noexcept;
