// qelrng: loads libqelrng.so the way the host does, through the stand-in host, and shows
// what its two entry points return.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "host/loaded_module.h"
#include "host/stand_in_host.h"

namespace {

// A NUL-padded text field of the given width.
std::string field(const char* text, size_t width) {
    return std::string(text, strnlen(text, width));
}

}  // namespace

int main(int argc, char** argv) {
    const std::string path = argc > 1 ? argv[1] : QELRNG_DEFAULT_MODULE_PATH;
    try {
        stand_in::Host host;
        stand_in::LoadedModule module(path);
        const ImageInformation* image = module.main(host);
        const ModuleDescriptor* descriptor = image->descriptors[0];
        std::printf("mcn_main: image information block at %p\n", static_cast<const void*>(image));
        std::printf("  marker      %s\n", field(image->marker, sizeof image->marker).c_str());
        std::printf("  magic       0x%08X\n", static_cast<unsigned>(image->magic));
        std::printf("  release     %s (%s)\n",
                    field(image->short_release, sizeof image->short_release).c_str(),
                    field(image->long_release, sizeof image->long_release).c_str());
        std::printf("  built       %s\n",
                    field(image->build_date, sizeof image->build_date).c_str());
        std::printf("  module      %s\n",
                    field(descriptor->image_name, sizeof descriptor->image_name).c_str());
        std::printf("  notice      %s\n", image->legal_notice);

        uint64_t record[kVersionRecordWords] = {};
        const uint32_t status = module.version(record);
        const auto text = [&record](int word) {
            return reinterpret_cast<const char*>(record[word - 1]);
        };
        std::printf("yvvercn1: status %u\n", static_cast<unsigned>(status));
        std::printf("  release     %s\n", text(1));
        std::printf("  build       %s (%s)\n", text(8), text(2));
        std::printf("  platform    %s\n", text(16));
        std::printf("  built       %s\n", text(17));
        return status == 0 ? 0 : 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "qelrng: %s\n", error.what());
        return 1;
    }
}
