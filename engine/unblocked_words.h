// What a bulk word source of engine/fill.h says when its words come without blocks (a
// Weyl sequence, a congruential generator stepped in lanes): blocks of one word, of which
// none is ever drawn.
#pragma once

#include <cstddef>

template <class State>
struct UnblockedWords {
    static constexpr size_t kBlockWords = 1;
    static size_t block_position(const State&) noexcept { return 0; }
};
