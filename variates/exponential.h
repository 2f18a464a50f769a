// The standard exponential variate from one 64-bit word: a 256-layer ziggurat. A word whose
// candidate the ziggurat refuses continues on the word's own extension words
// (extension_words.h), so each value is a function of its one word. docs/variates.md says
// which bits do what, the tail's reach and the error against the exact construction.
#pragma once

#include <cstdint>
#include <span>

#include "engine/processor_features.h"

namespace variates {

// The reference: the standard exponential value of a 64-bit word.
double standard_exponential(uint64_t word) noexcept;

// out[i] = standard_exponential(words[i]), bit for bit, on the widest path
// selected_instruction_set() allows. `out` may be the words' own storage (the conversion
// then happens in place); it must not overlap them otherwise.
void standard_exponentials(std::span<const uint64_t> words, double* out) noexcept;

// The span conversion on a chosen path, which the processor must run (for tests and
// benchmarks that compare the paths).
void standard_exponentials_on(InstructionSet path, std::span<const uint64_t> words,
                              double* out) noexcept;

}  // namespace variates
