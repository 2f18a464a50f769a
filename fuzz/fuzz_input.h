// A fuzz input read from the front: a few fixed fields, then the rest as payload. Fields
// past the end of the input read as zero, so every input, the empty one included, is
// valid, and a seed file of the corpus is written field by field in that order.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

class FuzzInput {
  public:
    FuzzInput(const uint8_t* data, size_t size) : rest_(data, size) {}

    // The next sizeof(T) bytes, little-endian, zero-filled past the end.
    template <class T>
    T take() {
        T value{};
        const size_t n = std::min(sizeof value, rest_.size());
        if (n > 0) std::memcpy(&value, rest_.data(), n);
        rest_ = rest_.subspan(n);
        return value;
    }

    // Everything not taken yet.
    std::span<const uint8_t> rest() const { return rest_; }
    bool empty() const { return rest_.empty(); }

  private:
    std::span<const uint8_t> rest_;
};
