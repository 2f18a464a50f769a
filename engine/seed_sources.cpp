// Automatic seeds and the mapping of a seed given as a double.
#include "engine/seed_sources.h"

#include <immintrin.h>

#include <cmath>
#include <cstring>

#include "engine/murmur3.h"
#include "module/host_services.h"
#include "settings/message_ids.h"
#include "settings/rng_message.h"
#include "settings/settings.h"

namespace {

constexpr char16_t kOverrideKey[] = u"yvbug.RNGSEED";
constexpr int32_t kOverrideKeyLength = 13;

// A coarse clock is read until it moves, at most this many times more.
constexpr int32_t kClockReads = 10'000'000;
// The processor vendor's advice: a healthy RDRAND fails ten times in a row essentially
// never, so giving up then means the instrument is broken.
constexpr int kHardwareTries = 10;
// Seeds from the hardware or the clock keep 53 bits: a small word is kept whole.
constexpr uint64_t kSmallSeed = 2048;

// The processor record: its first 32-bit word is 0 and bit 30 of the leaf-1 feature word
// at bytes 116-119 reports RDRAND.
constexpr int kProcessorRecordWord = 43;  // the 44th word of the query's answer
constexpr int kFeatureWordOffset = 116;
constexpr uint32_t kFeatureRdrand = 1u << 30;

constexpr int kSystemDataWord = 5;  // the sixth word of the system data block
constexpr int kTaskWord = 6;        // the seventh word of the task record

double override_seed() {
    return yvnrdget(kOverrideKey, kOverrideKeyLength, 0.0);
}

// A clock value read after t0 that differs from it (not-a-number counts as different),
// or t0 if the clock never moved.
double next_clock_tick(double t0) {
    double t = t0;
    for (int32_t reads = 0; reads < kClockReads; ++reads) {
        t = clock_read();
        if (!(t == t0)) break;
    }
    return t;
}

uint64_t keep_53_bits(uint64_t w) {
    return w <= kSmallSeed ? w : w >> 11;
}

__attribute__((target("rdrnd"))) bool rdrand32(uint32_t* word) {
    unsigned int value = 0;
    const bool ok = _rdrand32_step(&value) != 0;
    *word = value;
    return ok;
}

__attribute__((target("rdrnd"))) bool rdrand64(uint64_t* word) {
    unsigned long long value = 0;
    const bool ok = _rdrand64_step(&value) != 0;
    *word = value;
    return ok;
}

template <class Word, bool (*Step)(Word*)>
Word hardware_word() {
    for (int tries = 0; tries < kHardwareTries; ++tries) {
        Word word;
        if (Step(&word)) return word;
    }
    return 0;
}

}  // namespace

double clock_read() {
    HostToolkit* toolkit = host_toolkit();
    if (toolkit == nullptr || toolkit->system_info == nullptr) return 0.0;
    double clock[2] = {0.0, 0.0};
    toolkit->system_info(sizeof clock, clock, kQueryClock);
    return clock[0] - clock[1];
}

bool hw_available() {
    HostToolkit* toolkit = host_toolkit();
    if (toolkit == nullptr || toolkit->system_info == nullptr) return false;
    uint64_t answer[45] = {};
    toolkit->system_info(16, answer, kQueryProcessor);
    const auto* record = reinterpret_cast<const unsigned char*>(answer[kProcessorRecordWord]);
    if (record == nullptr) return false;
    uint32_t first_word;
    uint32_t features;
    std::memcpy(&first_word, record, sizeof first_word);
    std::memcpy(&features, record + kFeatureWordOffset, sizeof features);
    return first_word == 0 && (features & kFeatureRdrand) != 0;
}

uint32_t hw_draw32() {
    return hardware_word<uint32_t, rdrand32>();
}

uint64_t hw_draw64() {
    return hardware_word<uint64_t, rdrand64>();
}

uint64_t clock_seed64() {
    const uint64_t given = double_to_u64(override_seed());
    if (given != 0) return given;
    if (hw_available()) {
        const uint64_t w = hw_draw64();
        if (w != 0) return keep_53_bits(w);
    }
    const double t = next_clock_tick(clock_read());

    HostToolkit* toolkit = host_toolkit();
    uint64_t system_data[25] = {};
    uint64_t task_word = 0;
    if (toolkit != nullptr) {
        if (toolkit->system_info != nullptr) toolkit->system_info(8, system_data, kQuerySystemData);
        if (toolkit->task_info != nullptr) {
            const uint64_t* task = toolkit->task_info(toolkit);
            if (task != nullptr) task_word = task[kTaskWord];
        }
    }
    const uint64_t h =
        double_to_u64(1'000'000'000.0 * t) + system_data[kSystemDataWord] + 2 * task_word + 1;
    return keep_53_bits(fmix64(h));
}

uint32_t clock_seed32() {
    const auto given = static_cast<uint32_t>(double_to_u64(override_seed()));
    if (given != 0) return given;
    uint32_t a = 0;
    if (hw_available()) a = hw_draw32();
    if (a == 0) {
        const double t0 = clock_read();
        double t = next_clock_tick(t0);
        const double elapsed = t - t0;
        if (!(elapsed == 0.0)) t = (0x1.0000000000004p0 * t) / elapsed;
        a = static_cast<uint32_t>(double_to_u64(std::fmod(t, 4294967296.0)));
        if (a == 0) a = 1;
    }
    a &= 0x7FFFFFFF;
    return a == 0x7FFFFFFF ? 1 : a;
}

bool wants_automatic_seed(double x) {
    return is_missing_value(x) || !(x > 0.0) || std::isinf(x);
}

double seed_from_double(double x, uint64_t largest) {
    if (wants_automatic_seed(x)) return 0.0;
    if (x < scale_pow2(1.0, 64) && x == std::floor(x) && double_to_u64(x) <= largest) return x;

    constexpr uint64_t kTwo53 = uint64_t{1} << 53;
    int exponent = 0;
    const double m = std::frexp(x, &exponent);
    const uint64_t c = largest > kTwo53 ? kTwo53 : largest;
    const long double spread =
        static_cast<long double>((m - 0.5) * 2) * static_cast<long double>(c - 2) + 1.0L;
    const double v = std::floor(static_cast<double>(spread));
    if (v < 1.0 || v > static_cast<double>(c))
        rng_message(kSeverityError, kMsgMappedSeedOutOfRange, x, c, v);
    return v;
}
