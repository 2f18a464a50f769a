// The peers called the way a bit-generator interface calls them: through a function
// pointer to a function of another translation unit that cannot be inlined, with the
// engine behind a void pointer.
#pragma once

#include <cstdint>
#include <span>

struct PointerPeer {
    const char* name;
    void* engine;
    // One of the three is set, for what the engine yields.
    uint32_t (*next_u32)(void* engine) = nullptr;
    uint64_t (*next_u64)(void* engine) = nullptr;
    double (*next_double)(void* engine) = nullptr;
};

// Every peer of for_each_peer, each with an engine of its own that lives for the process.
std::span<const PointerPeer> pointer_peers();
