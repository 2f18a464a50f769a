// The option scan over any option text the host may hand over. Besides running clean
// under the sanitizers, the scan must:
//   - do the option bookkeeping (context -1, flag 28, context 0) exactly when it finds a
//     non-zero value, and nothing else besides reading the text and parsing integers;
//   - allocate nothing;
//   - read no further than the 1,024 characters it offers the host room for;
//   - ignore letter case, as the host's case-folding table does for ASCII;
//   - let the last word that names the option decide, so one more word "rngseed=5"
//     after the text gives 5.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "host/stand_in_host.h"
#include "module/func_env.h"

namespace {

constexpr size_t kOptionTextRoom = 1024;
constexpr std::string_view kLastWord = " rngseed=5";
constexpr int32_t kLastWordValue = 5;

// The scan of -rngseed over the text, checking the host calls it makes on the way.
int32_t scan(stand_in::Host& host, const std::string& text) {
    host.set_option_text(text);
    const size_t first_call = host.calls().size();
    const int32_t value = option_value("-rngseed");

    std::vector<std::string> bookkeeping;
    for (size_t i = first_call; i < host.calls().size(); ++i) {
        const std::string& name = host.calls()[i].name;
        if (name == "host_option_text" || name == "host_parse_integer") {
            FUZZ_CHECK(bookkeeping.empty());
            continue;
        }
        bookkeeping.push_back(name);
    }
    const std::vector<std::string> expected =
        value == 0 ? std::vector<std::string>{}
                   : std::vector<std::string>{"host_option_context", "host_option_flag",
                                              "host_option_context"};
    FUZZ_CHECK(bookkeeping == expected);
    return value;
}

std::string with_ascii_case_swapped(std::string text) {
    for (char& ch : text) {
        const auto byte = static_cast<unsigned char>(ch);
        if (std::isupper(byte))
            ch = static_cast<char>(std::tolower(byte));
        else if (std::islower(byte))
            ch = static_cast<char>(std::toupper(byte));
    }
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    stand_in::Host host;
    host.attach_in_process();
    const std::string text(reinterpret_cast<const char*>(data), size);

    const int32_t value = scan(host, text);
    FUZZ_CHECK(host.session_allocator().allocations().empty());
    FUZZ_CHECK(host.object_allocator().allocations().empty());

    const std::string offered = text.substr(0, kOptionTextRoom);
    if (offered.size() < text.size()) FUZZ_CHECK(scan(host, offered) == value);
    FUZZ_CHECK(scan(host, with_ascii_case_swapped(text)) == value);
    if (text.find('=') == std::string::npos) FUZZ_CHECK(value == 0 || value == 1);
    // The text ends at its first NUL, so a word after one would never be read.
    if (text.find('\0') == std::string::npos && text.size() + kLastWord.size() <= kOptionTextRoom)
        FUZZ_CHECK(scan(host, text + std::string(kLastWord)) == kLastWordValue);
    return 0;
}
