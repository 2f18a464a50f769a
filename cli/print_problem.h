// How the tool names a problem: one line on standard error, "qelrng: <what>".
#pragma once

#include <cstdio>
#include <string>

namespace qelrng_cli {

inline void print_problem(const std::string& what) {
    std::fprintf(stderr, "qelrng: %s\n", what.c_str());
}

}  // namespace qelrng_cli
