// The variate caches of a generator object belong to the variate routines of other
// modules; the engine empties them whenever the object's sequence starts afresh (a seed
// applied, a state restored): the doubles to -pi, the integer to 0x80000001, the flags
// to 0.
#pragma once

#include "engine/rng_object.h"

void reset_variate_caches(RngObject* object);
