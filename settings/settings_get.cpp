// Reading texts, doubles and integers from the host's settings store.
#include <algorithm>

#include "settings/integer_text.h"
#include "settings/message_ids.h"
#include "settings/settings.h"
#include "settings/settings_access.h"

namespace {

constexpr int32_t kIntegerTextCapacity = 100;

// The value of a key that holds a text where an integer was asked for: the text read as a
// whole number, or kNoInteger when it is empty or no whole number.
int64_t integer_from_text(SettingKey key, uint32_t type_status, bool trace) {
    char16_t text[kIntegerTextCapacity];
    const int32_t length = yvnrtget(key.text, key.length, text, kIntegerTextCapacity);
    if (trace) report_status(type_status);
    if (length == 0) {
        report_store_failure(kServiceGet, key, "yvnrlget", type_status);
        return kNoInteger;
    }
    if (const std::optional<int64_t> value = parse_integer_text(text, length)) return *value;
    log_message(4, kMsgBadIntegerText, length, text, key.length, key.text, -kIntegerTextLimit,
                kIntegerTextLimit);
    return kNoInteger;
}

// Reads an 8-byte number of the given store type; value changes only when the read succeeds.
template <class Number>
uint32_t read_number(SettingKey key, int32_t type, Number& value) {
    Number read = value;
    uint64_t size = sizeof read;
    const uint32_t status = store_get(key, type, &read, &size);
    if (status == 0) value = read;
    return status;
}

}  // namespace

int32_t yvnrtget(const char16_t* key, int32_t key_length, char16_t* buffer, int32_t capacity) {
    const bool trace = settings_trace_on();
    const SettingKey name = measure_key(key, key_length);
    const bool has_room = buffer != nullptr && capacity > 1;
    int32_t length = 0;
    if (has_room) {
        // The last character is kept for the terminator; whatever the host reports having
        // written is cut to the room offered.
        const uint64_t room = 2 * static_cast<uint64_t>(capacity) - 2;
        uint64_t size = room;
        buffer[0] = u'\0';
        const uint32_t status = store_get(name, kValueText, buffer, &size);
        if (status == 0) {
            length = static_cast<int32_t>(std::min(size, room) / 2);
        } else if (is_store_failure(status)) {
            report_store_failure(kServiceGet, name, "yvnrtget", status);
        }
        buffer[length] = u'\0';
    }
    if (trace)
        log_line(1, u"%hs(%.*S)='%s'", "yvnrtget", name.length, name.text, has_room ? buffer : u"");
    return length;
}

double yvnrdget(const char16_t* key, int32_t key_length, double default_value) {
    const bool trace = settings_trace_on();
    const SettingKey name = measure_key(key, key_length);
    double value = default_value;
    const uint32_t status = read_number(name, kValueDouble, value);
    if (is_store_failure(status)) report_store_failure(kServiceGet, name, "yvnrdget", status);
    if (trace) log_line(1, u"%hs(%.*S)=%20g", "yvnrdget", name.length, name.text, value);
    return value;
}

int64_t yvnrlget(const char16_t* key, int32_t key_length) {
    const bool trace = settings_trace_on();
    const SettingKey name = measure_key(key, key_length);
    int64_t value = kNoInteger;
    const uint32_t status = read_number(name, kValueInteger, value);
    if (is_other_type(status)) {
        value = integer_from_text(name, status, trace);
    } else if (is_store_failure(status)) {
        report_store_failure(kServiceGet, name, "yvnrlget", status);
    }
    if (trace) log_line(1, kIntegerLine, "yvnrlget", name.length, name.text, value);
    return value;
}
