// The further words of a value whose own word is refused (a ziggurat layer's wedge or
// tail, a bounded integer's rejection): SplitMix64 (Steele, Lea and Flood 2014) seeded by
// the refused word. A value's every word is then a pure function of its own word of the
// method's sequence, so value i of a fill can be made from word i alone, wherever a thread
// or a slice starts. The refused word is uniform, and SplitMix64's outputs from a uniform
// seed are as good as independent for the handful of redraws a value ever needs.
#pragma once

#include <cstdint>

namespace variates {

class ExtensionWords {
  public:
    explicit ExtensionWords(uint64_t refused_word) noexcept : state_(refused_word) {}

    uint64_t next() noexcept {
        state_ += 0x9E3779B97F4A7C15;
        uint64_t z = state_;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EB;
        return z ^ (z >> 31);
    }

  private:
    uint64_t state_;
};

}  // namespace variates
