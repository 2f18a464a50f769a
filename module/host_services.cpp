// The module-wide host pointers and the typed calls of the numbered host services.
// Without an attached services table every call returns 0 and does nothing, so library
// code and unit tests run without a host.
#include "module/host_services.h"

namespace {

HostServices* g_services = nullptr;
HostToolkit* g_toolkit = nullptr;

// Marks the service's group as used, then calls the entry with its exact type.
template <class Fn, class... Args>
int64_t call_service(HostServiceId id, Args... args) {
    if (g_services == nullptr || g_services->groups == nullptr) return 0;
    HostServiceEntry* group = g_services->groups[id.group];
    if (group == nullptr || group[id.entry] == nullptr) return 0;
    if (g_services->group_used != nullptr) g_services->group_used[id.group] = 1;
    return reinterpret_cast<Fn>(group[id.entry])(args...);
}

// Codes the host expects with these calls; their meaning is the host's own.
constexpr int64_t kOutOfMemoryCode = 1016;
constexpr int64_t kOptionTextCode = 4163;
constexpr int64_t kRoutineErrorCode = 426;
constexpr int64_t kRoutineErrorKind = 104;
constexpr int kOptionContextElement = 34;

// Element 34 of the option context; the context is read only in the plain configuration.
uint64_t option_context_word() {
    if (g_services == nullptr || g_services->configuration != 0 ||
        g_services->option_context == nullptr)
        return 0;
    return g_services->option_context[kOptionContextElement];
}

}  // namespace

void attach_host(HostServices* services) {
    g_services = services;
    g_toolkit = services != nullptr ? services->toolkit : nullptr;
}

HostServices* host_services() {
    return g_services;
}
HostToolkit* host_toolkit() {
    return g_toolkit;
}
HostLog* host_log() {
    return g_toolkit != nullptr ? g_toolkit->log : nullptr;
}

int64_t host_out_of_memory() {
    return call_service<HostOutOfMemoryFn>(kSvcOutOfMemory, kOutOfMemoryCode, int64_t{0});
}

int64_t host_release_pattern(uint64_t handle) {
    return call_service<HostReleasePatternFn>(kSvcReleasePattern, handle);
}

int64_t host_option_text(char** text, int64_t* length) {
    return call_service<HostOptionTextFn>(kSvcOptionText, int64_t{0}, kOptionTextCode, int64_t{0},
                                          int64_t{0}, int32_t{0}, text, length, int64_t{0},
                                          option_context_word());
}

int64_t host_get_option(const char* name, int64_t name_length, void* destination,
                        HostSession* session) {
    return call_service<HostGetOptionFn>(kSvcGetOption, name, name_length, int64_t{0}, int64_t{0},
                                         int32_t{0}, destination, int64_t{0}, session);
}

int64_t host_error(const char* routine) {
    return call_service<HostErrorFn>(kSvcError, kRoutineErrorCode, kRoutineErrorKind, int64_t{1},
                                     routine);
}

int64_t host_option_context(int64_t value) {
    return call_service<HostOptionContextFn>(kSvcOptionContext, int64_t{0}, value);
}

int64_t host_option_flag(int64_t flag, int64_t value) {
    return call_service<HostOptionFlagFn>(kSvcOptionFlag, int64_t{0}, flag, value);
}

int64_t host_session_text(char* field8) {
    return call_service<HostSessionTextFn>(kSvcSessionText, field8);
}

int64_t host_set_session_slot(HostSession* session, int64_t slot, void* pointer) {
    return call_service<HostSetSessionSlotFn>(kSvcSetSessionSlot, session, slot, pointer);
}

int64_t host_parse_integer(const char* text, int64_t length, int32_t* consumed, int32_t* value) {
    return call_service<HostParseIntegerFn>(kSvcParseInteger, text, length, int64_t{0}, consumed,
                                            value);
}
