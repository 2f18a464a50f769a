// The session's function environment: created by whichever routine needs it first,
// registered in slot 37 before anything else can fail, then filled: the generator object
// seeded from the option -rngseed, the option YEARCUTOFF, the session text and the table
// of special characters. Nothing here is ever freed by the module. Also the scan of the
// host's option text that finds -rngseed.
#include <algorithm>
#include <bit>
#include <string_view>

#include "module/func_env.h"
#include "module/host_services.h"

namespace {

constexpr uint64_t kEmptyMarkerBits = 0xC00921FB54442D18;  // -pi: an empty cached double
constexpr char kSeedOption[] = "-rngseed";
constexpr std::string_view kYearCutoffOption = "YEARCUTOFF";
constexpr size_t kSessionTextLength = sizeof FuncEnv{}.session_text;
constexpr size_t kCharTableSize = 256;
constexpr std::string_view kSpecialChars = " .<(+&!$*);^-/,%|";

// The room offered to the host for its option text; the buffer holds one more character
// for the terminator.
constexpr int64_t kOptionTextCapacity = 1024;
constexpr uint8_t kClassBlank = 0x08;
constexpr uint8_t kClassLetterOrDigit = 0x07;
constexpr int64_t kOptionFlagSeen = 28;

// Reads the host's option text words. A word names an option when it equals the name up
// to letter case, or is a prefix of it ended by "*", and the name is followed in the word
// by neither a letter, a digit nor "_"; "=value" after the name gives the value.
class OptionScan {
  public:
    OptionScan(const uint8_t* case_fold, const uint8_t* char_class)
        : fold_(case_fold), class_(char_class) {}

    // The value of the last word naming the option; 1 for a word without a value.
    int32_t value_of(std::string_view name, const char* text, const char* end) const {
        int32_t result = 0;
        const char* p = text;
        while (true) {
            while (*p != '\0' && is_blank(*p)) ++p;
            if (*p == '\0') return result;
            const bool named = names(name, p);
            if (named) result = 1;
            while (*p != '\0' && !is_blank(*p)) {
                const char ch = *p++;
                if (!named || ch != '=') continue;
                int32_t consumed = 0;
                int32_t value = 0;
                host_parse_integer(p, end - p, &consumed, &value);
                p += std::clamp<int64_t>(consumed, 0, end - p);
                result = value;
            }
        }
    }

  private:
    uint8_t fold(char ch) const { return fold_[static_cast<uint8_t>(ch)]; }
    bool is_blank(char ch) const { return (class_[static_cast<uint8_t>(ch)] & kClassBlank) != 0; }
    bool continues_word(char ch) const {
        return ch == '_' || (class_[static_cast<uint8_t>(ch)] & kClassLetterOrDigit) != 0;
    }

    // Steps p over the part of the word that matches the name; true when it names it.
    bool names(std::string_view name, const char*& p) const {
        size_t i = 0;
        while (i < name.size() && *p != '\0' && fold(*p) == fold(name[i])) {
            ++p;
            ++i;
        }
        bool whole = i == name.size();
        if (*p == '*') {
            ++p;
            whole = true;
        }
        return whole && !continues_word(*p);
    }

    const uint8_t* fold_;
    const uint8_t* class_;
};

// The option name as the scan looks for it: without a leading "-" and the blanks after
// it, up to its end or the first blank.
std::string_view bare_option_name(const char* name) {
    std::string_view bare(name);
    if (bare.starts_with('-')) {
        bare.remove_prefix(1);
        bare.remove_prefix(std::min(bare.find_first_not_of(' '), bare.size()));
    }
    return bare.substr(0, bare.find(' '));
}

uint8_t* allocate_table(HostAllocator* allocator) {
    return static_cast<uint8_t*>(allocator->allocate(allocator, kCharTableSize, kAllocZeroed));
}

}  // namespace

uint32_t create_session_env(HostSession* session) {
    HostAllocator* allocator = session->allocator;
    auto* env =
        static_cast<FuncEnv*>(allocator->allocate(allocator, sizeof(FuncEnv), kAllocZeroedEnv));
    if (env == nullptr) return kStatusOutOfMemory;
    host_set_session_slot(session, kSessionSlotFuncEnv, env);

    const int64_t seed = option_value(kSeedOption);
    env->generator = rng_create(static_cast<uint64_t>(seed), 0);
    if (env->generator == nullptr) return kStatusOutOfMemory;
    env->second_word = 0;
    env->empty_marker = std::bit_cast<double>(kEmptyMarkerBits);

    const int64_t status =
        host_get_option(kYearCutoffOption.data(), static_cast<int64_t>(kYearCutoffOption.size()),
                        &env->year_cutoff, session);
    if (status != 0) return static_cast<uint32_t>(status);

    host_session_text(env->session_text);
    env->session_text_length = static_cast<uint16_t>(
        narrow_trim_right(env->session_text, static_cast<int32_t>(kSessionTextLength)));

    env->special_chars = allocate_table(allocator);
    if (env->special_chars == nullptr) return kStatusOutOfMemory;
    for (const char ch : kSpecialChars) env->special_chars[static_cast<uint8_t>(ch)] = 1;

    env->second_table = allocate_table(allocator);
    if (env->second_table == nullptr) return kStatusOutOfMemory;
    return 0;
}

int32_t narrow_trim_right(const char* text, int32_t length) {
    if (text == nullptr || length <= 0) return 0;
    while (length > 0 && text[length - 1] == ' ') --length;
    return length;
}

int32_t option_value(const char* name) {
    const HostServices* services = host_services();
    if (name == nullptr || services == nullptr || services->case_fold == nullptr ||
        services->char_class == nullptr)
        return 0;
    char buffer[kOptionTextCapacity + 1] = {};
    char* text = buffer;
    int64_t length = kOptionTextCapacity;
    if (host_option_text(&text, &length) != 0 || length <= 0) return 0;
    // A host that reports more than the room offered is read only as far as the room.
    const int64_t written = std::min(length, kOptionTextCapacity);
    buffer[written] = '\0';

    const OptionScan scan(services->case_fold, services->char_class);
    const int32_t result = scan.value_of(bare_option_name(name), buffer, buffer + written);
    if (result != 0) {
        host_option_context(-1);
        host_option_flag(kOptionFlagSeen, 1);
        host_option_context(0);
    }
    return result;
}
