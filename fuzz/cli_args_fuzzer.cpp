// The command line of qelrng: any arguments after a command. The input's first byte picks
// the command (draw, dump, methods, or the first argument itself), the rest is split at
// NUL bytes into arguments, each in a buffer of exactly its size.
//
// Properties:
//   - the result is a request or a usage error, never anything else;
//   - a usage error names what was wrong in one non-empty line, unless an argument itself
//     holds a line break;
//   - a draw request always has a slot, and --bytes-mode only comes with --seed-bytes;
//   - a dump request views 32- or 64-bit words and shows 0 to 2^31 - 1 of them;
//   - asking for help gives a text.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "cli/parse_args.h"
#include "fuzz/fuzz_check.h"

namespace {

constexpr const char* kCommands[] = {"draw", "dump", "methods"};

void check_setup(const qelrng_cli::GeneratorSetup& setup) {
    FUZZ_CHECK(setup.bytes_mode == 0 || setup.seed_bytes.has_value());
    if (setup.seed_bytes) FUZZ_CHECK(setup.seed_bytes->size() <= INT32_MAX);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    std::vector<std::unique_ptr<char[]>> buffers;
    const auto add = [&buffers](std::string_view arg) {
        auto buffer = std::make_unique<char[]>(arg.size() + 1);
        std::copy(arg.begin(), arg.end(), buffer.get());
        buffers.push_back(std::move(buffer));
    };
    add("qelrng");
    if (data[0] < std::size(kCommands)) add(kCommands[data[0]]);
    const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    size_t start = 0;
    while (start <= rest.size()) {
        const size_t end = std::min(rest.find('\0', start), rest.size());
        add(rest.substr(start, end - start));
        start = end + 1;
    }
    std::vector<const char*> argv;
    for (const auto& buffer : buffers) argv.push_back(buffer.get());
    argv.push_back(nullptr);

    const qelrng_cli::ParseResult result =
        qelrng_cli::parse_args(static_cast<int>(buffers.size()), argv.data());
    if (const auto* error = std::get_if<qelrng_cli::UsageError>(&result)) {
        FUZZ_CHECK(!error->message.empty());
        if (rest.find('\n') == std::string_view::npos)
            FUZZ_CHECK(error->message.find('\n') == std::string::npos);
        return 0;
    }
    const auto& request = std::get<qelrng_cli::Request>(result);
    if (const auto* draw = std::get_if<qelrng_cli::DrawRequest>(&request)) {
        FUZZ_CHECK(draw->slot != nullptr);
        check_setup(draw->setup);
    } else if (const auto* dump = std::get_if<qelrng_cli::DumpRequest>(&request)) {
        FUZZ_CHECK(dump->view == 32 || dump->view == 64);
        FUZZ_CHECK(dump->count >= 0);
        check_setup(dump->setup);
    } else if (const auto* help = std::get_if<qelrng_cli::HelpRequest>(&request)) {
        FUZZ_CHECK(!help->text.empty());
    }
    return 0;
}
