// The registration handler the module descriptor names: it announces the one CALL
// routine, RXFREE.
#pragma once

#include <cstdint>

extern "C" void* register_routines(int64_t type);
