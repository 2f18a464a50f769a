// Vectors of lanes pass only between functions inlined into one another, never across a
// call, so GCC's note that passing them changes with the instruction set does not apply.
#pragma GCC diagnostic ignored "-Wpsabi"

#include "methods/threefry/threefry_lanes_run.h"

// 16 registers of 32 bytes.
QELRNG_THREEFRY_LANES_FOR(threefry_avx2_lanes, "avx2", 32, 16)
