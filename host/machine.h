// What the host tells the module about the machine, taken from the operating system: the
// clock, the task record, the system data block and the processor record.
#pragma once

#include <array>
#include <cstdint>

namespace stand_in {

// The wall clock in seconds since 1970-01-01 UTC.
double wall_clock_seconds();

// The current task: process id, parent id, thread id, user id, group id, the process's
// start tick and, seventh, the process and thread ids together.
std::array<uint64_t, 8> task_record();

// The system data block (25 words): uptime, three load averages, total, free (the sixth
// word), shared and buffered memory, total and free swap, process count, memory unit.
std::array<uint64_t, 25> system_data_block();

// The processor record: 128 bytes, its first 32-bit word 0 and the processor's leaf-1
// feature word (ECX) at bytes 116-119, with the hardware-random bit cleared if asked.
struct ProcessorRecord {
    uint32_t words[32];
};
static_assert(sizeof(ProcessorRecord) == 128);
inline constexpr int kFeatureWordIndex = 29;  // bytes 116-119
inline constexpr uint32_t kFeatureRdrand = 1u << 30;
ProcessorRecord processor_record(bool hide_rdrand);

}  // namespace stand_in
