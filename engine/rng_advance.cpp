// rng_advance and rng_substream: the advance of the installed method type is found in the
// method table by the record's name, as rng_fill finds its fills. A record that the engine's
// installers did not fill cannot be advanced: its step is not known here.
#include "engine/rng_advance.h"

#include "engine/method_advance.h"
#include "engine/method_table.h"
#include "settings/message_ids.h"

namespace {

// The installed method's advance, or the status that refuses it.
uint32_t find_advance(const RngObject* object, const MethodAdvance*& found) {
    if (object == nullptr || object->method == nullptr || object->state[0] == nullptr) {
        return kStatusNoObject;
    }
    const MethodRow* row = method_row_of_record(*object->method);
    if (row == nullptr || row->advance->advance == nullptr) return kStatusCannotAdvance;
    found = row->advance;
    return 0;
}

// Whether substream `index` of the method, stride 2^shift, fits whole in the period
// from the state: (index + 1) * 2^shift <= period, that is index < period / 2^shift. The
// seeded sequence itself, index 0, always fits.
bool substream_fits(const MethodAdvance& method, const void* state, uint64_t index) {
    if (index == 0) return true;
    const WordDistance count = method.period(state).shifted_down(method.substream_shift);
    return WordDistance::of(index).below(count);
}

}  // namespace

uint32_t rng_advance(RngObject* object, uint64_t distance_low, uint64_t distance_high) {
    const MethodAdvance* method = nullptr;
    if (const uint32_t status = find_advance(object, method); status != 0) return status;
    const WordDistance distance = WordDistance::of(distance_low, distance_high);
    if (!distance.is_zero() && !distance.below(method->period(object->state[0]))) {
        return kStatusBeyondPeriod;
    }
    method->advance(object->state[0], distance);
    return 0;
}

uint32_t rng_substream(RngObject* object, uint64_t index) {
    const MethodAdvance* method = nullptr;
    if (const uint32_t status = find_advance(object, method); status != 0) return status;
    // The period may depend on what seeding sets (SUBKEY's key), so it is read after the
    // seeding, and the object is put back when the index is refused.
    const RngObject before = *object;
    rng_apply(object);
    if (!substream_fits(*method, object->state[0], index)) {
        *object = before;
        return kStatusBeyondPeriod;
    }
    method->advance(object->state[0], WordDistance::stride_times(index, method->substream_shift));
    return 0;
}

uint32_t rng_jump(RngObject* object, uint64_t jumps) {
    const MethodAdvance* method = nullptr;
    if (const uint32_t status = find_advance(object, method); status != 0) return status;
    if (!substream_fits(*method, object->state[0], jumps)) return kStatusBeyondPeriod;
    method->advance(object->state[0], WordDistance::stride_times(jumps, method->substream_shift));
    return 0;
}

uint64_t rng_substream_count(const RngObject* object) {
    const MethodAdvance* method = nullptr;
    if (find_advance(object, method) != 0) return 0;
    const WordDistance count =
        method->period(object->state[0]).shifted_down(method->substream_shift);
    if (!count.below(WordDistance::of(~0ULL))) return ~0ULL;
    return count.words[0] == 0 ? 1 : count.words[0];
}
