// Stores that bypass the caches, for buffers too large to stay in them. A store to a line
// not in the cache first reads the line from memory (to own it), so a plain fill of a large
// buffer moves every byte twice; a non-temporal store writes whole lines without reading
// them, which is how memset writes large buffers too. Below the last-level cache's size the
// values are better left in the cache, where the caller reads them next.
#pragma once

#include <immintrin.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

// The last-level cache's size in bytes, as the system reports it (a conservative 8 MiB when
// it does not).
uint64_t last_level_cache_bytes() noexcept;

// Whether a buffer of `bytes` is better written with streaming stores.
inline bool streams_past_the_cache(uint64_t bytes) noexcept {
    return bytes > last_level_cache_bytes();
}

// memcpy(to, from, bytes) with non-temporal stores (plain ones for the unaligned ends). The
// stores are ordered before any later store of this thread's (a store fence at the end), so
// that a thread that is told the buffer is written sees all of it.
void copy_streaming(void* to, const void* from, size_t bytes) noexcept;

// Bytes bytes (a multiple of 16) from `from` to a `to` aligned to 16, with non-temporal
// stores; the caller fences them (_mm_sfence) before the buffer is handed on.
template <size_t Bytes>
[[gnu::always_inline]] inline void stream_bytes(void* to, const void* from) noexcept {
    for (size_t offset = 0; offset < Bytes; offset += 16) {
        __m128i part;
        std::memcpy(&part, static_cast<const unsigned char*>(from) + offset, sizeof part);
        _mm_stream_si128(reinterpret_cast<__m128i*>(static_cast<unsigned char*>(to) + offset),
                         part);
    }
}
