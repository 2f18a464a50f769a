// One entry per method type. The three 32-bit Twisters share a type, and so their fills:
// they differ only in how they are seeded.
#include "methods/method_fills.h"

#include "methods/mh3/mh3.h"
#include "methods/mt/mt32.h"
#include "methods/mt/mt64.h"
#include "methods/mt/mt_bulk_words.h"
#include "methods/pcg/pcg.h"
#include "methods/ranuni/ranuni.h"
#include "methods/rdrand/rdrand.h"
#include "methods/subkey/subkey.h"
#include "methods/subkey/subkey_bulk_words.h"
#include "methods/threefry/threefry.h"
#include "methods/threefry/threefry_bulk_words.h"
#include "methods/xorshift/xor128.h"
#include "methods/xorshift/xor64.h"
#include "methods/xorshift/xorgens.h"
#include "methods/xorshift/xorshift_star.h"

namespace {

// The methods' own uniforms as fill rules.
struct Mt32NativeRule : fill_rules::Conversion {
    template <Words32Source S>
    static constexpr RngUniformFn slot = &mt32_native_uniform<S>;
};
// RANUNI's uniform is its own step's value; it is only ever drawn from RANUNI's state.
struct RanuniNativeRule : fill_rules::Conversion {
    template <std::same_as<Ranuni> S>
    static constexpr RngUniformFn slot = &ranuni_native;
};

constexpr MethodFills kMethodFills[] = {
    fills_of<Xor64>(),
    fills_of<Xor128>(),
    fills_of<Xor1024>(),
    fills_of<Xor4096>(),
    fills_of<Xorgens>(),
    fills_of<Mh3>(),
    fills_of<Pcg64i>(),
    fills_of<Pcg32i>(),
    fills_of<Mt32, Mt32BulkWords, Mt32NativeRule>(),
    fills_of<Mt64, Mt64BulkWords>(),
    fills_of<Ranuni, StepByStep, RanuniNativeRule>(),
    fills_of<Fry2x64, ThreefryBulkWords<Fry2x64>>(),
    fills_of<Fry2x32, ThreefryBulkWords<Fry2x32>>(),
    fills_of<Fry4x64, ThreefryBulkWords<Fry4x64>>(),
    fills_of<SubKey32, SubKeyBulkWords<uint32_t>>(),
    fills_of<SubKey64, SubKeyBulkWords<uint64_t>>(),
    fills_of<Rdrand>(),
};

}  // namespace

const MethodFills* find_method_fills(RngNextU64Fn next_u64) {
    for (const MethodFills& fills : kMethodFills) {
        if (fills.next_u64 == next_u64) return &fills;
    }
    return nullptr;
}
