// The standard normal variate from one word: a 256-layer ziggurat over a 64-bit word for
// doubles, a 128-layer one over a 32-bit word for floats. A word whose candidate the
// ziggurat refuses continues on the word's own extension words (extension_words.h), so each
// value is a function of its one word. docs/variates.md says which bits do what, the tail's
// reach and the error against the exact construction.
#pragma once

#include <cstdint>
#include <span>

#include "engine/processor_features.h"

namespace variates {

// The reference: the standard normal value of a 64-bit word.
double standard_normal(uint64_t word) noexcept;

// out[i] = standard_normal(words[i]), bit for bit, on the widest path selected_instruction_set()
// allows. `out` may be the words' own storage (a double is as wide as a word: the
// conversion then happens in place); it must not overlap them otherwise.
void standard_normals(std::span<const uint64_t> words, double* out) noexcept;

// The reference for floats: the standard normal value of a 32-bit word.
float standard_normal_f32(uint32_t word) noexcept;

// out[i] = standard_normal_f32(words[i]), bit for bit; `out` may be the words' storage.
void standard_normals_f32(std::span<const uint32_t> words, float* out) noexcept;

// The span conversions on a chosen path, which the processor must run (for tests and
// benchmarks that compare the paths).
void standard_normals_on(InstructionSet path, std::span<const uint64_t> words,
                         double* out) noexcept;
void standard_normals_f32_on(InstructionSet path, std::span<const uint32_t> words,
                             float* out) noexcept;

}  // namespace variates
