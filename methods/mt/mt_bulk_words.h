// The Twisters' words in bulk, for their fills (engine/fill.h): block by block, each
// regenerated in the state where the draws would regenerate it and as many of its words as
// are wanted tempered straight into the caller's buffer in one vectorised pass. The state
// ends exactly where as many draws leave it. A 32-bit block that holds a zero word, which
// the draws skip, is drawn one word at a time; the counted words take it as it is.
#pragma once

#include <cstddef>

#include "methods/mt/mt32.h"
#include "methods/mt/mt64.h"

template <class T>
struct TwisterBulkWords {
    static constexpr size_t kBlockWords = T::kBlockWords;
    static size_t block_position(const typename T::State& s) noexcept {
        return T::Blocks::block_position(s);
    }
    static void words(typename T::State& s, typename T::Word* out, size_t count) noexcept;
    // The next `count` words the recurrence makes, tempered, a zero word among them too:
    // the words the advance counts. The state ends where an advance by `count` leaves it.
    static void counted_words(typename T::State& s, typename T::Word* out, size_t count) noexcept
        requires(T::kSkipsZeroWords);
};

using Mt32BulkWords = TwisterBulkWords<Mt32>;
using Mt64BulkWords = TwisterBulkWords<Mt64>;
