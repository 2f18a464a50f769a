// Sums of a run of words over a set of shifts, bit plane by bit plane, for the jumps of
// the F2-linear methods (engine/linear_jump.h): the window a jump lands on is
//
//   window[j] = XOR over the one coefficients i of q of run[i + j],   j below the window's size,
//
// with run the words the recurrence makes from the window on. Bit b of every window[j] is a
// correlation of q with plane b of the run (bit b of each word, one bit per word), so each
// plane costs a handful of carry-less products per word of q instead of an exclusive-or
// of a whole window per coefficient.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

// The words' bits as planes: bit t of planes[b * plane_words + w] is bit b of words[64 w + t],
// for every bit b of the word type; words beyond the run read as zero. plane_words must
// cover the run (64 plane_words >= words.size()).
void bit_planes(std::span<const uint32_t> words, uint64_t* planes, size_t plane_words) noexcept;
void bit_planes(std::span<const uint64_t> words, uint64_t* planes, size_t plane_words) noexcept;

// The words of a plane that holds a run of `run_words` words and serves the correlations of a
// q of q_words words with sums of sum_words words.
size_t bit_plane_words(size_t run_words, size_t q_words, size_t sum_words) noexcept;

// How the correlations multiply: carry-less products of 64-bit words in software, with
// PCLMULQDQ, or two at a time with VPCLMULQDQ and AVX2.
enum class CorrelationWay { portable, clmul, vpclmul256 };

// Whether this processor can take that way (under QELRNG_ISA's cap), and the fastest it can.
bool correlation_way_available(CorrelationWay way) noexcept;
CorrelationWay fastest_correlation_way() noexcept;

// For each of `plane_count` planes (plane_words words each, as bit_planes lays them out, and
// at least bit_plane_words): bit j of sums[p * sum_words + j / 64] is the parity of the one
// bits i of q (q_words words, at most kGf2Words) whose plane bit i + j is one, for j below
// 64 sum_words (sum_words at most kGf2Words). Plane bits beyond the run the caller laid out
// meet only sums' bits that the run does not reach.
void plane_correlations(const uint64_t* q, size_t q_words, const uint64_t* planes,
                        size_t plane_words, size_t plane_count, uint64_t* sums, size_t sum_words,
                        CorrelationWay way = fastest_correlation_way()) noexcept;

// The words of a window from its planes' sums: bit b of words[j] is bit j of plane b's sum.
void words_of_planes(const uint64_t* sums, size_t sum_words, std::span<uint32_t> words) noexcept;
void words_of_planes(const uint64_t* sums, size_t sum_words, std::span<uint64_t> words) noexcept;
