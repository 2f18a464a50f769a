// The variates' words: the method's own word slots, or on a 31-bit method words assembled
// from its next_u32 draws a chunk of draws at a time.
#include "variates/variate_words.h"

#include <algorithm>

#include "engine/rng_fill.h"

namespace variates {
namespace {

constexpr int32_t kShortWordBits = 31;

// The draws of one chunk of assembled words: a multiple of both 2 and 3 draws.
constexpr size_t kChunkDraws = 1536;

bool short_words(const RngMethod& method) noexcept {
    return method.word_width == kShortWordBits;
}

void assemble_64(const uint32_t* draws, uint64_t* words, size_t count) noexcept {
    for (size_t i = 0; i < count; ++i) {
        const uint64_t high = draws[3 * i];
        const uint64_t middle = draws[3 * i + 1];
        const uint64_t low = draws[3 * i + 2];
        words[i] = (high << 33) | (middle << 2) | (low >> 29);
    }
}

void assemble_32(const uint32_t* draws, uint32_t* words, size_t count) noexcept {
    for (size_t i = 0; i < count; ++i) words[i] = (draws[2 * i] << 1) | (draws[2 * i + 1] >> 30);
}

}  // namespace

uint64_t native_words_per_word(const RngMethod& method, WordWidth width) noexcept {
    if (short_words(method)) return width == WordWidth::k64 ? 3 : 2;
    return width == WordWidth::k64 && method.word_width != 64 ? 2 : 1;
}

void draw_words(RngObject* object, WordWidth width, void* words, uint64_t count,
                DrawSlot draw) noexcept {
    if (!short_words(*object->method)) {
        draw(object, width == WordWidth::k64 ? kRngSlotNextU64 : kRngSlotNextU32, words, count);
        return;
    }
    const uint64_t per_word = native_words_per_word(*object->method, width);
    const size_t chunk_words = kChunkDraws / per_word;
    uint32_t draws[kChunkDraws];
    for (uint64_t done = 0; done < count;) {
        const auto length = static_cast<size_t>(std::min<uint64_t>(chunk_words, count - done));
        draw(object, kRngSlotNextU32, draws, length * per_word);
        if (width == WordWidth::k64)
            assemble_64(draws, static_cast<uint64_t*>(words) + done, length);
        else
            assemble_32(draws, static_cast<uint32_t*>(words) + done, length);
        done += length;
    }
}

}  // namespace variates
