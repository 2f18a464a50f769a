// The further words of a value whose own word a variate refuses (a ziggurat's wedge or tail,
// a bounded integer's rejection). They come from the refused word alone, so that every
// value stays a function of its one word: value i of a fill reads word i of the generator
// and nothing else, which lets a slice of a fill start anywhere.
//
// The sequence is SplitMix64 (Steele, Lea and Flood, "Fast splittable pseudorandom number
// generators", 2014) seeded with the refused word: a Weyl sequence with an odd increment,
// each state passed through a bijective mixer. Its state visits all 2^64 values before it
// repeats, so its first 2^64 words are every 64-bit word exactly once: a loop that waits
// for a word of some given set ends within that many words.
#pragma once

#include <cstdint>

namespace variates {

class ExtensionWords {
  public:
    explicit constexpr ExtensionWords(uint64_t refused_word) noexcept : state_(refused_word) {}

    // The next word of the sequence.
    constexpr uint64_t next() noexcept {
        state_ += 0x9E3779B97F4A7C15ULL;
        uint64_t z = state_;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }

  private:
    uint64_t state_;
};

}  // namespace variates
