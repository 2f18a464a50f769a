#include "host/allocator.h"

#include <cstdlib>

namespace stand_in {

Allocator::Allocator() : record_{{&Allocator::allocate, &Allocator::release}, this} {}

Allocator* Allocator::owner_of(HostAllocator* self) {
    return reinterpret_cast<Record*>(self)->owner;
}

Allocator::~Allocator() {
    for (const auto& [block, size] : live_) std::free(const_cast<void*>(block));
}

void Allocator::fail_allocation(uint64_t n) {
    fail_countdown_ = n;
}

uint64_t Allocator::live_bytes() const {
    uint64_t total = 0;
    for (const auto& [block, size] : live_) total += size;
    return total;
}

void* Allocator::allocate(HostAllocator* self, uint64_t size, uint64_t flags) {
    Allocator* a = owner_of(self);
    void* block = nullptr;
    const bool fail = a->fail_countdown_ != 0 && --a->fail_countdown_ == 0;
    if (!fail) {
        // Every block is zero-filled, whatever the flags; a zero size still gets a block.
        block = std::calloc(1, size == 0 ? 1 : size);
        if (block != nullptr) a->live_.emplace(block, size);
    }
    a->allocations_.push_back({size, flags, block});
    return block;
}

void Allocator::release(HostAllocator* self, void* block, uint64_t zero, uint64_t four) {
    Allocator* a = owner_of(self);
    ++a->releases_;
    if (zero != 0 || four != 4) ++a->bad_releases_;
    if (block == nullptr) return;
    const auto found = a->live_.find(block);
    if (found == a->live_.end()) {
        ++a->bad_releases_;
        return;
    }
    a->live_.erase(found);
    std::free(block);
}

}  // namespace stand_in
