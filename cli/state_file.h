// Generator snapshots (engine/rng_snapshot.h) as files, for draw --save-state and
// --load-state. Each returns what went wrong, in words for a person, or nothing.
#pragma once

#include <optional>
#include <string>

#include "engine/rng_object.h"

namespace qelrng_cli {

// Whether a snapshot could be saved at the path, asked before anything is drawn: its
// folder must take a new file, an existing file at the path be one that can be written,
// and the file beside it that the snapshot is written to first (PATH.partial) be one that
// can be opened for writing.
std::optional<std::string> unwritable_state_file(const std::string& path);
std::optional<std::string> save_state_file(const std::string& path, const RngObject& object);
std::optional<std::string> load_state_file(const std::string& path, RngObject& object);

}  // namespace qelrng_cli
