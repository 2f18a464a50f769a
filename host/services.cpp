#include "host/services.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>

#include "host/message_catalogue.h"
#include "host/stand_in_host.h"

namespace stand_in {

namespace {

int64_t address(const void* p) {
    return static_cast<int64_t>(reinterpret_cast<uintptr_t>(p));
}

void record(std::string name, std::vector<int64_t> args, std::string text = {}) {
    Host* host = Host::active();
    if (host != nullptr) host->record({std::move(name), std::move(args), std::move(text)});
}

int64_t out_of_memory(int64_t code, int64_t zero) {
    record("host_out_of_memory", {code, zero});
    return 0;
}

int64_t release_pattern(uint64_t handle) {
    record("host_release_pattern", {static_cast<int64_t>(handle)});
    return 0;
}

// Writes the option text into *text, at most the capacity that *length holds on entry,
// and sets *length to the characters written. Nothing is terminated: the caller does it.
int64_t option_text(int64_t zero, int64_t code, int64_t zero2, int64_t zero3, int32_t zero4,
                    char** text, int64_t* length, int64_t zero5, uint64_t context) {
    if (length == nullptr) return kHostNoRoom;
    const int64_t capacity = text != nullptr && *text != nullptr ? *length : 0;
    record("host_option_text",
           {zero, code, zero2, zero3, zero4, capacity, zero5, static_cast<int64_t>(context)});
    Host* host = Host::active();
    *length = 0;
    if (host->option_text_status() != 0) return host->option_text_status();
    const std::string& option = host->option_text();
    const auto n = static_cast<int64_t>(
        std::min<uint64_t>(option.size(), static_cast<uint64_t>(std::max<int64_t>(capacity, 0))));
    if (n > 0) std::memcpy(*text, option.data(), static_cast<size_t>(n));
    *length = n;
    return 0;
}

int64_t get_option(const char* name, int64_t name_length, int64_t zero, int64_t zero2,
                   int32_t zero3, void* destination, int64_t zero4, HostSession* session) {
    const std::string option(name, static_cast<size_t>(std::max<int64_t>(name_length, 0)));
    record("host_get_option",
           {address(name), name_length, zero, zero2, zero3, address(destination), zero4,
            address(session)},
           option);
    Host* host = Host::active();
    if (host->get_option_status() != 0) return host->get_option_status();
    if (option != "YEARCUTOFF") return kHostUnknownOption;
    const int64_t year = host->year_cutoff();
    std::memcpy(destination, &year, sizeof year);
    return 0;
}

int64_t routine_error(int64_t code, int64_t kind, int64_t count, const char* routine) {
    record("host_error", {code, kind, count, address(routine)}, routine ? routine : "");
    return 0;
}

int64_t option_context(int64_t zero, int64_t value) {
    record("host_option_context", {zero, value});
    return 0;
}

int64_t option_flag(int64_t zero, int64_t flag, int64_t value) {
    record("host_option_flag", {zero, flag, value});
    return 0;
}

int64_t session_text(char* field8) {
    record("host_session_text", {address(field8)});
    const auto& text = Host::active()->session_text();
    std::memcpy(field8, text.data(), text.size());
    return 0;
}

int64_t set_session_slot(HostSession* session, int64_t slot, void* pointer) {
    record("host_set_session_slot", {address(session), slot, address(pointer)});
    if (slot < 0 || slot >= Host::kSlotCount) return kHostBadSlot;
    session->slots[slot] = pointer;
    return 0;
}

// An optional sign and decimal digits at the start of the text; the value is held within
// the 32-bit range. Nothing is consumed when no digit follows.
int64_t parse_integer(const char* text, int64_t length, int64_t zero, int32_t* consumed,
                      int32_t* value) {
    record("host_parse_integer", {address(text), length, zero, address(consumed), address(value)},
           std::string(text, static_cast<size_t>(std::max<int64_t>(length, 0))));
    int64_t i = 0;
    const bool negative = length > 0 && text[0] == '-';
    if (length > 0 && (text[0] == '-' || text[0] == '+')) ++i;
    const int64_t first_digit = i;
    int64_t magnitude = 0;
    constexpr int64_t kLimit = int64_t{std::numeric_limits<int32_t>::max()} + 1;
    for (; i < length && text[i] >= '0' && text[i] <= '9'; ++i)
        magnitude = std::min(magnitude * 10 + (text[i] - '0'), kLimit);
    if (i == first_digit) {
        *consumed = 0;
        *value = 0;
        return 0;
    }
    const int64_t signed_value = negative ? -magnitude : std::min(magnitude, kLimit - 1);
    *consumed = static_cast<int32_t>(i);
    *value = static_cast<int32_t>(signed_value);
    return 0;
}

int64_t math_error(void* error_record) {
    record("host_math_error", {address(error_record)});
    return 0;
}

template <class Fn>
HostServiceEntry entry(Fn fn) {
    return reinterpret_cast<HostServiceEntry>(fn);
}

}  // namespace

std::vector<NumberedService> numbered_services() {
    return {
        {kSvcOutOfMemory, entry<HostOutOfMemoryFn>(&out_of_memory)},
        {kSvcReleasePattern, entry<HostReleasePatternFn>(&release_pattern)},
        {kSvcOptionText, entry<HostOptionTextFn>(&option_text)},
        {kSvcGetOption, entry<HostGetOptionFn>(&get_option)},
        {kSvcError, entry<HostErrorFn>(&routine_error)},
        {kSvcOptionContext, entry<HostOptionContextFn>(&option_context)},
        {kSvcOptionFlag, entry<HostOptionFlagFn>(&option_flag)},
        {kSvcSessionText, entry<HostSessionTextFn>(&session_text)},
        {kSvcSetSessionSlot, entry<HostSetSessionSlotFn>(&set_session_slot)},
        {kSvcParseInteger, entry<HostParseIntegerFn>(&parse_integer)},
        {kSvcMathError, entry<HostMathErrorFn>(&math_error)},
    };
}

}  // namespace stand_in
