#include "cli/draw_variate_values.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <vector>

#include "cli/number_encoding.h"
#include "settings/message_ids.h"
#include "variates/shuffle.h"
#include "variates/variate_fills.h"

namespace qelrng_cli {

namespace {

// Values per fill: on one thread few enough to stay in the cache, on several enough to be
// split among them.
constexpr size_t kValuesPerFill = 4096;
constexpr size_t kValuesPerParallelFill = size_t{1} << 23;

// The fill of the request's variate: `count` values at out, by the value's type.
uint32_t fill(RngObject* object, const DrawRequest& r, double* out, uint64_t count) {
    const VariateParameters& p = r.parameters;
    const uint32_t threads = r.setup.threads;
    switch (r.variate->kind) {
        case VariateKind::normal:
            return variates::fill_normal(object, p.mean, p.sd, out, count, threads);
        case VariateKind::exponential:
            return variates::fill_exponential(object, p.scale, out, count, threads);
        default:
            return variates::fill_uniform(object, p.low, p.high, out, count, threads);
    }
}
uint32_t fill(RngObject* object, const DrawRequest& r, float* out, uint64_t count) {
    const VariateParameters& p = r.parameters;
    const uint32_t threads = r.setup.threads;
    if (r.variate->kind == VariateKind::normal_f32) {
        return variates::fill_normal_f32(object, static_cast<float>(p.mean),
                                         static_cast<float>(p.sd), out, count, threads);
    }
    return variates::fill_uniform_f32(object, static_cast<float>(p.low), static_cast<float>(p.high),
                                      out, count, threads);
}
uint32_t fill(RngObject* object, const DrawRequest& r, int64_t* out, uint64_t count) {
    return variates::fill_integers<int64_t>(object, r.parameters.low_integer,
                                            r.parameters.high_integer, out, count, r.setup.threads);
}

template <DrawFormat F, class T>
bool write_values(const std::vector<T>& values, size_t length, BufferedOutput& out) {
    if constexpr (F == DrawFormat::raw) {
        return out.write(values.data(), length * sizeof(T));
    } else {
        char encoded[kEncodedMax];
        for (size_t i = 0; i < length; ++i) {
            if (!out.write(encoded, encode<F>(values[i], encoded))) return false;
        }
        return true;
    }
}

template <DrawFormat F, class T>
void draw_values(RngObject& object, const DrawRequest& r, BufferedOutput& out) {
    const bool endless = F == DrawFormat::raw && r.count == 0;
    const size_t per_fill = r.setup.threads == 1 ? kValuesPerFill : kValuesPerParallelFill;
    std::vector<T> values(endless ? per_fill
                                  : static_cast<size_t>(std::min<uint64_t>(per_fill, r.count)));
    for (uint64_t done = 0; endless || done < r.count;) {
        const size_t length =
            endless ? per_fill : static_cast<size_t>(std::min<uint64_t>(per_fill, r.count - done));
        fill(&object, r, values.data(), length);
        if (!write_values<F>(values, length, out)) return;
        done += length;
    }
}

template <DrawFormat F>
void draw_permutation(RngObject& object, const DrawRequest& r, BufferedOutput& out) {
    std::vector<uint64_t> order(static_cast<size_t>(r.count));
    variates::permutation(&object, order.data(), r.count);
    write_values<F>(order, order.size(), out);
}

template <DrawFormat F>
void draw_in_format(RngObject& object, const DrawRequest& r, BufferedOutput& out) {
    switch (r.variate->kind) {
        case VariateKind::normal:
        case VariateKind::exponential:
        case VariateKind::uniform:
            return draw_values<F, double>(object, r, out);
        case VariateKind::normal_f32:
        case VariateKind::uniform_f32:
            return draw_values<F, float>(object, r, out);
        case VariateKind::integers:
            return draw_values<F, int64_t>(object, r, out);
        case VariateKind::permutation:
            return draw_permutation<F>(object, r, out);
    }
}

// The shortest text that reads back as x.
std::string number_text(double x) {
    char text[kEncodedMax];
    const std::to_chars_result end = std::to_chars(text, text + sizeof text, x);
    return std::string(text, end.ptr);
}

// The parameters as the refusal names them.
std::string parameters_text(const DrawRequest& r) {
    const VariateParameters& p = r.parameters;
    switch (r.variate->kind) {
        case VariateKind::normal:
        case VariateKind::normal_f32:
            return "mean " + number_text(p.mean) + ", sd " + number_text(p.sd);
        case VariateKind::exponential:
            return "scale " + number_text(p.scale);
        case VariateKind::uniform:
        case VariateKind::uniform_f32:
            return "low " + number_text(p.low) + ", high " + number_text(p.high);
        case VariateKind::integers:
            return "low " + std::to_string(p.low_integer) + ", high " +
                   std::to_string(p.high_integer);
        case VariateKind::permutation:
            break;
    }
    return "";
}

}  // namespace

std::optional<std::string> refused_parameters(RngObject& object, const DrawRequest& r) {
    uint32_t status = 0;
    switch (r.variate->kind) {
        case VariateKind::normal:
        case VariateKind::exponential:
        case VariateKind::uniform:
            status = fill(&object, r, static_cast<double*>(nullptr), 0);
            break;
        case VariateKind::normal_f32:
        case VariateKind::uniform_f32:
            status = fill(&object, r, static_cast<float*>(nullptr), 0);
            break;
        case VariateKind::integers:
            status = fill(&object, r, static_cast<int64_t*>(nullptr), 0);
            break;
        case VariateKind::permutation:
            break;
    }
    if (status == 0) return std::nullopt;
    if (status == kStatusBadParameter) {
        return "--variate " + std::string(r.variate->name) +
               ": the parameters are outside its domain (" + parameters_text(r) + ")";
    }
    return "--variate " + std::string(r.variate->name) + ": the method refuses its words";
}

void draw_variate(RngObject& object, const DrawRequest& r, BufferedOutput& out) {
    switch (r.format) {
        case DrawFormat::dec:
            return draw_in_format<DrawFormat::dec>(object, r, out);
        case DrawFormat::hex:
            return draw_in_format<DrawFormat::hex>(object, r, out);
        case DrawFormat::raw:
            return draw_in_format<DrawFormat::raw>(object, r, out);
    }
}

}  // namespace qelrng_cli
