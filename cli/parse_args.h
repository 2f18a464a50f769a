// Reading a command line into a request. Nothing here runs a generator, prints or exits:
// a bad command line comes back as a UsageError naming what was wrong.
#pragma once

#include <variant>

#include "cli/cli_request.h"

namespace qelrng_cli {

using ParseResult = std::variant<Request, UsageError>;

// argv as main receives it: argv[0] is the program and is not read.
ParseResult parse_args(int argc, const char* const* argv);

}  // namespace qelrng_cli
