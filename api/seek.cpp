// qelrng_seek: an absolute position at the front door. The Threefry methods have one of
// their own, their counter, and their seek slots go straight to it; every other method is
// started again from its seed, key and stream and advanced from there, so its positions
// count from the seeded start.
#include <cstdint>
#include <string>

#include "api/generator_object.h"
#include "api/last_error.h"
#include "api/refusal_texts.h"
#include "engine/rng_advance.h"
#include "qelrng/qelrng.h"

extern "C" qelrng_status qelrng_seek(qelrng_generator* generator, uint64_t position) {
    constexpr std::string_view kCall = "qelrng_seek";
    if (generator == nullptr) {
        return refused(nullptr, QELRNG_ERROR_NO_GENERATOR,
                       in_call(kCall, "no generator was given"));
    }
    RngObject* object = object_of(generator);
    const RngMethod& method = *object->method;
    if (method.seek_u64 != nullptr) {
        method.seek_u64(object->state[0], position);
        return QELRNG_OK;
    }
    if (method.seek_u32 != nullptr) {
        if (position > UINT32_MAX) {
            return refused(generator, QELRNG_ERROR_POSITION_RANGE,
                           in_call(kCall, "the position " + std::to_string(position) +
                                              " is beyond the last the method " + method.name +
                                              " seeks (4294967295)"));
        }
        method.seek_u32(object->state[0], static_cast<uint32_t>(position));
        return QELRNG_OK;
    }
    // The substream and the advance are refused alike, before either changes anything.
    if (rng_substream(object, 0) != 0) {
        return refused(generator, QELRNG_ERROR_CANNOT_ADVANCE,
                       in_call(kCall, cannot_advance(method, "seek")));
    }
    rng_advance(object, position, 0);
    return QELRNG_OK;
}
