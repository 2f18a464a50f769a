#include "methods/mt/mt_bulk_words.h"

#include "engine/processor_features.h"

namespace {

// The tempered words of words[0, count); false when they hold a word that the draws skip,
// and so cannot be taken as they are. Built for the baseline processor, AVX2 and AVX-512,
// the one to use chosen when the library is loaded.
QELRNG_TARGET_CLONES("avx512f", "avx2", "default")
bool temper_words(const uint64_t* words, uint64_t* out, size_t count) noexcept {
    for (size_t k = 0; k < count; ++k) out[k] = Mt64::temper(words[k]);
    return true;
}

QELRNG_TARGET_CLONES("avx512f", "avx2", "default")
bool temper_words(const uint32_t* words, uint32_t* out, size_t count) noexcept {
    uint32_t zero_words = 0;
    for (size_t k = 0; k < count; ++k) {
        out[k] = Mt32::temper(words[k]);
        zero_words |= words[k] == 0;
    }
    return zero_words == 0;
}

// The writer of engine/block_words.h that writes the tempered words.
template <class Word>
struct TemperedWords {
    static bool run(const Word* raw, Word* out, size_t count) noexcept {
        return temper_words(raw, out, count);
    }
    static Word drawn(Word word) noexcept { return word; }
};

// The writer that takes every word, a zero word too.
template <class Word>
struct CountedWords {
    static bool run(const Word* raw, Word* out, size_t count) noexcept {
        temper_words(raw, out, count);
        return true;
    }
    static Word drawn(Word word) noexcept { return word; }
};

}  // namespace

template <class T>
void TwisterBulkWords<T>::words(typename T::State& s, typename T::Word* out,
                                size_t count) noexcept {
    T::Blocks::template run<TemperedWords<typename T::Word>>(s, out, count);
}

template <class T>
void TwisterBulkWords<T>::counted_words(typename T::State& s, typename T::Word* out,
                                        size_t count) noexcept requires(T::kSkipsZeroWords) {
    T::Blocks::template run<CountedWords<typename T::Word>>(s, out, count);
}

template struct TwisterBulkWords<Mt32>;
template struct TwisterBulkWords<Mt64>;
