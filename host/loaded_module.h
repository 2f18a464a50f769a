// A routine module loaded the way the host loads one: the library opened with dlopen and
// its two entry points found by name.
//
//   stand_in::Host host;
//   stand_in::LoadedModule module(QELRNG_MODULE_PATH);
//   const ImageInformation* image = module.main(host);  // hands the services table over
#pragma once

#include <cstdint>
#include <string>

#include "module/module_entry.h"

namespace stand_in {

class Host;

class LoadedModule {
  public:
    // Throws std::runtime_error naming the library and the loader's reason on failure.
    explicit LoadedModule(const std::string& path);
    ~LoadedModule();
    LoadedModule(const LoadedModule&) = delete;
    LoadedModule& operator=(const LoadedModule&) = delete;

    // mcn_main with the host's services table: the image information block.
    const ImageInformation* main(Host& host);
    // yvvercn1 into record, which holds kVersionRecordWords words.
    uint32_t version(uint64_t* record);
    // Any symbol the library makes visible, or null.
    void* symbol(const char* name) const;

  private:
    void* handle_;
    ModuleMainFn main_;
    ModuleVersionFn version_;
};

}  // namespace stand_in
