// The module's exported entry points.
#include <cstdint>

#include "module/host_services.h"

extern "C" __attribute__((visibility("default"))) void* mcn_main(HostServices* services,
                                                                 void* /*unused*/) {
    attach_host(services);
    return nullptr;
}

extern "C" __attribute__((visibility("default"))) int64_t yvvercn1(uint64_t* /*record*/) {
    return 0;
}
