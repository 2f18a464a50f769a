// The three commands. Each runs a request that parse_args accepted and returns the exit
// status: 0 done, 1 the session or the output failed, 2 the request asks of the method
// what it cannot do. Problems are named on standard error, and nothing is written to
// standard output before every check has passed.
#pragma once

#include "cli/cli_request.h"

namespace qelrng_cli {

int run_draw(const DrawRequest& request);
int run_dump(const DumpRequest& request);
int run_methods(const MethodsRequest& request);

}  // namespace qelrng_cli
