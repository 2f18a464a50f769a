#include "engine/streaming_stores.h"

#include <immintrin.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "engine/processor_features.h"

namespace {

// The bytes up to `to`'s next multiple of Align, at most `bytes`.
template <size_t Align>
size_t head_bytes(const void* to, size_t bytes) noexcept {
    return std::min(bytes, (Align - reinterpret_cast<uintptr_t>(to) % Align) % Align);
}

void copy_streaming_sse2(unsigned char* out, const unsigned char* in, size_t bytes) noexcept {
    const size_t head = head_bytes<16>(out, bytes);
    std::memcpy(out, in, head);
    size_t done = head;
    for (; done + 16 <= bytes; done += 16) stream_bytes<16>(out + done, in + done);
    std::memcpy(out + done, in + done, bytes - done);
}

// Whole lines of 64 bytes, two 32-byte stores each.
[[gnu::target("avx2")]] void copy_streaming_avx2(unsigned char* out, const unsigned char* in,
                                                 size_t bytes) noexcept {
    const size_t head = head_bytes<64>(out, bytes);
    std::memcpy(out, in, head);
    size_t done = head;
    for (; done + 64 <= bytes; done += 64) {
        const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + done));
        const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + done + 32));
        _mm256_stream_si256(reinterpret_cast<__m256i*>(out + done), low);
        _mm256_stream_si256(reinterpret_cast<__m256i*>(out + done + 32), high);
    }
    std::memcpy(out + done, in + done, bytes - done);
}

}  // namespace

uint64_t last_level_cache_bytes() noexcept {
    static const uint64_t kBytes = [] {
        constexpr uint64_t kUnreported = uint64_t{8} << 20;
        for (const int level : {_SC_LEVEL3_CACHE_SIZE, _SC_LEVEL2_CACHE_SIZE}) {
            const long bytes = sysconf(level);
            if (bytes > 0) return static_cast<uint64_t>(bytes);
        }
        return kUnreported;
    }();
    return kBytes;
}

void copy_streaming(void* to, const void* from, size_t bytes) noexcept {
    auto* out = static_cast<unsigned char*>(to);
    const auto* in = static_cast<const unsigned char*>(from);
    if (processor_has_avx2()) {
        copy_streaming_avx2(out, in, bytes);
    } else {
        copy_streaming_sse2(out, in, bytes);
    }
    _mm_sfence();
}
