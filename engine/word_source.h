// What a method type is. A method type G describes one generator as compile-time data:
// its state layout, the width of its raw output word and one inline step that advances
// the state and returns the next word. The conversion, dump and installer templates are
// instantiated over G, so every slot carries the step inline and the method file holds
// only what is its own.
//
//   struct Xor64 {
//       static constexpr int32_t kWordWidth = 64;
//       struct State { uint64_t x; };
//       static uint64_t next64(State& s) noexcept { ... one step ... }
//   };
//
// A 64-bit-word method provides next64, a 32-bit-word method next32 (RANUNI's 31-bit
// state value is its 32-bit word, kWordWidth 31). A source with both (RDRAND, kWordWidth
// 0) feeds the 32-bit rules from next32 and the 64-bit rules from next64.
#pragma once

#include <concepts>
#include <cstdint>

template <class G>
concept Words64Source = requires(typename G::State& s) {
    { G::next64(s) }
    noexcept->std::same_as<uint64_t>;
};

template <class G>
concept Words32Source = requires(typename G::State& s) {
    { G::next32(s) }
    noexcept->std::same_as<uint32_t>;
};

template <class G>
concept WordSource = (Words64Source<G> || Words32Source<G>)&&requires {
    { G::kWordWidth } -> std::convertible_to<int32_t>;
};

// The slot's state pointer seen as G's state.
template <class G>
typename G::State& state_of(void* state) noexcept {
    return *static_cast<typename G::State*>(state);
}
