#include "module/registration.h"

#include "module/host_services.h"
#include "module/module_entry.h"
#include "module/pattern_table.h"

namespace {

constexpr RoutineEntry kRoutines[] = {&RXFREE};
constexpr int32_t kRoutineCount = sizeof kRoutines / sizeof kRoutines[0];
constexpr const char* kRoutineName = "RXFREE";

void* allocate_record(uint64_t size) {
    HostAllocator* allocator = host_services()->registration_allocator;
    void* record = allocator->allocate(allocator, size, kAllocZeroed);
    if (record == nullptr) host_out_of_memory();
    return record;
}

}  // namespace

extern "C" void* register_routines(int64_t type) {
    if (type == kRegisterNames) {
        auto* names = static_cast<RoutineNames*>(allocate_record(sizeof(RoutineNames)));
        if (names != nullptr) *names = {kRoutineCount, kRoutineName};
        return names;
    }
    if (type == kRegisterEntryPoints) {
        auto* entries =
            static_cast<RoutineEntry*>(allocate_record((kRoutineCount + 1) * sizeof(RoutineEntry)));
        if (entries == nullptr) return nullptr;
        for (int32_t i = 0; i < kRoutineCount; ++i) entries[i + 1] = kRoutines[i];
        return entries;
    }
    return nullptr;
}
