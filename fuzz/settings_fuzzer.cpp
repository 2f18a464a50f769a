// The integer-text parser and the settings functions that read whatever another module or
// a person left in the host's store: yvnrlget, yvnrlimit and yvnrlook over any stored
// value of any type, with or without a store fault on the key, the trace and the log.
//
// Input: the stored value's kind (none, double, integer, text), a fault choice, switches
// (bit 0 trace on, bit 1 no log), a fault status (its low 12 bits), the budget's initial count,
// the lookup's default, then the value: 8 bytes for a number, UTF-16 units for a text.
//
// Properties, each from the documented behaviour rather than the code:
//   - the parser accepts exactly blanks, a sign, digits, a point with zeros and blanks,
//     and gives the number, positive ones beyond 2^53 cut to 2^53, negative ones refused;
//   - yvnrlget gives the stored integer, the parsed text (as far as its 99 characters
//     read) or -666;
//   - yvnrlimit gives one less than the readable count (100 for an unreadable one), never
//     below -1, and stores it back in the type the key holds;
//   - yvnrlook gives the keyword's number for a value that upper-cases to one, else the
//     default, and empties a text that names no keyword when there is a log.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <variant>

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_input.h"
#include "host/stand_in_host.h"
#include "settings/integer_text.h"
#include "settings/settings.h"

namespace {

constexpr char16_t kKey[] = u"FUZZ.VALUE";
constexpr char16_t kTraceKey[] = u"OSENV.QEL_YVNR_DEBUG";
constexpr size_t kTextRead = 99;  // what a read into a 100-character buffer can hold
constexpr int64_t kRestartCount = 100;
constexpr Keyword kKeywords[] = {
    {u"NONE", 10}, {u"NOTE", 20}, {u"WARN", 30}, {u"ERROR", 40}, {nullptr, 0}};

enum class Stored : uint8_t { none, real, integer, text };
constexpr uint32_t kFaultChoices[] = {0, kStoreOtherType, kStoreOtherTypeToo, kStoreNoValue};
constexpr uint32_t kHostStatusBase = 0x803FC000;

bool is_digit(char16_t ch) {
    return ch >= u'0' && ch <= u'9';
}

// The documented integer text, read by its parts: blanks around a sign, digits and an
// optional point followed only by zeros.
std::optional<int64_t> expected_integer(std::u16string_view text) {
    const size_t first = text.find_first_not_of(u' ');
    if (first == std::u16string_view::npos) return std::nullopt;
    text = text.substr(first, text.find_last_not_of(u' ') + 1 - first);
    const bool negative = text.starts_with(u'-');
    if (negative || text.starts_with(u'+')) text.remove_prefix(1);
    const std::u16string_view digits = text.substr(0, text.find(u'.'));
    const std::u16string_view decimals =
        digits.size() < text.size() ? text.substr(digits.size() + 1) : std::u16string_view();
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), is_digit) ||
        decimals.find_first_not_of(u'0') != std::u16string_view::npos)
        return std::nullopt;
    // 2^53 has 16 digits; a longer magnitude is beyond it whatever its digits.
    const std::u16string_view significant =
        digits.substr(std::min(digits.find_first_not_of(u'0'), digits.size() - 1));
    int64_t magnitude = 0;
    for (const char16_t ch : significant.substr(0, 17)) magnitude = magnitude * 10 + (ch - u'0');
    if (significant.size() > 16 || magnitude > kIntegerTextLimit)
        return negative ? std::nullopt : std::optional<int64_t>(kIntegerTextLimit);
    return negative ? -magnitude : magnitude;
}

std::u16string text_of(std::span<const uint8_t> bytes) {
    std::u16string text(bytes.size() / 2, u'\0');
    std::memcpy(text.data(), bytes.data(), text.size() * 2);
    return text;
}

template <class T>
T number_of(std::span<const uint8_t> bytes) {
    FuzzInput input(bytes.data(), bytes.size());
    return input.take<T>();
}

// Equal values of the same type; doubles by their bits, so that not-a-number equals itself.
bool same_value(const std::optional<stand_in::SettingValue>& a,
                const std::optional<stand_in::SettingValue>& b) {
    if (!a || !b) return a.has_value() == b.has_value();
    const auto* x = std::get_if<double>(&*a);
    const auto* y = std::get_if<double>(&*b);
    if (x != nullptr && y != nullptr)
        return std::bit_cast<uint64_t>(*x) == std::bit_cast<uint64_t>(*y);
    return *a == *b;
}

