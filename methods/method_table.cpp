// The method table: a row per method. The three 32-bit Twisters share a type, and so their
// fills and advance: they differ only in how they are seeded.
#include "engine/method_table.h"

#include "engine/method_advance.h"
#include "engine/method_fills.h"
#include "methods/installers.h"

#include "methods/mh3/mh3.h"
#include "methods/mt/mt32.h"
#include "methods/mt/mt64.h"
#include "methods/mt/mt_advance.h"
#include "methods/mt/mt_bulk_words.h"
#include "methods/pcg/pcg.h"
#include "methods/pcg/pcg_advance.h"
#include "methods/pcg/pcg_bulk_words.h"
#include "methods/ranuni/ranuni.h"
#include "methods/ranuni/ranuni_advance.h"
#include "methods/rdrand/rdrand.h"
#include "methods/subkey/subkey.h"
#include "methods/subkey/subkey_advance.h"
#include "methods/subkey/subkey_bulk_words.h"
#include "methods/threefry/threefry.h"
#include "methods/threefry/threefry_advance.h"
#include "methods/threefry/threefry_bulk_words.h"
#include "methods/xorshift/xor128.h"
#include "methods/xorshift/xor64.h"
#include "methods/xorshift/xorgens.h"
#include "methods/xorshift/xorshift_advance.h"
#include "methods/xorshift/xorshift_star.h"

