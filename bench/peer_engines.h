// The peers: for each algorithm a method of ours implements, the best existing
// implementation (the standard library's engines, Random123, pcg-cpp), or where no library
// offers it a plain reference of the published algorithm. for_each_peer lists them once
// for both ways the suite calls them: inline, and through a function pointer.
#pragma once

#include <Random123/threefry.h>

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <pcg_random.hpp>
#include <random>
#include <type_traits>

namespace peers {

// Marsaglia's xorshift64 with Vigna's output multiplication (xorshift64*).
class Xorshift64Star {
  public:
    explicit Xorshift64Star(uint64_t seed) : x_(seed) {}
    uint64_t operator()() {
        x_ ^= x_ >> 12;
        x_ ^= x_ << 25;
        x_ ^= x_ >> 27;
        return x_ * 0x2545F4914F6CDD1DULL;
    }

  private:
    uint64_t x_;
};

// Vigna's xorshift128+, as published.
class Xorshift128Plus {
  public:
    explicit Xorshift128Plus(uint64_t seed) : s_{seed, ~seed} {}
    uint64_t operator()() {
        uint64_t s1 = s_[0];
        const uint64_t s0 = s_[1];
        s_[0] = s0;
        s1 ^= s1 << 23;
        s_[1] = s1 ^ s0 ^ (s1 >> 17) ^ (s0 >> 26);
        return s_[1] + s0;
    }

  private:
    uint64_t s_[2];
};

// Vigna's xorshift1024*, as published.
class Xorshift1024Star {
  public:
    explicit Xorshift1024Star(uint64_t seed) {
        for (uint64_t& word : s_) word = seed += 0x9E3779B97F4A7C15ULL;
    }
    uint64_t operator()() {
        const uint64_t s0 = s_[p_];
        p_ = (p_ + 1) & 15;
        uint64_t s1 = s_[p_];
        s1 ^= s1 << 31;
        s1 ^= s1 >> 11;
        s_[p_] = s0 ^ (s0 >> 30) ^ s1;
        return s_[p_] * 1181783497276652981ULL;
    }

  private:
    uint64_t s_[16];
    unsigned p_ = 0;
};

// MurmurHash3's 64-bit finalizer applied to its own last output.
class Fmix64Iterated {
  public:
    explicit Fmix64Iterated(uint64_t seed) : x_(seed) {}
    uint64_t operator()() {
        uint64_t x = x_;
        x ^= x >> 33;
        x *= 0xFF51AFD7ED558CCDULL;
        x ^= x >> 33;
        x *= 0xC4CEB9FE1A85EC53ULL;
        x ^= x >> 33;
        return x_ = x;
    }

  private:
    uint64_t x_;
};

// Lehmer's multiplicative congruential generator x <- 397204094 x mod (2^31 - 1).
class Lehmer31 {
  public:
    explicit Lehmer31(uint32_t seed) : x_(seed) {}
    uint32_t operator()() {
        x_ = static_cast<uint32_t>(uint64_t{x_} * 397204094 % 2147483647);
        return x_;
    }

  private:
    uint32_t x_;
};

// A Weyl sequence: a running value advanced by a fixed odd increment.
class Weyl64 {
  public:
    explicit Weyl64(uint64_t seed) : x_(seed) {}
    uint64_t operator()() { return x_ += 0x9E3779B97F4A7C15ULL; }

  private:
    uint64_t x_;
};

// A Random123 block function in counter mode, every word of each block delivered in turn.
template <class Cbrng>
class BufferedCounterEngine {
  public:
    using result_type = typename Cbrng::ctr_type::value_type;

    explicit BufferedCounterEngine(result_type seed) { key_[0] = seed; }
    result_type operator()() {
        if (next_ == block_.size()) {
            block_ = Cbrng{}(counter_.incr(), key_);
            next_ = 0;
        }
        return block_[next_++];
    }

  private:
    typename Cbrng::ctr_type counter_{};
    typename Cbrng::key_type key_{};
    typename Cbrng::ctr_type block_{};
    size_t next_ = block_.size();
};

// The standard uniform double on [0, 1) from the standard 64-bit Twister.
class UniformRealMt19937_64 {
  public:
    explicit UniformRealMt19937_64(uint64_t seed) : engine_(seed) {}
    double operator()() { return uniform_(engine_); }

  private:
    std::mt19937_64 engine_;
    std::uniform_real_distribution<double> uniform_{0.0, 1.0};
};

// What a peer's call yields, by what it means: a double, or a word of 32 or 64 bits (an
// engine may return its 32-bit words in a wider type, as std::mt19937 does).
template <class Engine>
struct PeerValueOf {
    using Result = std::invoke_result_t<Engine&>;
    static constexpr bool kWords32 = [] {
        if constexpr (requires { Engine::max(); }) {
            return Engine::max() <= 0xFFFFFFFFU;
        } else {
            return sizeof(Result) == 4;
        }
    }();
    using type = std::conditional_t<std::is_floating_point_v<Result>, double,
                                    std::conditional_t<kWords32, uint32_t, uint64_t>>;
};

template <class Engine>
using PeerValue = typename PeerValueOf<Engine>::type;

// Calls visit(name, engine) for every peer, each engine freshly seeded.
template <class Visit>
void for_each_peer(Visit&& visit) {
    constexpr uint64_t kSeed = 20260101;
    visit("std_mt19937", std::mt19937(kSeed));
    visit("std_mt19937_64", std::mt19937_64(kSeed));
    visit("std_uniform_real_mt19937_64", UniformRealMt19937_64(kSeed));
    visit("random123_threefry2x64", BufferedCounterEngine<r123::Threefry2x64>(kSeed));
    visit("random123_threefry4x64", BufferedCounterEngine<r123::Threefry4x64>(kSeed));
    visit("random123_threefry2x32", BufferedCounterEngine<r123::Threefry2x32>(kSeed));
    visit("pcg_rxs_m_xs_64", pcg64_once_insecure(kSeed));
    visit("pcg_rxs_m_xs_32", pcg32_once_insecure(kSeed));
    visit("xorshift64star", Xorshift64Star(kSeed));
    visit("xorshift128plus", Xorshift128Plus(kSeed));
    visit("xorshift1024star", Xorshift1024Star(kSeed));
    visit("fmix64_iterated", Fmix64Iterated(kSeed));
    visit("lehmer31", Lehmer31(kSeed));
    visit("weyl64", Weyl64(kSeed));
}

}  // namespace peers
