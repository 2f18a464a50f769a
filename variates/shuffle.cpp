// The shuffle: blocks of whole batches, each block's indices drawn first (with the items
// they name prefetched), then its moves made in order. The indices depend on the words
// alone, so drawing them ahead changes nothing of the result.
#include "variates/shuffle.h"

#include <algorithm>
#include <cstring>

#include "engine/rng_fill.h"
#include "settings/message_ids.h"
#include "variates/batched_bounded.h"
#include "variates/variate_words.h"

namespace variates {
namespace {

// Positions of a block: enough moves in flight to hide the memory's latency, few enough
// that their items stay in the cache until they are moved.
constexpr size_t kBlockPositions = 64;
constexpr size_t kMostBatch = 6;

// The generator's 64-bit variate words (variates/variate_words.h) in order, drawn into a buffer a
// block's worth at a time: as many as the block's batches need at the fewest, so that no word is
// drawn that the shuffle does not read; the rare redraw beyond them is drawn on its own.
class SequentialWords {
  public:
    explicit SequentialWords(RngObject* object) noexcept : object_(object) {}

    void draw_ahead(size_t count) noexcept {
        draw_words(object_, WordWidth::k64, words_, count, rng_fill);
        next_ = 0;
        end_ = count;
    }
    uint64_t next() noexcept {
        if (next_ == end_) [[unlikely]]
            draw_ahead(1);
        return words_[next_++];
    }

  private:
    RngObject* object_;
    uint64_t words_[kBlockPositions];
    size_t next_ = 0;
    size_t end_ = 0;
};

// The product of the ranges i, i - 1, ..., i - k + 1 (it fits a word for the batch sizes).
uint64_t product_of(const uint64_t* ranges, size_t k) noexcept {
    uint64_t product = 1;
    for (size_t t = 0; t < k; ++t) product *= ranges[t];
    return product;
}

// Trades the items at a and b, of a size known at compile time or not.
template <size_t kSize>
struct FixedSwap {
    static void swap(uint8_t* a, uint8_t* b, size_t) noexcept {
        uint8_t t[kSize];
        std::memcpy(t, a, kSize);
        std::memcpy(a, b, kSize);
        std::memcpy(b, t, kSize);
    }
};
struct AnySwap {
    static void swap(uint8_t* a, uint8_t* b, size_t size) noexcept {
        uint8_t t[256];
        for (size_t done = 0; done < size; done += sizeof t) {
            const size_t part = std::min(sizeof t, size - done);
            std::memcpy(t, a + done, part);
            std::memcpy(a + done, b + done, part);
            std::memcpy(b + done, t, part);
        }
    }
};

template <class Swap>
void shuffle_items(RngObject* object, uint8_t* items, uint64_t count, size_t size) {
    SequentialWords words(object);
    uint64_t i = count;  // the items at i and above are in their places
    uint64_t ranges[kBlockPositions + kMostBatch];
    uint64_t indices[kBlockPositions + kMostBatch];
    while (i > 1) {
        // A block of whole batches: how many positions, and how many words they need.
        size_t positions = 0;
        size_t batches = 0;
        while (positions < kBlockPositions && i - positions > 1) {
            const uint64_t top = i - positions;
            const size_t k = std::min<uint64_t>(batch_size(top), top - 1);
            for (size_t t = 0; t < k; ++t) ranges[positions + t] = top - t;
            positions += k;
            ++batches;
        }
        words.draw_ahead(batches);
        for (size_t at = 0; at < positions;) {
            const uint64_t top = i - at;
            const size_t k = std::min<uint64_t>(batch_size(top), top - 1);
            batched_below<uint64_t>(words.next(), ranges + at, k, product_of(ranges + at, k),
                                    indices + at, [&words] { return words.next(); });
            for (size_t t = 0; t < k; ++t) __builtin_prefetch(items + indices[at + t] * size, 1);
            at += k;
        }
        for (size_t at = 0; at < positions; ++at) {
            uint8_t* place = items + (i - 1 - at) * size;
            uint8_t* chosen = items + indices[at] * size;
            if (place != chosen) Swap::swap(place, chosen, size);
        }
        i -= positions;
    }
}

}  // namespace

uint32_t shuffle(RngObject* object, void* items, uint64_t count, size_t item_size) {
    if (object == nullptr) return kStatusNoObject;
    if (item_size == 0) return kStatusBadParameter;
    if (count > PTRDIFF_MAX / item_size) return kStatusSizeOverflow;
    if (items == nullptr && count > 0) return kStatusNoObject;
    if (const uint32_t status = rng_fill(object, kRngSlotNextU64, nullptr, 0); status != 0)
        return status;
    auto* bytes = static_cast<uint8_t*>(items);
    switch (item_size) {
        case 1:
            shuffle_items<FixedSwap<1>>(object, bytes, count, 1);
            break;
        case 2:
            shuffle_items<FixedSwap<2>>(object, bytes, count, 2);
            break;
        case 4:
            shuffle_items<FixedSwap<4>>(object, bytes, count, 4);
            break;
        case 8:
            shuffle_items<FixedSwap<8>>(object, bytes, count, 8);
            break;
        case 16:
            shuffle_items<FixedSwap<16>>(object, bytes, count, 16);
            break;
        default:
            shuffle_items<AnySwap>(object, bytes, count, item_size);
            break;
    }
    return 0;
}

uint32_t permutation(RngObject* object, uint64_t* out, uint64_t count) {
    if (object == nullptr) return kStatusNoObject;
    if (count > PTRDIFF_MAX / sizeof(uint64_t)) return kStatusSizeOverflow;
    if (out == nullptr && count > 0) return kStatusNoObject;
    if (const uint32_t status = rng_fill(object, kRngSlotNextU64, nullptr, 0); status != 0)
        return status;
    for (uint64_t k = 0; k < count; ++k) out[k] = k;
    return shuffle(object, out, count, sizeof(uint64_t));
}

}  // namespace variates
