// Writing integers and texts into the host's settings store.
#include <charconv>
#include <string>

#include "settings/settings.h"
#include "settings/settings_access.h"

namespace {

// Room for any 64-bit integer in decimal, its sign included.
constexpr int32_t kIntegerTextCapacity = 24;

// Writes value in decimal into text; returns the characters written.
int32_t integer_to_text(int64_t value, char16_t (&text)[kIntegerTextCapacity]) {
    char digits[kIntegerTextCapacity];
    const char* end = std::to_chars(digits, digits + kIntegerTextCapacity, value).ptr;
    const auto length = static_cast<int32_t>(end - digits);
    for (int32_t i = 0; i < length; ++i) text[i] = static_cast<char16_t>(digits[i]);
    return length;
}

}  // namespace

uint32_t yvnrlset(const char16_t* key, int32_t key_length, int64_t value) {
    const bool trace = settings_trace_on();
    const SettingKey name = measure_key(key, key_length);
    if (trace) log_line(1, kIntegerLine, "yvnrlset", name.length, name.text, value);
    uint32_t status = store_set(name, kValueInteger, &value, sizeof value);
    if (is_other_type(status)) {
        // The key holds a text: the number is stored as its decimal text, keeping that type.
        char16_t text[kIntegerTextCapacity];
        const int32_t length = integer_to_text(value, text);
        if (trace) {
            report_status(status);
            log_line(1, u"%hs(%.*S)='%.*S'", "yvnrlset", name.length, name.text, length, text);
        }
        status = store_set(name, kValueText, text, 2 * static_cast<uint64_t>(length));
    }
    if (is_store_failure(status)) report_store_failure(kServiceSet, name, "yvnrlset", status);
    return status;
}

uint32_t yvnrtset(const char16_t* key, int32_t key_length, const char16_t* text) {
    const SettingKey name = measure_key(key, key_length);
    const char16_t* value = text != nullptr ? text : u"";
    const uint64_t size = 2 * std::char_traits<char16_t>::length(value);
    const uint32_t status = store_set(name, kValueText, value, size);
    if (is_store_failure(status)) report_store_failure(kServiceSet, name, "yvnrtset", status);
    return status;
}
