// The PCG64I and PCG32I method records: their own seeding, the key as the increment, no
// streams. Byte seeding fills the congruential state and keeps the increment.
#include "methods/pcg/pcg.h"

#include "engine/byte_seeding.h"
#include "engine/generic_seeders.h"
#include "engine/key_slots.h"
#include "engine/method_install.h"
#include "methods/installers.h"

namespace {

constexpr uint32_t kPcgFlags = kRngHasDescription | kRngHasState | kRngSeedsFromBytes;

constexpr MethodFacts kPcg64iFacts{
    .name = "PCG64I",
    .description = "64-bit PCG64i",
    .capability_flags = kPcgFlags | kRngSeedU64 | kRngKeyU64 | kRngWords64,
    .state_size = sizeof(uint64_t),
    .state_bits = 64,
    .full_state_bytes = sizeof(Pcg64i::State),
    .largest_seed = ~uint64_t{0},
    .largest_key = 0x7FFFFFFFFFFFFFFF,
};
static_assert(kPcg64iFacts.capability_flags == 0x1057);

constexpr MethodFacts kPcg32iFacts{
    .name = "PCG32I",
    .description = "32-bit PCG32i",
    .capability_flags = kPcgFlags | kRngSeedU32 | kRngKeyU32 | kRngWords32,
    .state_size = sizeof(uint32_t),
    .state_bits = 32,
    .full_state_bytes = sizeof(Pcg32i::State),
    .largest_seed = 0xFFFFFFFF,
    .largest_key = 0x7FFFFFFF,
};
static_assert(kPcg32iFacts.capability_flags == 0x82F);

template <class G, const MethodFacts& F>
void install_pcg(RngMethod* record) {
    install_method<G, F>(record);
    record->seed_bytes = &seed_bytes<F.state_size>;
    fill_own_seeders<G>(record);
    fill_word_key<G>(record);
    fill_no_stream(record);
}

}  // namespace

void install_pcg64i(RngMethod* record) {
    install_pcg<Pcg64i, kPcg64iFacts>(record);
}

void install_pcg32i(RngMethod* record) {
    install_pcg<Pcg32i, kPcg32iFacts>(record);
}
