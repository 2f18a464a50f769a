#include <cstdio>

#include "cli/buffered_output.h"
#include "cli/commands.h"
#include "cli/generator_session.h"
#include "cli/number_encoding.h"
#include "cli/print_problem.h"

namespace qelrng_cli {

namespace {

// Draws `count` numbers (without end for count 0 in raw format) until the output fails.
template <DrawFormat F, class Slot>
void draw_numbers(Slot slot, void* state, uint64_t count, BufferedOutput& out) {
    const bool endless = F == DrawFormat::raw && count == 0;
    char encoded[kEncodedMax];
    for (uint64_t i = 0; endless || i < count; ++i) {
        if (!out.write(encoded, encode<F>(slot(state), encoded))) return;
    }
}

template <DrawFormat F>
void draw_in_format(const BoundSlot& slot, void* state, uint64_t count, BufferedOutput& out) {
    std::visit([&](auto function) { draw_numbers<F>(function, state, count, out); }, slot);
}

}  // namespace

int run_draw(const DrawRequest& request) {
    GeneratorSession session;
    if (std::optional<SetupFailure> failure = session.start(request.setup)) {
        print_problem(failure->message);
        return failure->exit_status;
    }
    const std::optional<BoundSlot> slot = bind_slot(*request.slot, session.object());
    if (!slot) {
        print_problem("--slot: the method " + std::string(session.method().name) +
                      " leaves the slot " + std::string(request.slot->name) + " empty");
        return 2;
    }

    BufferedOutput out(stdout);
    void* state = session.object().state[0];
    switch (request.format) {
        case DrawFormat::dec:
            draw_in_format<DrawFormat::dec>(*slot, state, request.count, out);
            break;
        case DrawFormat::hex:
            draw_in_format<DrawFormat::hex>(*slot, state, request.count, out);
            break;
        case DrawFormat::raw:
            draw_in_format<DrawFormat::raw>(*slot, state, request.count, out);
            break;
    }
    return out.finish();
}

}  // namespace qelrng_cli
