// A property check that holds in every build of a fuzz harness: when the property fails it
// names it and aborts, so that libFuzzer keeps the input that broke it.
#pragma once

#include <cstdio>
#include <cstdlib>

[[noreturn]] inline void fuzz_property_failed(const char* property, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: property failed: %s\n", file, line, property);
    std::abort();
}

#define FUZZ_CHECK(property) \
    ((property) ? static_cast<void>(0) : fuzz_property_failed(#property, __FILE__, __LINE__))
