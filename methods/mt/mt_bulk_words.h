// The Twisters' words in bulk, for their fills (engine/fill.h): block by block, each
// regenerated in the state where the draws would regenerate it and as many of its words as
// are wanted tempered straight into the caller's buffer in one vectorised pass. The state
// ends exactly where as many draws leave it. A 32-bit block that holds a zero word, which
// the draws skip, is drawn one word at a time.
#pragma once

#include <cstddef>
#include <cstdint>

#include "methods/mt/mt32.h"
#include "methods/mt/mt64.h"

// How many words of the current block have been drawn; 0 when it is used up.
template <class Twister>
size_t twister_block_position(const typename Twister::State& s) noexcept {
    const auto index = static_cast<uint32_t>(s.index);
    return index < static_cast<uint32_t>(Twister::kWords) ? index : 0;
}

struct Mt64BulkWords {
    static constexpr size_t kBlockWords = Mt64::kWords;
    static size_t block_position(const Mt64::State& s) noexcept {
        return twister_block_position<Mt64>(s);
    }
    static void words(Mt64::State& s, uint64_t* out, size_t count) noexcept;
};

struct Mt32BulkWords {
    static constexpr size_t kBlockWords = Mt32::kWords;
    static size_t block_position(const Mt32::State& s) noexcept {
        return twister_block_position<Mt32>(s);
    }
    static void words(Mt32::State& s, uint32_t* out, size_t count) noexcept;
};
