#include "settings/integer_text.h"

namespace {

bool is_digit(char16_t ch) {
    return ch >= u'0' && ch <= u'9';
}

}  // namespace

std::optional<int64_t> parse_integer_text(const char16_t* text, int32_t count) {
    if (text == nullptr) return std::nullopt;
    int32_t at = 0;
    while (at < count && text[at] == u' ') ++at;

    bool negative = false;
    if (at < count && (text[at] == u'-' || text[at] == u'+')) negative = text[at++] == u'-';
    if (at >= count || !is_digit(text[at])) return std::nullopt;

    // The digits are summed exactly (a sum up to the limit times ten fits 64 bits), so that
    // a magnitude just past the limit is seen as past it; a positive number then stays at
    // the limit while its remaining digits are still read.
    constexpr auto kLimit = static_cast<uint64_t>(kIntegerTextLimit);
    uint64_t sum = 0;
    for (; at < count && is_digit(text[at]); ++at) {
        sum = sum * 10 + static_cast<uint64_t>(text[at] - u'0');
        if (sum > kLimit) {
            if (negative) return std::nullopt;
            sum = kLimit;
        }
    }

    if (at < count && text[at] == u'.') {
        ++at;
        while (at < count && text[at] == u'0') ++at;
    }
    while (at < count && text[at] == u' ') ++at;
    if (at != count) return std::nullopt;

    const auto magnitude = static_cast<int64_t>(sum);
    return negative ? -magnitude : magnitude;
}
