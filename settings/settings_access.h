// What every settings function shares: the measured key, the trace switch, the store
// calls of the toolkit, and printing and issuing on the host log. Every call here is
// harmless without an attached toolkit or log: the store then holds nothing, and nothing
// is printed or issued.
#pragma once

#include <cstdint>

#include "module/host_services.h"

// A key with its length in characters; a missing key is the empty text.
struct SettingKey {
    const char16_t* text;
    int32_t length;
};
// Measures a NUL-terminated key when key_length is 0 or less.
SettingKey measure_key(const char16_t* key, int32_t key_length);

// The trace is on while the setting OSENV.QEL_YVNR_DEBUG has a value.
bool settings_trace_on();

// The toolkit's is_set, yvNameValueGet and yvNameValueSet. Without a toolkit, or for the
// empty key, nothing has a value, a read finds none and a write does nothing and succeeds.
bool store_has_value(SettingKey key);
uint32_t store_get(SettingKey key, int32_t type, void* buffer, uint64_t* size);
uint32_t store_set(SettingKey key, int32_t type, const void* buffer, uint64_t size);

// True for a status that is neither success nor the silent "no value".
inline bool is_store_failure(uint32_t status) {
    return status != 0 && status != kStoreNoValue;
}
// True when the store holds the key's value with another type.
inline bool is_other_type(uint32_t status) {
    return status == kStoreOtherType || status == kStoreOtherTypeToo;
}

// Prints one line on the host log; the host's status, or 0 without a log.
template <class... Args>
uint32_t log_line(int32_t level, const char16_t* format, Args... args) {
    HostLog* log = host_log();
    return log != nullptr ? log->host_print(log, level, format, uint64_t{0}, args...) : 0;
}
// Issues a numbered message on the host log; the host's status, or 0 without a log.
template <class... Args>
uint32_t log_message(int32_t level, uint32_t id, Args... args) {
    HostLog* log = host_log();
    return log != nullptr ? log->host_message(log, level, id, args...) : 0;
}
// Issues a non-zero status as a message of its own at level 4.
void report_status(uint32_t status);

// Reports a failed store call: the failure line naming the service, the key and the
// settings function, the status as a message, and the line's own status if printing failed.
void report_store_failure(const char16_t* service, SettingKey key, const char* function,
                          uint32_t status);
inline constexpr char16_t kServiceGet[] = u"yvNameValueGet";
inline constexpr char16_t kServiceSet[] = u"yvNameValueSet";

// The trace line of an integer read, written or left in a budget: function, key, value.
inline constexpr char16_t kIntegerLine[] = u"%hs(%.*S)=%lli";
