// Keyword settings: a setting's text mapped to a number through a table of keywords.
#include <algorithm>
#include <string>

#include "settings/message_ids.h"
#include "settings/settings.h"
#include "settings/settings_access.h"
#include "settings/wide_text.h"

namespace {

constexpr int32_t kValueCapacity = 100;

// The first keyword equal to the n characters of value, or null. With the trace on every
// comparison is logged.
const Keyword* find_keyword(SettingKey key, const char16_t* value, int32_t n,
                            const Keyword* keywords, bool trace) {
    for (const Keyword* keyword = keywords; keyword != nullptr && keyword->text != nullptr;
         ++keyword) {
        const auto length = static_cast<int32_t>(std::char_traits<char16_t>::length(keyword->text));
        const bool same = length == n && std::equal(value, value + n, keyword->text);
        if (trace)
            log_line(1, same ? u"%hs(%.*S) '%.*S' == '%.*S' %i" : u"%hs(%.*S) '%.*S' != '%.*S' %i",
                     "yvnrlook", key.length, key.text, n, value, length, keyword->text,
                     keyword->number);
        if (same) return keyword;
    }
    return nullptr;
}

// Reports a value that is none of the keywords and empties the setting, so the message
// is not repeated on every later read.
void reject_value(SettingKey key, const char16_t* value, int32_t n) {
    if (host_log() == nullptr) return;
    const uint32_t issued = log_message(4, kMsgBadKeyword, n, value, key.length, key.text);
    const uint32_t reset = yvnrtset(key.text, key.length, u"");
    if (is_store_failure(reset)) report_status(reset);
    report_status(issued);
}

}  // namespace

int32_t yvnrlook(const char16_t* key, int32_t key_length, int32_t default_value,
                 const Keyword* keywords) {
    const bool trace = settings_trace_on();
    const SettingKey name = measure_key(key, key_length);
    int32_t result = default_value;
    char16_t value[kValueCapacity] = {};
    int32_t n = 0;
    if (key != nullptr) {
        n = wide_trim_right(value, yvnrtget(name.text, name.length, value, kValueCapacity));
        if (n > 0) {
            wide_upcase(value, n);
            if (const Keyword* match = find_keyword(name, value, n, keywords, trace))
                result = match->number;
            else
                reject_value(name, value, n);
        }
    }
    if (trace)
        log_line(1, u"%hs(%.*S)=%i '%.*S'", "yvnrlook", name.length, name.text, result, n, value);
    return result;
}
