// The Threefry block functions at the front door: the same template the Threefry methods
// draw from, for the three widths they use.
#include <algorithm>
#include <string>

#include "api/last_error.h"
#include "api/refusal_texts.h"
#include "methods/threefry/threefry_block.h"
#include "qelrng/qelrng.h"

namespace {

template <class Word, size_t N>
qelrng_status block_call(std::string_view function, const Word* counter, const Word* key,
                         Word* out) {
    if (counter == nullptr || key == nullptr || out == nullptr) {
        return refused(nullptr, QELRNG_ERROR_NULL_ARGUMENT,
                       in_call(function, counter == nullptr ? "the counter is null"
                                         : key == nullptr   ? "the key is null"
                                                            : "the place for the block is null"));
    }
    ThreefryWords<Word, N> c, k;
    std::copy_n(counter, N, c.begin());
    std::copy_n(key, N, k.begin());
    const ThreefryWords<Word, N> block = threefry_block<Word, N>(c, k);
    std::copy(block.begin(), block.end(), out);
    return QELRNG_OK;
}

}  // namespace

extern "C" {

qelrng_status qelrng_threefry2x32(const uint32_t counter[2], const uint32_t key[2],
                                  uint32_t out[2]) {
    return block_call<uint32_t, 2>("qelrng_threefry2x32", counter, key, out);
}

qelrng_status qelrng_threefry2x64(const uint64_t counter[2], const uint64_t key[2],
                                  uint64_t out[2]) {
    return block_call<uint64_t, 2>("qelrng_threefry2x64", counter, key, out);
}

qelrng_status qelrng_threefry4x64(const uint64_t counter[4], const uint64_t key[4],
                                  uint64_t out[4]) {
    return block_call<uint64_t, 4>("qelrng_threefry4x64", counter, key, out);
}

}  // extern "C"
