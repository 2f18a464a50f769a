#include "api/status_texts.h"

#include "qelrng/qelrng.h"

namespace {

struct StatusText {
    uint32_t status;
    const char* text;
};

constexpr StatusText kStatusTexts[] = {
    {QELRNG_OK, "success"},
    {QELRNG_ERROR_NO_GENERATOR, "no generator was given"},
    {QELRNG_ERROR_UNKNOWN_METHOD, "the name is no method's name or alias"},
    {QELRNG_ERROR_NO_HARDWARE, "this processor has no hardware random generator"},
    {QELRNG_ERROR_SEED_NOT_TAKEN, "the method takes no seed"},
    {QELRNG_ERROR_KEY_NOT_TAKEN, "the method takes no key"},
    {QELRNG_ERROR_KEY_RANGE, "the key is beyond what the method takes"},
    {QELRNG_ERROR_UNKNOWN_SLOT, "the slot names no drawing slot"},
    {QELRNG_ERROR_EMPTY_SLOT, "the method leaves this slot empty"},
    {QELRNG_ERROR_NO_ROOM, "the buffer is too small"},
    {QELRNG_ERROR_NOT_A_SNAPSHOT, "the bytes are not a generator snapshot"},
    {QELRNG_ERROR_SNAPSHOT_TRUNCATED, "the snapshot is cut short"},
    {QELRNG_ERROR_SNAPSHOT_VERSION, "the snapshot was written in another format version"},
    {QELRNG_ERROR_SNAPSHOT_METHOD, "the snapshot names no method of this build"},
    {QELRNG_ERROR_SNAPSHOT_SIZE, "the snapshot's sizes do not agree with its method"},
    {QELRNG_ERROR_SNAPSHOT_CHECKSUM, "the snapshot's checksum does not hold"},
    {QELRNG_ERROR_SEED_RANGE, "the seed is beyond the method's largest"},
    {QELRNG_ERROR_STREAM_RANGE, "the method cannot take this stream"},
    {QELRNG_ERROR_OTHER_METHOD, "the snapshot is of another method"},
    {QELRNG_ERROR_OUT_OF_MEMORY, "out of memory"},
    {QELRNG_ERROR_NULL_ARGUMENT, "a name, buffer or result pointer is null"},
    {QELRNG_ERROR_CANNOT_ADVANCE, "the method cannot advance"},
    {QELRNG_ERROR_BEYOND_PERIOD,
     "the distance or substream reaches beyond the method's period: it would overlap another "
     "stream"},
    {QELRNG_ERROR_BAD_PARAMETER, "a parameter lies outside the variate's domain"},
    {QELRNG_ERROR_SIZE_OVERFLOW, "more values than memory can hold"},
    {QELRNG_ERROR_POSITION_RANGE, "the position is beyond those the method can seek"},
    {QELRNG_ERROR_CONSTANT_SEQUENCE,
     "the method would repeat one word for ever with these values (SUBKEY needs a key)"},
};

}  // namespace

const char* status_text(uint32_t status) {
    for (const StatusText& row : kStatusTexts) {
        if (row.status == status) return row.text;
    }
    return "unknown status";
}
