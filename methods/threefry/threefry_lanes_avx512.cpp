// Vectors of lanes pass only between functions inlined into one another, never across a
// call, so GCC's note that passing them changes with the instruction set does not apply.
#pragma GCC diagnostic ignored "-Wpsabi"

#include "engine/processor_features.h"
#include "methods/threefry/threefry_lanes_run.h"

// 32 registers of 64 bytes.
QELRNG_THREEFRY_LANES_FOR(threefry_avx512_lanes, QELRNG_AVX512_FEATURES, 64, 32)
