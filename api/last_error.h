// The detail of the last refused call, for qelrng_last_error: kept for each generator, and
// for each thread where a call has no generator to keep it (a failed qelrng_open, a null
// generator, a name looked up alone). A generator is used by one thread at a time, so
// its detail is read by the thread that made it; the table itself is shared and locked.
#pragma once

#include <cstdint>
#include <string>

struct qelrng_generator;

// Keeps `detail` as the generator's last refusal (the thread's, for a null generator) and
// returns `status`, so that a refusal reads `return refused(g, status, detail);`.
uint32_t refused(const qelrng_generator* generator, uint32_t status, std::string detail);

// The generator's last refusal (the thread's, for a null generator); "" when there was
// none. The text stays valid until the next refusal for the same generator or thread, or
// until the generator is closed.
const char* last_refusal(const qelrng_generator* generator);

// Drops what was kept for a generator that closes.
void forget_refusals(const qelrng_generator* generator);
