#include "methods/mt/mt_bulk_words.h"

namespace {

// The tempered words of a whole block; false when the block holds a word that the draws
// skip, and so cannot be taken whole. Built for the baseline processor and for AVX2, the
// one to use chosen when the library is loaded.
[[gnu::target_clones("avx2", "default")]] bool temper_block(const uint64_t* words,
                                                            uint64_t* out) noexcept {
    for (int32_t k = 0; k < Mt64::kWords; ++k) out[k] = Mt64::temper(words[k]);
    return true;
}

[[gnu::target_clones("avx2", "default")]] bool temper_block(const uint32_t* words,
                                                            uint32_t* out) noexcept {
    uint32_t zero_words = 0;
    for (int32_t k = 0; k < Mt32::kWords; ++k) {
        out[k] = Mt32::temper(words[k]);
        zero_words |= words[k] == 0;
    }
    return zero_words == 0;
}

template <class Twister, class Word>
Word draw(typename Twister::State& s) noexcept {
    if constexpr (sizeof(Word) == sizeof(uint64_t)) {
        return Twister::next64(s);
    } else {
        return Twister::next32(s);
    }
}

template <class Twister, class Word>
void bulk_words(typename Twister::State& s, Word* out, size_t count) noexcept {
    constexpr auto kWords = static_cast<size_t>(Twister::kWords);
    size_t done = 0;
    const auto draw_to_block_end = [&] {
        while (done < count && static_cast<uint32_t>(s.index) < kWords) {
            out[done++] = draw<Twister, Word>(s);
        }
    };
    draw_to_block_end();
    while (count - done >= kWords) {
        Twister::regenerate(s);
        if (temper_block(s.words, out + done)) {
            s.index = Twister::kWords;
            done += kWords;
        } else {
            draw_to_block_end();
        }
    }
    while (done < count) out[done++] = draw<Twister, Word>(s);
}

}  // namespace

void Mt64BulkWords::words(Mt64::State& s, uint64_t* out, size_t count) noexcept {
    bulk_words<Mt64>(s, out, count);
}

void Mt32BulkWords::words(Mt32::State& s, uint32_t* out, size_t count) noexcept {
    bulk_words<Mt32>(s, out, count);
}
