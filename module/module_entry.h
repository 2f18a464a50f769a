// What the host reads from the module after loading the library: the two exported entry
// points, the image information block that mcn_main returns, the module descriptor it
// lists, the version record and the registration records. The layouts are binary formats
// fixed by the host.
#pragma once

#include <cstddef>
#include <cstdint>

#include "module/host_services.h"

extern "C" {

// Registration handler: type 1 gives the names record, type 2 the entry points, any other
// type null. Records come from the registration allocator (entry 10 of the services table).
using RegistrationHandlerFn = void* (*)(int64_t type);
inline constexpr int64_t kRegisterNames = 1;
inline constexpr int64_t kRegisterEntryPoints = 2;

struct RoutineNames {
    int32_t count;     // 1
    const char* name;  // "RXFREE"
};
static_assert(sizeof(RoutineNames) == 16 && offsetof(RoutineNames, name) == 8);
// The entry-points record: (count + 1) words, word 0 zero, words 1..count the entries.
using RoutineEntry = uint32_t (*)(RoutineCall* call);

struct ModuleDescriptor {
    uint32_t marker;  // 0xFFFF0000
    uint32_t first_size;
    uint32_t second_size;
    char image_name[12];  // NUL-padded
    RegistrationHandlerFn registration_handler;
    uint32_t one;
    uint32_t build_number;
    uint32_t build_code;
    uint32_t last_word;
};
static_assert(offsetof(ModuleDescriptor, image_name) == 12);
static_assert(offsetof(ModuleDescriptor, registration_handler) == 24);
static_assert(offsetof(ModuleDescriptor, one) == 32);
static_assert(offsetof(ModuleDescriptor, last_word) == 44);
static_assert(sizeof(ModuleDescriptor) == 48);

inline constexpr uint32_t kImageMagic = 0xB0BDEBED;

struct ImageInformation {
    char marker[24];  // "QEL_Image_Information=", NUL, zero fill
    uint32_t magic;   // kImageMagic
    uint32_t eight;
    char short_release[6];
    char long_release[20];
    char build_date[30];                             // "Mmm dd yyyy", NUL, zero fill
    const ModuleDescriptor* const* descriptor_list;  // the descriptors below
    const char* legal_notice;
    char format_code[8];                     // "001"
    const ModuleDescriptor* descriptors[2];  // this module's, then null
};
static_assert(offsetof(ImageInformation, magic) == 24);
static_assert(offsetof(ImageInformation, eight) == 28);
static_assert(offsetof(ImageInformation, short_release) == 32);
static_assert(offsetof(ImageInformation, long_release) == 38);
static_assert(offsetof(ImageInformation, build_date) == 58);
static_assert(offsetof(ImageInformation, descriptor_list) == 88);
static_assert(offsetof(ImageInformation, legal_notice) == 96);
static_assert(offsetof(ImageInformation, format_code) == 104);
static_assert(offsetof(ImageInformation, descriptors) == 112);
static_assert(sizeof(ImageInformation) == 128);

inline constexpr int kVersionRecordWords = 26;

// Keeps the services table and its toolkit for the life of the process; returns the
// address of the image information block.
using ModuleMainFn = const ImageInformation* (*)(HostServices* services, void* unused);
// Copies the version record into the host's record of kVersionRecordWords words; returns 0.
using ModuleVersionFn = uint32_t (*)(uint64_t* record);

}  // extern "C"