int32_t as_result(int64_t count) {
    return static_cast<int32_t>(std::clamp<int64_t>(count, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

class StoreCase {
  public:
    StoreCase(stand_in::Host& host, Stored kind, uint32_t fault, std::span<const uint8_t> value)
        : host_(host), fault_(fault) {
        switch (kind) {
            case Stored::none:
                break;
            case Stored::real:
                value_ = number_of<double>(value);
                break;
            case Stored::integer:
                value_ = number_of<int64_t>(value);
                break;
            case Stored::text:
                value_ = text_of(value);
                break;
        }
    }

    // Puts the value back as it was before a settings function changed it.
    void plant() const {
        if (value_)
            host_.settings().set(kKey, *value_);
        else
            host_.settings().erase(kKey);
        host_.settings().fail_key(kKey, fault_);
    }

    const std::u16string* text() const {
        return value_ ? std::get_if<std::u16string>(&*value_) : nullptr;
    }
    bool readable() const { return fault_ == 0 && value_.has_value(); }

    // What yvnrlget documents for this store.
    int64_t expected_integer_read() const {
        if (!readable()) return kNoInteger;
        if (const auto* integer = std::get_if<int64_t>(&*value_)) return *integer;
        if (const std::u16string* t = text())
            return expected_integer(std::u16string_view(*t).substr(0, kTextRead))
                .value_or(kNoInteger);
        return kNoInteger;
    }

    void check_limit(int64_t initial) const {
        plant();
        const int32_t result = yvnrlimit(kKey, 0, initial);
        const std::optional<stand_in::SettingValue> after = host_.settings().get(kKey);
        if (!value_) {
            FUZZ_CHECK(result == as_result(initial));
            if (fault_ == 0) FUZZ_CHECK(after == stand_in::SettingValue(initial));
            return;
        }
        int64_t count = expected_integer_read();
        if (count == kNoInteger) count = kRestartCount;
        const int64_t left = count > 0 ? count - 1 : -1;
        FUZZ_CHECK(result == as_result(left));
        if (fault_ != 0 || std::holds_alternative<double>(*value_)) {
            FUZZ_CHECK(same_value(after, value_));  // a write the store refuses changes nothing
        } else if (text() != nullptr) {
            const std::string digits = std::to_string(left);
            FUZZ_CHECK(after ==
                       stand_in::SettingValue(std::u16string(digits.begin(), digits.end())));
        } else {
            FUZZ_CHECK(after == stand_in::SettingValue(left));
        }
    }

    void check_lookup(int32_t default_value, bool log_present) const {
        plant();
        const int32_t result = yvnrlook(kKey, 0, default_value, kKeywords);
        const std::u16string* t = readable() ? text() : nullptr;
        std::u16string value = t != nullptr ? t->substr(0, kTextRead) : u"";
        value.erase(value.find_last_not_of(u' ') + 1);
        if (value.empty()) {
            FUZZ_CHECK(result == default_value);
            return;
        }
        const bool ascii =
            std::all_of(value.begin(), value.end(), [](char16_t c) { return c < 0x80; });
        std::optional<int32_t> named;
        for (const Keyword* k = kKeywords; k->text != nullptr; ++k) {
            std::u16string upper = value;
            for (char16_t& c : upper) c = c >= u'a' && c <= u'z' ? c - (u'a' - u'A') : c;
            if (ascii && upper == k->text) named = k->number;
            if (!ascii && result == k->number) named = k->number;  // beyond ASCII: any keyword
        }
        FUZZ_CHECK(result == named.value_or(default_value));
        if (!named && log_present)
            FUZZ_CHECK(host_.settings().get(kKey) == stand_in::SettingValue(std::u16string()));
    }

  private:
    stand_in::Host& host_;
    uint32_t fault_;
    std::optional<stand_in::SettingValue> value_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input(data, size);
    const auto kind = static_cast<Stored>(input.take<uint8_t>() % 4);
    const uint8_t fault_choice = input.take<uint8_t>() % 5;
    const auto switches = input.take<uint8_t>();
    const auto any_fault = input.take<uint32_t>();
    const auto initial = input.take<int64_t>();
    const auto default_value = input.take<int32_t>();
    const std::span<const uint8_t> value = input.rest();

    const std::u16string text = text_of(value);
    FUZZ_CHECK(parse_integer_text(text.data(), static_cast<int32_t>(text.size())) ==
               expected_integer(text));

    stand_in::Host host;
    host.attach_in_process();
    const bool log_present = (switches & 2) == 0;
    host.set_log_present(log_present);
    if ((switches & 1) != 0) host.settings().set(kTraceKey, std::u16string(u"1"));
    // The store answers with the host's own status codes, 0x803FCxxx.
    const uint32_t fault =
        fault_choice < 4 ? kFaultChoices[fault_choice] : kHostStatusBase | (any_fault & 0xFFF);

    const StoreCase store(host, kind, fault, value);
    store.plant();
    FUZZ_CHECK(yvnrlget(kKey, 0) == store.expected_integer_read());
    store.check_limit(initial);
    store.check_lookup(default_value, log_present);
    return 0;
}
