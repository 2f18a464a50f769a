// Method selection: turns a method name, or the setting OSENV.QEL_RNG_METHOD when no name
// is given, into an installed method record, falling back to MTHYBRID.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "engine/rng_method.h"

inline constexpr uint64_t kSelectNameIsWide = 0x1;  // the name is UTF-16, else narrow

// One name that selection accepts and the method it installs. Rows are grouped by their
// first letter and tried in order; the short aliases pick a family's 64-bit member.
struct MethodName {
    std::u16string_view name;
    RngInstaller install;
    bool needs_hardware;  // runs only on a processor with the hardware random instruction
};

// Every name and alias that selection accepts, in the order they are tried.
std::span<const MethodName> method_names();

// name: narrow or wide text, or null; length in characters, negative for NUL-terminated.
// Returns 0, kStatusUnknownMethod or kStatusNoHardware (the default method is installed
// in both failure cases). A null record is left alone and gives 0.
uint32_t select_method(const void* name, int32_t length, RngMethod* record, uint64_t flags);
