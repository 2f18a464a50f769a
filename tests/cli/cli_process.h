// Runs the built qelrng binary as a person or a script would, with its standard output
// and standard error captured.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace qelrng_test {

struct CliResult {
    int exit_status;  // -1 when the tool did not exit normally (a signal ended it)
    std::string out;
    std::string err;
};

// Runs `qelrng args...` to its end.
CliResult run_cli(const std::vector<std::string>& args);

// Runs `qelrng args...`, reads `bytes` bytes of its standard output, then closes the pipe
// as `head -c` does and waits for the tool to end; `out` holds the bytes read.
CliResult run_cli_closing_after(const std::vector<std::string>& args, size_t bytes);

// The tool's standard output split into lines (without their line ends).
std::vector<std::string> lines_of(const std::string& text);

}  // namespace qelrng_test
