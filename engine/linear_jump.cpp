#include "engine/linear_jump.h"

#include "engine/instruction_set_dispatch.h"

namespace {

template <class Word>
struct XorWords {
    [[gnu::always_inline]] static void run(Word* __restrict to, const Word* __restrict from,
                                           size_t count) noexcept {
        for (size_t i = 0; i < count; ++i) to[i] ^= from[i];
    }
};

}  // namespace

void xor_words(uint32_t* __restrict to, const uint32_t* __restrict from, size_t count) noexcept {
    run_on_selected_instruction_set<XorWords<uint32_t>>(to, from, count);
}

void xor_words(uint64_t* __restrict to, const uint64_t* __restrict from, size_t count) noexcept {
    run_on_selected_instruction_set<XorWords<uint64_t>>(to, from, count);
}
