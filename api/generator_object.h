// What a qelrng_generator is: the engine's generator object, created from the embedded
// host's allocator and released back into it.
#pragma once

#include "embed/embedded_host.h"
#include "engine/rng_object.h"
#include "qelrng/qelrng.h"

struct qelrng_generator {};  // stands for an RngObject; never made as such

inline RngObject* object_of(qelrng_generator* generator) {
    return reinterpret_cast<RngObject*>(generator);
}
inline const RngObject* object_of(const qelrng_generator* generator) {
    return reinterpret_cast<const RngObject*>(generator);
}
inline qelrng_generator* generator_of(RngObject* object) {
    return reinterpret_cast<qelrng_generator*>(object);
}

inline void release_object(RngObject* object) {
    HostAllocator* allocator = embedded_host_services()->object_allocator;
    allocator->release(allocator, object, 0, 4);
}
