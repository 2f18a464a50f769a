// `qelrng draw --variate`: the values of a variate in place of a slot's numbers, filled a
// chunk at a time on the request's threads and written in its format.
#pragma once

#include <optional>
#include <string>

#include "cli/buffered_output.h"
#include "cli/cli_request.h"
#include "engine/rng_object.h"

namespace qelrng_cli {

// What the variate refuses of its parameters (checked without drawing), or nothing.
std::optional<std::string> refused_parameters(RngObject& object, const DrawRequest& request);

// Draws the request's variate: count values (without end for count 0 in raw format), or a
// permutation of 0 .. count - 1, stopping where the output fails.
void draw_variate(RngObject& object, const DrawRequest& request, BufferedOutput& out);

}  // namespace qelrng_cli
