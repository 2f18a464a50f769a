// The sentences that name what a call refused: the method, the slot, the value and its
// limit, in the words the command-line tool uses for the same refusals.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/rng_method.h"

// "the seed 4294967296 is beyond the largest seed of the method MT1998 (4294967295)"
std::string beyond_largest(std::string_view what, uint64_t value, const RngMethod& method,
                           uint64_t largest);
// "the method XOR64 takes no key (the key 1 was given)"
std::string takes_none(std::string_view what, uint64_t value, const RngMethod& method);
// "the method MTHYBRID leaves the slot uniform53_open_odd empty"
std::string leaves_slot_empty(const RngMethod& method, std::string_view slot);
// "the method MH3 cannot advance, so it cannot <action>"
std::string cannot_advance(const RngMethod& method, std::string_view action);
// A value refused by a named function: "qelrng_fill: <what>".
std::string in_call(std::string_view function, std::string_view what);
// 'the name "NOPE" is no method's name or alias' (a long name is cut).
std::string no_method_named(std::string_view name);
