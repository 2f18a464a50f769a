#include "methods/mt/mt_bulk_words.h"

#include "engine/instruction_set_dispatch.h"

namespace {

// The tempered words of words[0, count); false when they hold a word that the draws skip,
// and so cannot be taken as they are. Built for each instruction set.
template <class T>
struct Temper {
    using Word = typename T::Word;
    [[gnu::always_inline]] static bool run(const Word* words, Word* out, size_t count) noexcept {
        Word zero_words = 0;
        for (size_t k = 0; k < count; ++k) {
            out[k] = T::temper(words[k]);
            if constexpr (T::kSkipsZeroWords) zero_words |= words[k] == 0;
        }
        return zero_words == 0;
    }
};

// The writer of engine/block_words.h that writes the tempered words.
template <class T>
struct TemperedWords {
    using Word = typename T::Word;
    static bool run(const Word* raw, Word* out, size_t count) noexcept {
        return run_on_selected_instruction_set<Temper<T>>(raw, out, count);
    }
    static Word drawn(Word word) noexcept { return word; }
};

// The writer that takes every word, a zero word too.
template <class T>
struct CountedWords {
    using Word = typename T::Word;
    static bool run(const Word* raw, Word* out, size_t count) noexcept {
        run_on_selected_instruction_set<Temper<T>>(raw, out, count);
        return true;
    }
    static Word drawn(Word word) noexcept { return word; }
};

}  // namespace

template <class T>
void TwisterBulkWords<T>::words(typename T::State& s, typename T::Word* out,
                                size_t count) noexcept {
    T::Blocks::template run<TemperedWords<T>>(s, out, count);
}

template <class T>
void TwisterBulkWords<T>::counted_words(typename T::State& s, typename T::Word* out,
                                        size_t count) noexcept requires(T::kSkipsZeroWords) {
    T::Blocks::template run<CountedWords<T>>(s, out, count);
}

template struct TwisterBulkWords<Mt32>;
template struct TwisterBulkWords<Mt64>;
