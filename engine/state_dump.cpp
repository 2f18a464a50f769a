// Printing a state as rows of hexadecimal words.
#include "engine/state_dump.h"

#include <algorithm>
#include <cstring>

#include "module/host_services.h"

namespace {

constexpr int32_t kWordsPerRow = 4;

// Row formats by the number of entries, 1 to 4, for 32-bit and 64-bit words.
constexpr const char16_t* kRows32[kWordsPerRow] = {
    u"   %3i: %8x",
    u"   %3i: %8x  %3i: %8x",
    u"   %3i: %8x  %3i: %8x  %3i: %8x",
    u"   %3i: %8x  %3i: %8x  %3i: %8x  %3i: %8x",
};
constexpr const char16_t* kRows64[kWordsPerRow] = {
    u"   %3i: %16llx",
    u"   %3i: %16llx  %3i: %16llx",
    u"   %3i: %16llx  %3i: %16llx  %3i: %16llx",
    u"   %3i: %16llx  %3i: %16llx  %3i: %16llx  %3i: %16llx",
};
constexpr const char16_t* kOmitted = u"        Further elements omitted.";

// Word k of the state, widened to 64 bits.
uint64_t word_at(const unsigned char* bytes, int32_t word_bytes, int32_t k) {
    if (word_bytes == 4) {
        uint32_t word;
        std::memcpy(&word, bytes + 4 * k, sizeof word);
        return word;
    }
    uint64_t word;
    std::memcpy(&word, bytes + 8 * k, sizeof word);
    return word;
}

// One row of `entries` words from index `first`: each entry is its index and its value.
void print_row(HostLog* log, const unsigned char* bytes, int32_t word_bytes, int32_t first,
               int32_t entries) {
    const char16_t* format = (word_bytes == 4 ? kRows32 : kRows64)[entries - 1];
    const auto w = [&](int32_t offset) { return word_at(bytes, word_bytes, first + offset); };
    switch (entries) {
        case 1:
            log->host_print(log, 0, format, 0, first, w(0));
            break;
        case 2:
            log->host_print(log, 0, format, 0, first, w(0), first + 1, w(1));
            break;
        case 3:
            log->host_print(log, 0, format, 0, first, w(0), first + 1, w(1), first + 2, w(2));
            break;
        default:
            log->host_print(log, 0, format, 0, first, w(0), first + 1, w(1), first + 2, w(2),
                            first + 3, w(3));
            break;
    }
}

}  // namespace

void print_state_words(const void* state, int32_t word_bytes, int32_t words, int32_t count) {
    HostLog* log = host_log();
    if (log == nullptr) return;
    const auto* bytes = static_cast<const unsigned char*>(state);
    const int32_t shown = std::min(count, words);
    for (int32_t i = 0; i < shown; i += kWordsPerRow)
        print_row(log, bytes, word_bytes, i, std::min(kWordsPerRow, shown - i));
    if (count < words) log->host_print(log, 0, kOmitted, 0);
}
