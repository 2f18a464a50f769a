// The Twisters' regeneration, for the two parameter sets.
#include "methods/mt/twister.h"

#include "engine/instruction_set_dispatch.h"
#include "methods/mt/mt32.h"
#include "methods/mt/mt64.h"

namespace {

// The recurrence over all the words, in three loops without wrap-around so that the
// compiler vectorises them; built for each instruction set.
template <class T>
struct Twist {
    [[gnu::always_inline]] static void run(typename T::Word* w) noexcept {
        constexpr int32_t kN = T::kWords;
        constexpr int32_t kM = T::kMiddle;
        constexpr int32_t kAhead = kN - kM;
        for (int32_t k = 0; k < kAhead; ++k) w[k] = T::twist(w[k], w[k + 1], w[k + kM]);
        for (int32_t k = kAhead; k < kN - 1; ++k) w[k] = T::twist(w[k], w[k + 1], w[k - kAhead]);
        w[kN - 1] = T::twist(w[kN - 1], w[0], w[kM - 1]);
    }
};

}  // namespace

template <class W, const TwisterParameters<W>& P>
void Twister<W, P>::regenerate(State& s) noexcept {
    run_on_selected_instruction_set<Twist<Twister>>(s.words);
    s.index = 0;
}

template void Twister<uint32_t, kMt32Parameters>::regenerate(Mt32::State&) noexcept;
template void Twister<uint64_t, kMt64Parameters>::regenerate(Mt64::State&) noexcept;
