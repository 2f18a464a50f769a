#include "host/loaded_module.h"

#include <dlfcn.h>

#include <stdexcept>

#include "host/stand_in_host.h"

namespace stand_in {

namespace {

[[noreturn]] void fail(const std::string& path, const char* what) {
    const char* reason = dlerror();
    throw std::runtime_error(path + ": " + what +
                             (reason != nullptr ? std::string(": ") + reason : ""));
}

}  // namespace

LoadedModule::LoadedModule(const std::string& path)
    : handle_(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {
    if (handle_ == nullptr) fail(path, "cannot load the module");
    main_ = reinterpret_cast<ModuleMainFn>(dlsym(handle_, "mcn_main"));
    version_ = reinterpret_cast<ModuleVersionFn>(dlsym(handle_, "yvvercn1"));
    if (main_ == nullptr || version_ == nullptr) {
        dlclose(handle_);
        fail(path, "the module lacks mcn_main or yvvercn1");
    }
}

LoadedModule::~LoadedModule() {
    dlclose(handle_);
}

const ImageInformation* LoadedModule::main(Host& host) {
    return main_(host.services(), nullptr);
}

uint32_t LoadedModule::version(uint64_t* record) {
    return version_(record);
}

void* LoadedModule::symbol(const char* name) const {
    return dlsym(handle_, name);
}

}  // namespace stand_in
