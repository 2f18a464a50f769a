#include "variates/variate_fills.h"

#include <cmath>
#include <cstddef>
#include <type_traits>

#include "settings/message_ids.h"
#include "variates/bounded_integers.h"
#include "variates/uniform_range.h"
#include "variates/variate_fill.h"

namespace variates {
namespace {

// The checks every fill shares: an object, room in memory, a buffer.
template <class Value>
uint32_t check_buffer(const RngObject* object, const Value* out, uint64_t count) {
    if (object == nullptr) return kStatusNoObject;
    if (count > PTRDIFF_MAX / sizeof(Value)) return kStatusSizeOverflow;
    if (out == nullptr && count > 0) return kStatusNoObject;
    return 0;
}

template <class Real>
bool finite(Real x) {
    return std::isfinite(x);
}

template <class Real, class Word>
void convert_uniform(const void* words, void* out, size_t count, const void* parameters) {
    uniforms_in(static_cast<const Word*>(words), static_cast<Real*>(out), count,
                *static_cast<const UniformInterval<Real>*>(parameters));
}

template <class Real>
uint32_t fill_uniform_of(RngObject* object, Real a, Real b, Real* out, uint64_t count,
                         uint32_t threads, uint64_t least_piece) {
    if (const uint32_t status = check_buffer(object, out, count); status != 0) return status;
    if (!finite(a) || !finite(b) || !(a < b) || !finite(b - a)) return kStatusBadParameter;
    using Word = std::conditional_t<sizeof(Real) == 8, uint64_t, uint32_t>;
    const UniformInterval<Real> interval = UniformInterval<Real>::of(a, b);
    const Variate variate{sizeof(Word) == 8 ? WordWidth::k64 : WordWidth::k32, sizeof(Real),
                          &convert_uniform<Real, Word>, &interval};
    return fill(object, variate, out, count, threads, least_piece);
}

// The integers of a range: its size and where it starts, in the values' unsigned type.
template <class Unsigned>
struct IntegerRange {
    Uint128 size;
    Unsigned low;
};

template <class Unsigned>
void convert_integers(const void* words, void* out, size_t count, const void* parameters) {
    const auto& range = *static_cast<const IntegerRange<Unsigned>*>(parameters);
    bounded_of_words(static_cast<const uint64_t*>(words), static_cast<Unsigned*>(out), count,
                     range.size, range.low);
}

}  // namespace

uint32_t fill_uniform(RngObject* object, double a, double b, double* out, uint64_t count,
                      uint32_t threads, uint64_t least_piece) {
    return fill_uniform_of(object, a, b, out, count, threads, least_piece);
}

uint32_t fill_uniform_f32(RngObject* object, float a, float b, float* out, uint64_t count,
                          uint32_t threads, uint64_t least_piece) {
    return fill_uniform_of(object, a, b, out, count, threads, least_piece);
}

template <class Int>
uint32_t fill_integers(RngObject* object, Int lo, Int hi, Int* out, uint64_t count,
                       uint32_t threads, uint64_t least_piece) {
    if (const uint32_t status = check_buffer(object, out, count); status != 0) return status;
    if (lo > hi) return kStatusBadParameter;
    using Unsigned = std::make_unsigned_t<Int>;
    const auto low = static_cast<Unsigned>(lo);
    const IntegerRange<Unsigned> range{
        static_cast<Uint128>(static_cast<Unsigned>(static_cast<Unsigned>(hi) - low)) + 1, low};
    const Variate variate{WordWidth::k64, sizeof(Int), &convert_integers<Unsigned>, &range};
    return fill(object, variate, out, count, threads, least_piece);
}

template uint32_t fill_integers<int32_t>(RngObject*, int32_t, int32_t, int32_t*, uint64_t, uint32_t,
                                         uint64_t);
template uint32_t fill_integers<uint32_t>(RngObject*, uint32_t, uint32_t, uint32_t*, uint64_t,
                                          uint32_t, uint64_t);
template uint32_t fill_integers<int64_t>(RngObject*, int64_t, int64_t, int64_t*, uint64_t, uint32_t,
                                         uint64_t);
template uint32_t fill_integers<uint64_t>(RngObject*, uint64_t, uint64_t, uint64_t*, uint64_t,
                                          uint32_t, uint64_t);

}  // namespace variates
