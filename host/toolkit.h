// The stand-in host's toolkit (entry 82 of the services table) and its case mapper and
// transcoder.
#pragma once

#include "module/host_services.h"

namespace stand_in {

class Host;

// The module calls back with the address of `toolkit`, which leads to the owner.
struct ToolkitRecord {
    HostToolkit toolkit;
    Host* owner;
};

// The toolkit of a host; log, case mapper and transcoder holder may be null.
ToolkitRecord make_toolkit(Host& owner, HostLog* log, HostCaseMapper* case_mapper,
                           HostTranscoderHolder* transcoder);
HostCaseMapper make_case_mapper();
HostTranscoder make_transcoder();

// The case mapper's upper case: Latin-1, Greek, Cyrillic and full-width Latin letters.
char16_t host_upper_case(char16_t ch);

}  // namespace stand_in