namespace {

// The methods' own uniforms as fill rules.
struct Mt32NativeRule : slot_rules::Conversion<> {
    template <Words32Source S>
    static constexpr RngUniformFn slot = &mt32_native_uniform<S>;
};
// RANUNI's uniform is its own step's value; it is only ever drawn from RANUNI's state.
struct RanuniNativeRule : slot_rules::Conversion<> {
    template <std::same_as<Ranuni> S>
    static constexpr RngUniformFn slot = &ranuni_native;
};

constexpr MethodFills kXor64Fills = fills_of<Xor64>();
constexpr MethodFills kXor128Fills = fills_of<Xor128>();
constexpr MethodFills kXor1024Fills = fills_of<Xor1024>();
constexpr MethodFills kXor4096Fills = fills_of<Xor4096>();
constexpr MethodFills kXorgensFills = fills_of<Xorgens>();
constexpr MethodFills kMh3Fills = fills_of<Mh3>();
constexpr MethodFills kPcg64iFills = fills_of<Pcg64i, PcgBulkWords<uint64_t>>();
constexpr MethodFills kPcg32iFills = fills_of<Pcg32i, PcgBulkWords<uint32_t>>();
constexpr MethodFills kMt32Fills = fills_of<Mt32, Mt32BulkWords, Mt32NativeRule>();
constexpr MethodFills kMt64Fills = fills_of<Mt64, Mt64BulkWords>();
constexpr MethodFills kRanuniFills = fills_of<Ranuni, StepByStep, RanuniNativeRule>();
constexpr MethodFills kFry2x64Fills = fills_of<Fry2x64, ThreefryBulkWords<Fry2x64>>();
constexpr MethodFills kFry2x32Fills = fills_of<Fry2x32, ThreefryBulkWords<Fry2x32>>();
constexpr MethodFills kFry4x64Fills = fills_of<Fry4x64, ThreefryBulkWords<Fry4x64>>();
constexpr MethodFills kSubKey32Fills = fills_of<SubKey32, SubKeyBulkWords<uint32_t>>();
constexpr MethodFills kSubKey64Fills = fills_of<SubKey64, SubKeyBulkWords<uint64_t>>();
constexpr MethodFills kRdrandFills = fills_of<Rdrand>();

constexpr const char* kCounter = "O(1) counter";
constexpr const char* kJump = "O(log n) jump polynomial";
constexpr const char* kNotLinear = "no (step not linear)";

// Periods in native words; the Twisters', the long xorshift methods' and FRY4X64's lie
// beyond every distance.
constexpr RngPeriodFn kBeyond = &period_beyond_distances;
constexpr RngPeriodFn kXor64Period = &fixed_period<64, 1>;
constexpr RngPeriodFn kPcg64iPeriod = &fixed_period<64>;
constexpr RngPeriodFn kPcg32iPeriod = &fixed_period<32>;
constexpr RngPeriodFn kRanuniPeriod = &fixed_period<31, 2>;  // the multiplier's order
constexpr RngPeriodFn kFry2x64Period = &fixed_period<129>;   // 2^128 blocks of 2 words
constexpr RngPeriodFn kFry2x32Period = &fixed_period<65>;    // 2^64 blocks of 2 words

// Substream strides: 2^128 words where the period allows it; 2^48, 2^24 and 2^23 words for
// the methods whose periods are about 2^64, 2^32 and 2^31, which therefore hold only 2^16,
// 2^8 and 255 substreams; the Threefry methods step a counter word of their own.
constexpr MethodAdvance kXor64Advance = {&xor64_advance, 48, kXor64Period, kJump};
constexpr MethodAdvance kXor128Advance = {nullptr, 0, nullptr, kNotLinear};
constexpr MethodAdvance kXor1024Advance = {&xor1024_advance, 128, kBeyond, kJump};
constexpr MethodAdvance kXor4096Advance = {&xor4096_advance, 128, kBeyond, kJump};
constexpr MethodAdvance kXorgensAdvance = {&xorgens_advance, 128, kBeyond, kJump};
constexpr MethodAdvance kMh3Advance = {nullptr, 0, nullptr, kNotLinear};
constexpr MethodAdvance kPcg64iAdvance = {&pcg_advance<Pcg64i>, 48, kPcg64iPeriod,
                                          "O(log n) LCG power"};
constexpr MethodAdvance kPcg32iAdvance = {&pcg_advance<Pcg32i>, 24, kPcg32iPeriod,
                                          "O(log n) LCG power"};
constexpr MethodAdvance kMt32Advance = {&mt32_advance, 128, kBeyond, kJump};
constexpr MethodAdvance kMt64Advance = {&mt64_advance, 128, kBeyond, kJump};
constexpr MethodAdvance kRanuniAdvance = {&ranuni_advance, 23, kRanuniPeriod,
                                          "O(log n) modular power"};
constexpr MethodAdvance kFry2x64Advance = {&threefry_advance<Fry2x64>, 65, kFry2x64Period,
                                           kCounter};
constexpr MethodAdvance kFry2x32Advance = {&threefry_advance<Fry2x32>, 33, kFry2x32Period,
                                           kCounter};
constexpr MethodAdvance kFry4x64Advance = {&threefry_advance<Fry4x64>, 130, kBeyond, kCounter};
constexpr MethodAdvance kSubKey32Advance = {&subkey_advance<SubKey32>, 24, &subkey_period<SubKey32>,
                                            "O(1) one product"};
constexpr MethodAdvance kSubKey64Advance = {&subkey_advance<SubKey64>, 48, &subkey_period<SubKey64>,
                                            "O(1) one product"};
constexpr MethodAdvance kRdrandAdvance = {nullptr, 0, nullptr, "no (no state)"};

constexpr MethodRow kMethods[] = {
    {{u"FRY2X32", u"THREEFRY2X32"}, &install_fry2x32, &kFry2x32Fills, &kFry2x32Advance, false},
    {{u"FRY2X64", u"TF2", u"THREEFRY2X64"},
     &install_fry2x64,
     &kFry2x64Fills,
     &kFry2x64Advance,
     false},
    {{u"FRY4X64", u"TF", u"TF4", u"THREEFRY", u"THREEFRY4X64"},
     &install_fry4x64,
     &kFry4x64Fills,
     &kFry4x64Advance,
     false},
    {{u"HARD", u"HARDWARE", u"RDRAND", u"TRNG"},
     &install_rdrand,
     &kRdrandFills,
     &kRdrandAdvance,
     true},
    {{u"MH3"}, &install_mh3, &kMh3Fills, &kMh3Advance, false},
    {{u"MT", u"MT64"}, &install_mt64, &kMt64Fills, &kMt64Advance, false},
    {{u"MT1998"}, &install_mt1998, &kMt32Fills, &kMt32Advance, false},
    {{u"MT2002", u"MT32"}, &install_mt2002, &kMt32Fills, &kMt32Advance, false},
    {{u"MTHYBRID"}, &install_mthybrid, &kMt32Fills, &kMt32Advance, false},
    {{u"PCG", u"PCG64I"}, &install_pcg64i, &kPcg64iFills, &kPcg64iAdvance, false},
    {{u"PCG32I"}, &install_pcg32i, &kPcg32iFills, &kPcg32iAdvance, false},
    {{u"RANUNI"}, &install_ranuni, &kRanuniFills, &kRanuniAdvance, false},
    {{u"SUBKEY32"}, &install_subkey32, &kSubKey32Fills, &kSubKey32Advance, false},
    {{u"SUBKEY64"}, &install_subkey64, &kSubKey64Fills, &kSubKey64Advance, false},
    {{u"XOR64"}, &install_xor64, &kXor64Fills, &kXor64Advance, false},
    {{u"XOR128"}, &install_xor128, &kXor128Fills, &kXor128Advance, false},
    {{u"XOR1024"}, &install_xor1024, &kXor1024Fills, &kXor1024Advance, false},
    {{u"XOR4096"}, &install_xor4096, &kXor4096Fills, &kXor4096Advance, false},
    {{u"XORGENS"}, &install_xorgens, &kXorgensFills, &kXorgensAdvance, false},
};

}  // namespace

std::span<const MethodRow> method_table() {
    return kMethods;
}
