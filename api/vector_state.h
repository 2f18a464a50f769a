// The vector registers as a fill leaves them. The engine's AVX2 and AVX-512 paths can
// return with the upper halves of the vector registers still in use; the SSE code a program
// runs next (std::normal_distribution's logarithm, say) then runs several times slower on
// this processor: measured, std::normal_distribution over FRY4X64's words took 88 ns a
// value instead of 23 ns. Every fill at the front door clears them before it returns.
#pragma once

void clear_upper_vector_halves() noexcept;
