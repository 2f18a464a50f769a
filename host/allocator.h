// A host allocator that zero-fills every block, keeps count of what is live and can be
// told to fail a chosen allocation.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "module/host_services.h"

namespace stand_in {

class Allocator {
  public:
    struct Allocation {
        uint64_t size;
        uint64_t flags;
        void* block;  // null when the allocation failed
    };

    Allocator();
    ~Allocator();  // releases whatever is still live: the host ends the session
    Allocator(const Allocator&) = delete;
    Allocator& operator=(const Allocator&) = delete;

    // The record handed to the module.
    HostAllocator* host() { return &record_.host; }

    // Makes the n-th allocation from now fail (1: the next one); 0 clears the fault.
    void fail_allocation(uint64_t n);

    size_t live_blocks() const { return live_.size(); }
    uint64_t live_bytes() const;
    size_t release_count() const { return releases_; }
    // Releases of a block this allocator does not hold, or with arguments other than 0, 4.
    size_t bad_release_count() const { return bad_releases_; }
    // Every allocation asked for, in order, failed ones included.
    const std::vector<Allocation>& allocations() const { return allocations_; }
    bool is_live(const void* block) const { return live_.count(block) != 0; }

  private:
    static Allocator* owner_of(HostAllocator* self);
    static void* allocate(HostAllocator* self, uint64_t size, uint64_t flags);
    static void release(HostAllocator* self, void* block, uint64_t zero, uint64_t four);

    // The module calls back with the address of `host`, which leads to the owner.
    struct Record {
        HostAllocator host;
        Allocator* owner;
    };
    Record record_;
    std::unordered_map<const void*, uint64_t> live_;
    std::vector<Allocation> allocations_;
    uint64_t fail_countdown_ = 0;
    size_t releases_ = 0;
    size_t bad_releases_ = 0;
};

}  // namespace stand_in
