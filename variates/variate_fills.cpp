/*
 * Turns typed requests for uniform, normal, exponential and integer values into calls of the
 * shared fill. A public function checks the object, size and buffer first and the parameters next,
 * then packs the word width, value size, conversion function and a pointer to the parameters into
 * a Variate. The conversions get everything through void pointers, so the word type each one casts
 * to has to match the width stated beside it. The parameter block is a local of the filling
 * function, so its address is good only until that function returns.
 */
#include "variates/variate_fills.h"

#include <cmath>
#include <cstddef>
#include <type_traits>

#include "settings/message_ids.h"
#include "variates/bounded_integers.h"
#include "variates/exponential.h"
#include "variates/normal.h"
#include "variates/uniform_range.h"
#include "variates/variate_fill.h"

namespace variates {
namespace {

// The checks every fill shares: an object, room in memory, a buffer.
template <class Value>
uint32_t check_buffer(const RngObject* object, const Value* out, uint64_t count) {
    if (object == nullptr) return kStatusNoObject;
    // Dividing the limit keeps the test itself from wrapping, as count * sizeof(Value) could. With
    // a 64-bit ptrdiff_t, doubles are allowed up to 2^60 - 1 values.
    if (count > PTRDIFF_MAX / sizeof(Value)) return kStatusSizeOverflow;
    // A null buffer passes when count is 0, so an empty fill still goes on to the parameter
    // checks.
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
    // !(a < b) refuses equal ends as well as reversed ones. The width needs its own test because
    // finite ends can lie too far apart: a = -1e308 and b = 1e308 give 2e308, which overflows a
    // double to infinity.
    if (!finite(a) || !finite(b) || !(a < b) || !finite(b - a)) return kStatusBadParameter;
    using Word = std::conditional_t<sizeof(Real) == 8, uint64_t, uint32_t>;
    const UniformInterval<Real> interval = UniformInterval<Real>::of(a, b);
    // Word is chosen as wide as Real, which is what lets in_place keep its default of true.
    const Variate variate{sizeof(Word) == 8 ? WordWidth::k64 : WordWidth::k32, sizeof(Real),
                          &convert_uniform<Real, Word>, &interval};
    return fill(object, variate, out, count, threads, least_piece);
}

// A map x -> shift + scale x, a product then a sum (never fused); the identity (0, 1) is
// left out, so that the standard variate keeps its every bit.
template <class Real>
struct Affine {
    Real shift;
    Real scale;

    // Applying (0, 1) would not be harmless: 0 + 1 * -0.0 is +0.0, so a negative zero would lose
    // its sign.
    bool identity() const { return shift == 0 && scale == 1; }
    void apply(Real* values, size_t count) const {
        if (identity()) return;
        for (size_t i = 0; i < count; ++i) values[i] = shift + scale * values[i];
    }
};

template <class Real>
bool finite_affine(Real shift, Real scale) {
    // A scale of 0 is accepted and turns each finite standard value into the shift.
    return finite(shift) && finite(scale) && scale >= 0;
}

void convert_normal(const void* words, void* out, size_t count, const void* parameters) {
    standard_normals({static_cast<const uint64_t*>(words), count}, static_cast<double*>(out));
    // The map reads only `out`: after an in-place conversion, `words` is the same storage and no
    // longer holds the words.
    static_cast<const Affine<double>*>(parameters)->apply(static_cast<double*>(out), count);
}

void convert_normal_f32(const void* words, void* out, size_t count, const void* parameters) {
    standard_normals_f32({static_cast<const uint32_t*>(words), count}, static_cast<float*>(out));
    static_cast<const Affine<float>*>(parameters)->apply(static_cast<float*>(out), count);
}

void convert_exponential(const void* words, void* out, size_t count, const void* parameters) {
    standard_exponentials({static_cast<const uint64_t*>(words), count}, static_cast<double*>(out));
    static_cast<const Affine<double>*>(parameters)->apply(static_cast<double*>(out), count);
}

// The width follows from Real, so `convert` must read words of that size and take its parameters
// as an Affine<Real>. `map` is a by-value copy whose address goes into the Variate.
template <class Real>
uint32_t fill_affine(RngObject* object, Affine<Real> map, ConvertWords convert, Real* out,
                     uint64_t count, uint32_t threads, uint64_t least_piece) {
    if (const uint32_t status = check_buffer(object, out, count); status != 0) return status;
    if (!finite_affine(map.shift, map.scale)) return kStatusBadParameter;
    const Variate variate{sizeof(Real) == 8 ? WordWidth::k64 : WordWidth::k32, sizeof(Real),
                          convert, &map};
    return fill(object, variate, out, count, threads, least_piece);
}

// The integers of a range: its size and where it starts, in the values' unsigned type.
template <class Unsigned>
struct IntegerRange {
    // 128 bits, because the full range of a 64-bit type holds 2^64 values, one more than uint64_t
    // can represent.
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

uint32_t fill_normal(RngObject* object, double mean, double sd, double* out, uint64_t count,
                     uint32_t threads, uint64_t least_piece) {
    return fill_affine<double>(object, {mean, sd}, &convert_normal, out, count, threads,
                               least_piece);
}

uint32_t fill_normal_f32(RngObject* object, float mean, float sd, float* out, uint64_t count,
                         uint32_t threads, uint64_t least_piece) {
    return fill_affine<float>(object, {mean, sd}, &convert_normal_f32, out, count, threads,
                              least_piece);
}

uint32_t fill_exponential(RngObject* object, double scale, double* out, uint64_t count,
                          uint32_t threads, uint64_t least_piece) {
    return fill_affine<double>(object, {0.0, scale}, &convert_exponential, out, count, threads,
                               least_piece);
}

template <class Int>
uint32_t fill_integers(RngObject* object, Int lo, Int hi, Int* out, uint64_t count,
                       uint32_t threads, uint64_t least_piece) {
    if (const uint32_t status = check_buffer(object, out, count); status != 0) return status;
    if (lo > hi) return kStatusBadParameter;
    using Unsigned = std::make_unsigned_t<Int>;
    const auto low = static_cast<Unsigned>(lo);
    // The subtraction wraps in the unsigned type and is widened only afterwards. For int32_t with
    // lo = -3 and hi = 5, low is 4294967293, hi - low wraps to 8 and the size is 9. Widening first
    // would give a huge difference instead, and adding 1 before widening would turn a full range
    // into 0.
    const IntegerRange<Unsigned> range{
        static_cast<Uint128>(static_cast<Unsigned>(static_cast<Unsigned>(hi) - low)) + 1, low};
    // The words are 64-bit even for 32-bit integers, so the values are then narrower than their
    // words.
    const Variate variate{WordWidth::k64, sizeof(Int), &convert_integers<Unsigned>, &range, false};
    return fill(object, variate, out, count, threads, least_piece);
}

// The template's body is visible only here, so callers can link against just these four integer
// types; another type needs its own instantiation.
template uint32_t fill_integers<int32_t>(RngObject*, int32_t, int32_t, int32_t*, uint64_t, uint32_t,
                                         uint64_t);
template uint32_t fill_integers<uint32_t>(RngObject*, uint32_t, uint32_t, uint32_t*, uint64_t,
                                          uint32_t, uint64_t);
template uint32_t fill_integers<int64_t>(RngObject*, int64_t, int64_t, int64_t*, uint64_t, uint32_t,
                                         uint64_t);
template uint32_t fill_integers<uint64_t>(RngObject*, uint64_t, uint64_t, uint64_t*, uint64_t,
                                          uint32_t, uint64_t);

}  // namespace variates
