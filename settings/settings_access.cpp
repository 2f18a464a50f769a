#include "settings/settings_access.h"

#include <string>
#include <string_view>

namespace {

constexpr std::u16string_view kTraceKey = u"OSENV.QEL_YVNR_DEBUG";

}  // namespace

SettingKey measure_key(const char16_t* key, int32_t key_length) {
    if (key == nullptr) return {u"", 0};
    if (key_length > 0) return {key, key_length};
    return {key, static_cast<int32_t>(std::char_traits<char16_t>::length(key))};
}

bool settings_trace_on() {
    HostToolkit* toolkit = host_toolkit();
    return toolkit != nullptr &&
           toolkit->is_set(toolkit, kTraceKey.data(), static_cast<int64_t>(kTraceKey.size()));
}

bool store_has_value(SettingKey key) {
    HostToolkit* toolkit = host_toolkit();
    return toolkit != nullptr && key.length > 0 && toolkit->is_set(toolkit, key.text, key.length);
}

uint32_t store_get(SettingKey key, int32_t type, void* buffer, uint64_t* size) {
    HostToolkit* toolkit = host_toolkit();
    if (toolkit == nullptr || key.length == 0) return kStoreNoValue;
    return toolkit->yvNameValueGet(toolkit, key.text, key.length, type, buffer, size);
}

uint32_t store_set(SettingKey key, int32_t type, const void* buffer, uint64_t size) {
    HostToolkit* toolkit = host_toolkit();
    if (toolkit == nullptr || key.length == 0) return 0;
    return toolkit->yvNameValueSet(toolkit, key.text, key.length, 1, type, buffer, size, 0, 0);
}

void report_status(uint32_t status) {
    if (status != 0) log_message(4, status);
}

void report_store_failure(const char16_t* service, SettingKey key, const char* function,
                          uint32_t status) {
    if (host_log() == nullptr) return;
    const uint32_t print_status =
        log_line(4, u"%s failed for %.*S in %hs", service, key.length, key.text, function);
    log_message(4, status);
    report_status(print_status);
}
