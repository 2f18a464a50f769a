// Upper-casing, case-insensitive comparison, right trimming and narrow-to-wide conversion
// of UTF-16 texts.
#include "settings/wide_text.h"

#include <algorithm>

#include "module/host_services.h"
#include "settings/settings_access.h"

void wide_upcase(char16_t* text, int32_t count) {
    if (text == nullptr) return;
    HostToolkit* toolkit = host_toolkit();
    HostCaseMapper* mapper = toolkit != nullptr ? toolkit->case_mapper : nullptr;
    // ASCII always goes through the module's own table, so keywords and method names
    // upper-case the same way under every host.
    for (int32_t i = 0; i < count; ++i) {
        const char16_t ch = text[i];
        text[i] =
            ch > 127 && mapper != nullptr ? mapper->to_upper(mapper, ch, 1) : case_table_upper(ch);
    }
}

bool wide_equal_nocase(const char16_t* a, int32_t length_a, const char16_t* b, int32_t length_b) {
    if (length_a != length_b) return false;
    if (length_a > 0 && (a == nullptr || b == nullptr)) return false;
    for (int32_t i = 0; i < length_a; ++i) {
        if (case_table_lower(a[i]) != case_table_lower(b[i])) return false;
    }
    return true;
}

int32_t wide_trim_right(const char16_t* text, int32_t count) {
    if (text == nullptr) return 0;
    while (count > 0 && text[count - 1] == u' ') --count;
    return std::max(count, 0);
}

int32_t narrow_to_wide(const char* narrow, char16_t* wide, int32_t count) {
    if (narrow == nullptr || wide == nullptr || count <= 0) return 0;
    HostToolkit* toolkit = host_toolkit();
    HostTranscoder* transcoder = toolkit != nullptr && toolkit->transcoder != nullptr
                                     ? toolkit->transcoder->transcoder
                                     : nullptr;
    if (transcoder == nullptr) {
        // Without the host's transcoder each byte is taken as its own code point (Latin-1),
        // so an ASCII method name still reaches selection instead of reading as empty.
        std::transform(narrow, narrow + count, wide,
                       [](char byte) { return static_cast<char16_t>(static_cast<uint8_t>(byte)); });
        return count;
    }
    const uint64_t room = 2 * static_cast<uint64_t>(count);
    uint64_t produced = 0;
    const uint32_t status = transcoder->transcode(transcoder, narrow, static_cast<uint64_t>(count),
                                                  wide, room, &produced, 0);
    report_status(status);
    return static_cast<int32_t>(std::min(produced, room) / 2);
}
