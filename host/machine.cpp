#include "host/machine.h"

#include <cpuid.h>
#include <sys/sysinfo.h>
#include <sys/times.h>
#include <time.h>
#include <unistd.h>

namespace stand_in {

double wall_clock_seconds() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

std::array<uint64_t, 8> task_record() {
    const auto pid = static_cast<uint64_t>(getpid());
    const auto tid = static_cast<uint64_t>(gettid());
    tms unused{};
    return {pid,
            static_cast<uint64_t>(getppid()),
            tid,
            static_cast<uint64_t>(getuid()),
            static_cast<uint64_t>(getgid()),
            static_cast<uint64_t>(times(&unused)),
            pid << 32 | (tid & 0xFFFFFFFF),
            0};
}

std::array<uint64_t, 25> system_data_block() {
    struct sysinfo info {};
    sysinfo(&info);
    std::array<uint64_t, 25> block{};
    block[0] = static_cast<uint64_t>(info.uptime);
    for (int i = 0; i < 3; ++i) block[1 + i] = info.loads[i];
    block[4] = info.totalram;
    block[5] = info.freeram;
    block[6] = info.sharedram;
    block[7] = info.bufferram;
    block[8] = info.totalswap;
    block[9] = info.freeswap;
    block[10] = info.procs;
    block[11] = info.mem_unit;
    return block;
}

ProcessorRecord processor_record(bool hide_rdrand) {
    ProcessorRecord record{};
    // Asked once: the feature word never changes, and under a hypervisor each CPUID traps,
    // which would cost microseconds on every RDRAND word (each one asks for this record).
    static const uint32_t features = [] {
        unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
        return __get_cpuid(1, &eax, &ebx, &ecx, &edx) != 0 ? ecx : 0u;
    }();
    record.words[kFeatureWordIndex] = features;
    if (hide_rdrand) record.words[kFeatureWordIndex] &= ~kFeatureRdrand;
    return record;
}

}  // namespace stand_in
