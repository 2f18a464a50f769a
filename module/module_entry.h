// The module's exported entry points, as the host calls them after loading the library.
#pragma once

#include <cstdint>

#include "module/host_services.h"

extern "C" {

inline constexpr int kVersionRecordWords = 26;

// Keeps the services table and its toolkit for the life of the process; returns the
// address of the image information block.
using ModuleMainFn = const void* (*)(HostServices* services, void* unused);
// Copies the version record into the host's record of kVersionRecordWords words; returns 0.
using ModuleVersionFn = uint32_t (*)(uint64_t* record);

}  // extern "C"
