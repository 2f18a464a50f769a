// The stand-in host's numbered services. Each records its call with the active host
// (stand_in_host.h) and answers from it.
#pragma once

#include <vector>

#include "module/host_services.h"

namespace stand_in {

struct NumberedService {
    HostServiceId id;
    HostServiceEntry entry;
};

// Every numbered service the module calls, and the math error service.
std::vector<NumberedService> numbered_services();

}  // namespace stand_in
