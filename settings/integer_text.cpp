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

    // The digits are summed in a double, exact up to the limit; past it a positive number
    // stays at the limit while its remaining digits are still read.
    constexpr double kLimit = static_cast<double>(kIntegerTextLimit);
    double sum = 0.0;
    for (; at < count && is_digit(text[at]); ++at) {
        sum = sum * 10.0 + (text[at] - u'0');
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
