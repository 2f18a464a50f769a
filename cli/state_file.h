// Generator snapshots (engine/rng_snapshot.h) as files, for draw --save-state and
// --load-state. Each returns what went wrong, in words for a person, or nothing.
#pragma once

#include <optional>
#include <string>

#include "engine/rng_object.h"

namespace qelrng_cli {

std::optional<std::string> save_state_file(const std::string& path, const RngObject& object);
std::optional<std::string> load_state_file(const std::string& path, RngObject& object);

}  // namespace qelrng_cli
