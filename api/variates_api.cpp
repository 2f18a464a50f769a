// The variates at the C door: the door's own checks (a generator, a buffer for a count
// above 0) with a detail of what was refused, then the variate's fill, which checks its
// parameters before anything is drawn.
#include <charconv>
#include <string>
#include <string_view>

#include "api/generator_object.h"
#include "api/last_error.h"
#include "api/refusal_texts.h"
#include "api/status_texts.h"
#include "api/vector_state.h"
#include "qelrng/qelrng.h"
#include "variates/shuffle.h"
#include "variates/variate_fill.h"
#include "variates/variate_fills.h"

namespace {

// The shortest text of a number that reads back as it.
template <class Number>
std::string number_text(Number value) {
    char text[32];
    const std::to_chars_result end = std::to_chars(text, text + sizeof text, value);
    return std::string(text, end.ptr);
}

// "mean 0, sd -1": the parameters a refusal names, as a function that writes the text only
// when a refusal asks for it, so that a call that draws formats nothing.
template <class... Values>
auto parameters_text(std::string_view names, Values... values) {
    return [names, values...] {
        std::string text;
        size_t start = 0;
        const auto add = [&](auto value) {
            const size_t end = names.find(',', start);
            if (!text.empty()) text += ", ";
            text += names.substr(start, end - start);
            text += " " + number_text(value);
            start = end == std::string_view::npos ? names.size() : end + 1;
        };
        (add(values), ...);
        return text;
    };
}

// A variate's call: the door's checks, then `fill` on the generator's object; a refusal
// keeps the call's name, what was refused and the parameters given.
template <class Value, class Parameters, class Fill>
qelrng_status variate_call(std::string_view function, qelrng_generator* generator, const Value* out,
                           size_t count, const Parameters& parameters, const Fill& fill) {
    if (generator == nullptr)
        return refused(nullptr, QELRNG_ERROR_NO_GENERATOR,
                       in_call(function, "no generator was given"));
    if (out == nullptr && count > 0)
        return refused(
            generator, QELRNG_ERROR_NULL_ARGUMENT,
            in_call(function, "the buffer for " + std::to_string(count) + " values is null"));
    const qelrng_status status = fill(object_of(generator));
    clear_upper_vector_halves();
    if (status == QELRNG_OK) return QELRNG_OK;
    std::string what = status_text(status);
    if (status == QELRNG_ERROR_SIZE_OVERFLOW) {
        what += " (" + std::to_string(count) + " values)";
    } else if (const std::string given = parameters(); !given.empty()) {
        what += " (" + given + ")";
    }
    return refused(generator, status, in_call(function, what));
}

template <class Int>
qelrng_status integers(std::string_view function, qelrng_generator* generator, Int lo, Int hi,
                       Int* out, size_t count, unsigned threads) {
    return variate_call(function, generator, out, count, parameters_text("lo,hi", lo, hi),
                        [&](RngObject* object) {
                            return variates::fill_integers(object, lo, hi, out, count, threads);
                        });
}

}  // namespace

extern "C" {

qelrng_status qelrng_normal(qelrng_generator* generator, double mean, double sd, double* out,
                            size_t count, unsigned threads) {
    return variate_call("qelrng_normal", generator, out, count,
                        parameters_text("mean,sd", mean, sd), [&](RngObject* object) {
                            return variates::fill_normal(object, mean, sd, out, count, threads);
                        });
}

qelrng_status qelrng_normal_f32(qelrng_generator* generator, float mean, float sd, float* out,
                                size_t count, unsigned threads) {
    return variate_call("qelrng_normal_f32", generator, out, count,
                        parameters_text("mean,sd", mean, sd), [&](RngObject* object) {
                            return variates::fill_normal_f32(object, mean, sd, out, count, threads);
                        });
}

qelrng_status qelrng_exponential(qelrng_generator* generator, double scale, double* out,
                                 size_t count, unsigned threads) {
    return variate_call("qelrng_exponential", generator, out, count,
                        parameters_text("scale", scale), [&](RngObject* object) {
                            return variates::fill_exponential(object, scale, out, count, threads);
                        });
}

qelrng_status qelrng_uniform_range(qelrng_generator* generator, double a, double b, double* out,
                                   size_t count, unsigned threads) {
    return variate_call("qelrng_uniform_range", generator, out, count, parameters_text("a,b", a, b),
                        [&](RngObject* object) {
                            return variates::fill_uniform(object, a, b, out, count, threads);
                        });
}

qelrng_status qelrng_uniform_f32(qelrng_generator* generator, float a, float b, float* out,
                                 size_t count, unsigned threads) {
    return variate_call("qelrng_uniform_f32", generator, out, count, parameters_text("a,b", a, b),
                        [&](RngObject* object) {
                            return variates::fill_uniform_f32(object, a, b, out, count, threads);
                        });
}

qelrng_status qelrng_integers_i32(qelrng_generator* generator, int32_t lo, int32_t hi, int32_t* out,
                                  size_t count, unsigned threads) {
    return integers("qelrng_integers_i32", generator, lo, hi, out, count, threads);
}

qelrng_status qelrng_integers_u32(qelrng_generator* generator, uint32_t lo, uint32_t hi,
                                  uint32_t* out, size_t count, unsigned threads) {
    return integers("qelrng_integers_u32", generator, lo, hi, out, count, threads);
}

qelrng_status qelrng_integers_i64(qelrng_generator* generator, int64_t lo, int64_t hi, int64_t* out,
                                  size_t count, unsigned threads) {
    return integers("qelrng_integers_i64", generator, lo, hi, out, count, threads);
}

qelrng_status qelrng_integers_u64(qelrng_generator* generator, uint64_t lo, uint64_t hi,
                                  uint64_t* out, size_t count, unsigned threads) {
    return integers("qelrng_integers_u64", generator, lo, hi, out, count, threads);
}

qelrng_status qelrng_shuffle(qelrng_generator* generator, void* items, size_t count,
                             size_t item_size) {
    return variate_call("qelrng_shuffle", generator, static_cast<const uint8_t*>(items), count,
                        parameters_text("item_size", item_size), [&](RngObject* object) {
                            return variates::shuffle(object, items, count, item_size);
                        });
}

qelrng_status qelrng_permutation(qelrng_generator* generator, uint64_t* out, size_t count) {
    return variate_call(
        "qelrng_permutation", generator, out, count, [] { return std::string(); },
        [&](RngObject* object) { return variates::permutation(object, out, count); });
}

qelrng_status qelrng_skip(qelrng_generator* generator, uint64_t values, int value_bits) {
    constexpr std::string_view kCall = "qelrng_skip";
    if (generator == nullptr)
        return refused(nullptr, QELRNG_ERROR_NO_GENERATOR,
                       in_call(kCall, "no generator was given"));
    if (value_bits != 64 && value_bits != 32)
        return refused(generator, QELRNG_ERROR_BAD_PARAMETER,
                       in_call(kCall, "values read 64-bit or 32-bit words, not " +
                                          std::to_string(value_bits) + "-bit ones"));
    const qelrng_status status =
        variates::skip(object_of(generator), values,
                       value_bits == 64 ? variates::WordWidth::k64 : variates::WordWidth::k32);
    if (status == QELRNG_ERROR_CANNOT_ADVANCE)
        return refused(generator, status,
                       in_call(kCall, cannot_advance(*object_of(generator)->method, "skip")));
    if (status != QELRNG_OK) return refused(generator, status, in_call(kCall, status_text(status)));
    return QELRNG_OK;
}

}  // extern "C"
