// The module's entry points: mcn_main, which the host calls before anything else, and the
// library entry point.
#include "module/module_entry.h"

#include "module/image_information.h"

extern "C" __attribute__((visibility("default"))) const ImageInformation* mcn_main(
    HostServices* services, void* /*unused*/) {
    attach_host(services);
    return &kImageInformation;
}

// The library entry point: the module has no load-time or unload-time work, so it reports
// success for every reason code. The Windows loader calls it as DllMain; Linux has no such
// entry, so here it is an ordinary named function that no loader calls.
extern "C" int32_t library_entry(void* /*instance*/, uint32_t /*reason*/, void* /*reserved*/) {
    return 1;
}
