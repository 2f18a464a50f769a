// Method selection. The name is trimmed, checked for length, kept in the record's wide
// name field while it is looked up, and matched without regard to letter case against
// the table below. Whatever goes wrong, a working method is installed: MTHYBRID.
#include "engine/select_method.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "engine/seed_sources.h"
#include "methods/installers.h"
#include "settings/message_ids.h"
#include "settings/settings.h"
#include "settings/wide_text.h"

namespace {

constexpr MethodName kMethodNames[] = {
    {u"FRY2X32", &install_fry2x32, false},
    {u"FRY2X64", &install_fry2x64, false},
    {u"FRY4X64", &install_fry4x64, false},
    {u"HARD", &install_rdrand, true},
    {u"HARDWARE", &install_rdrand, true},
    {u"MH3", &install_mh3, false},
    {u"MT", &install_mt64, false},
    {u"MT1998", &install_mt1998, false},
    {u"MT2002", &install_mt2002, false},
    {u"MT32", &install_mt2002, false},
    {u"MT64", &install_mt64, false},
    {u"MTHYBRID", &install_mthybrid, false},
    {u"PCG", &install_pcg64i, false},
    {u"PCG32I", &install_pcg32i, false},
    {u"PCG64I", &install_pcg64i, false},
    {u"RANUNI", &install_ranuni, false},
    {u"RDRAND", &install_rdrand, true},
    {u"SUBKEY32", &install_subkey32, false},
    {u"SUBKEY64", &install_subkey64, false},
    {u"TF", &install_fry4x64, false},
    {u"TF2", &install_fry2x64, false},
    {u"TF4", &install_fry4x64, false},
    {u"THREEFRY", &install_fry4x64, false},
    {u"THREEFRY2X32", &install_fry2x32, false},
    {u"THREEFRY2X64", &install_fry2x64, false},
    {u"THREEFRY4X64", &install_fry4x64, false},
    {u"TRNG", &install_rdrand, true},
    {u"XOR64", &install_xor64, false},
    {u"XOR128", &install_xor128, false},
    {u"XOR1024", &install_xor1024, false},
    {u"XOR4096", &install_xor4096, false},
    {u"XORGENS", &install_xorgens, false},
};

constexpr RngInstaller kInstallDefault = &install_mthybrid;
constexpr size_t kLongestName = kRngNameCapacity - 1;
constexpr char16_t kMethodSetting[] = u"OSENV.QEL_RNG_METHOD";
constexpr int32_t kMethodSettingCapacity = 15;  // so at most 14 characters are read

template <class Char>
size_t measured_length(const Char* text) {
    size_t n = 0;
    while (text[n] != Char{0}) ++n;
    return n;
}

// The text without its leading and trailing blanks.
template <class Char>
std::basic_string_view<Char> without_blanks(std::basic_string_view<Char> text) {
    const size_t last = text.find_last_not_of(Char{' '});
    if (last == text.npos) return {};
    const size_t first = text.find_first_not_of(Char{' '});
    return text.substr(first, last + 1 - first);
}

// Puts the trimmed name into the record's wide name field; returns its length there, or
// kRngNameCapacity when the name is too long to be any method's.
template <class Char>
size_t take_name(const Char* name, int32_t length, char16_t* field) {
    const size_t full = name == nullptr ? 0
                        : length < 0    ? measured_length(name)
                                        : static_cast<size_t>(length);
    const std::basic_string_view<Char> trimmed =
        without_blanks(std::basic_string_view<Char>(name, full));
    if (trimmed.size() > kLongestName) return kRngNameCapacity;
    size_t n = trimmed.size();
    if constexpr (sizeof(Char) == sizeof(char16_t)) {
        // A null name has no characters to copy, and memmove takes no null pointer.
        if (n > 0) std::memmove(field, trimmed.data(), n * sizeof(char16_t));
    } else if (n > 0) {
        const int32_t produced = narrow_to_wide(trimmed.data(), field, static_cast<int32_t>(n));
        n = std::clamp<int32_t>(produced, 0, kLongestName);
    }
    field[n] = u'\0';
    return n;
}

char16_t ascii_upper(char16_t ch) {
    return ch >= u'a' && ch <= u'z' ? static_cast<char16_t>(ch - (u'a' - u'A')) : ch;
}

const MethodName* find_method(const char16_t* name, size_t length) {
    const char16_t letter = ascii_upper(name[0]);
    for (const MethodName& row : kMethodNames) {
        if (row.name[0] != letter) continue;
        if (wide_equal_nocase(name, static_cast<int32_t>(length), row.name.data(),
                              static_cast<int32_t>(row.name.size())))
            return &row;
    }
    return nullptr;
}

uint32_t install_default(RngMethod* record, uint32_t status) {
    kInstallDefault(record);
    return status;
}

}  // namespace

uint32_t select_method(const void* name, int32_t length, RngMethod* record, uint64_t flags) {
    if (record == nullptr) return 0;
    size_t n = (flags & kSelectNameIsWide) != 0
                   ? take_name(static_cast<const char16_t*>(name), length, record->wide_name)
                   : take_name(static_cast<const char*>(name), length, record->wide_name);
    if (n > kLongestName) return install_default(record, kStatusUnknownMethod);
    if (n == 0) {
        const int32_t read = yvnrtget(kMethodSetting, 0, record->wide_name, kMethodSettingCapacity);
        n = static_cast<size_t>(std::clamp(read, 0, kMethodSettingCapacity - 1));
        if (n == 0) return install_default(record, 0);
    }
    const MethodName* method = find_method(record->wide_name, n);
    if (method == nullptr) return install_default(record, kStatusUnknownMethod);
    method->install(record);
    if (method->needs_hardware && !hw_available())
        return install_default(record, kStatusNoHardware);
    return 0;
}

std::span<const MethodName> method_names() {
    return kMethodNames;
}
