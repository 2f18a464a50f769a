#include <algorithm>
#include <bit>
#include <cstdio>
#include <vector>

#include "cli/buffered_output.h"
#include "cli/commands.h"
#include "cli/draw_variate_values.h"
#include "cli/generator_session.h"
#include "cli/number_encoding.h"
#include "cli/print_problem.h"
#include "cli/state_file.h"
#include "engine/rng_fill.h"
#include "engine/rng_fill_parallel.h"
#include "settings/message_ids.h"

namespace qelrng_cli {

namespace {

// The raw format is the values' bytes as the machine keeps them.
static_assert(std::endian::native == std::endian::little);

// Values drawn per fill: on one thread few enough to stay in the cache, on several enough
// to be split among them.
constexpr size_t kValuesPerFill = 4096;
constexpr size_t kValuesPerParallelFill = size_t{1} << 23;

// Draws `count` values of type T (without end for count 0 in raw format), stopping where
// the output fails.
template <DrawFormat F, class T>
void draw_values(RngObject& object, uint32_t slot, uint64_t count, uint32_t threads,
                 BufferedOutput& out) {
    const bool endless = F == DrawFormat::raw && count == 0;
    const size_t per_fill = threads == 1 ? kValuesPerFill : kValuesPerParallelFill;
    std::vector<T> values(endless ? per_fill
                                  : static_cast<size_t>(std::min<uint64_t>(per_fill, count)));
    char encoded[kEncodedMax];
    for (uint64_t done = 0; endless || done < count;) {
        const size_t length =
            endless ? per_fill : static_cast<size_t>(std::min<uint64_t>(per_fill, count - done));
        rng_fill_parallel(&object, slot, values.data(), length, threads);
        if constexpr (F == DrawFormat::raw) {
            if (!out.write(values.data(), length * sizeof(T))) return;
        } else {
            for (size_t i = 0; i < length; ++i) {
                if (!out.write(encoded, encode<F>(values[i], encoded))) return;
            }
        }
        done += length;
    }
}

template <DrawFormat F>
void draw_in_format(RngObject& object, const DrawRequest& request, BufferedOutput& out) {
    const uint32_t slot = request.slot->number;
    const uint32_t threads = request.setup.threads;
    switch (value_of(*request.slot)) {
        case SlotValue::word32:
            draw_values<F, uint32_t>(object, slot, request.count, threads, out);
            return;
        case SlotValue::word64:
            draw_values<F, uint64_t>(object, slot, request.count, threads, out);
            return;
        case SlotValue::real:
            draw_values<F, double>(object, slot, request.count, threads, out);
            return;
    }
}

void draw(RngObject& object, const DrawRequest& request, BufferedOutput& out) {
    switch (request.format) {
        case DrawFormat::dec:
            draw_in_format<DrawFormat::dec>(object, request, out);
            return;
        case DrawFormat::hex:
            draw_in_format<DrawFormat::hex>(object, request, out);
            return;
        case DrawFormat::raw:
            draw_in_format<DrawFormat::raw>(object, request, out);
            return;
    }
}

}  // namespace

int run_draw(const DrawRequest& request) {
    if (request.save_state) {
        if (std::optional<std::string> problem = unwritable_state_file(*request.save_state)) {
            print_problem("--save-state: " + *problem);
            return 2;
        }
    }
    GeneratorSession session;
    if (std::optional<SetupFailure> failure = session.start(request.setup)) {
        print_problem(failure->message);
        return failure->exit_status;
    }
    RngObject& object = session.object();
    if (request.variate != nullptr) {
        if (std::optional<std::string> problem = refused_parameters(object, request)) {
            print_problem(*problem);
            return 2;
        }
    } else if (rng_fill(&object, request.slot->number, nullptr, 0) == kStatusEmptySlot) {
        print_problem("--slot: the method " + std::string(session.method().name) +
                      " leaves the slot " + std::string(request.slot->name) + " empty");
        return 2;
    }

    BufferedOutput out(stdout);
    if (request.variate != nullptr) {
        draw_variate(object, request, out);
    } else {
        draw(object, request, out);
    }
    const int status = out.finish();
    if (status != 0 || !request.save_state) return status;
    // A reader that closed the pipe before the last byte, at any write up to the last,
    // did not get every number the state follows.
    if (!out.all_written()) {
        print_problem(
            "--save-state: the reader closed the output before the last number; no state was "
            "saved");
        return 1;
    }
    if (std::optional<std::string> problem = save_state_file(*request.save_state, object)) {
        print_problem("--save-state: " + *problem);
        return 1;
    }
    return 0;
}

}  // namespace qelrng_cli
