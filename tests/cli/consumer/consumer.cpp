// Selects a method by name into a record of its own, seeds it and draws through its slots,
// using only the installed headers and the engine library. Exits 0 when the draws are the
// published 64-bit Mersenne Twister outputs for seed 5489.
#include <cstdio>
#include <cstring>
#include <random>

#include "engine/rng_object.h"
#include "engine/select_method.h"

int main() {
    // No host is attached here, so the name is given wide: a narrow one would need the
    // host's transcoder.
    RngMethod record{};
    if (select_method(u"mt64", -1, &record, kSelectNameIsWide) != 0 ||
        std::strcmp(record.name, "MT64") != 0) {
        std::fprintf(stderr, "consumer: MT64 was not selected\n");
        return 1;
    }
    alignas(16) static unsigned char state[kRngStateAreaBytes];
    record.seed_u64(state, 5489);

    std::mt19937_64 reference;  // seeded with 5489 as well
    for (int i = 0; i < 1000; ++i) {
        const uint64_t expected = reference();
        const uint64_t drawn = record.next_u64(state);
        if (drawn != expected) {
            std::fprintf(stderr, "consumer: draw %d is %llu, not %llu\n", i,
                         static_cast<unsigned long long>(drawn),
                         static_cast<unsigned long long>(expected));
            return 1;
        }
    }
    // One more draw through a conversion slot: the top 53 bits of the next word.
    const double uniform = record.uniform53_closed_open(state);
    if (uniform != static_cast<double>(reference() >> 11) * 0x1p-53) {
        std::fprintf(stderr, "consumer: the 53-bit uniform is %.17g\n", uniform);
        return 1;
    }
    std::printf("consumer: %s draws as published\n", record.name);
    return 0;
}
