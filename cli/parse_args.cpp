#include "cli/parse_args.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "cli/help_text.h"
#include "cli/number_text.h"
#include "cli/utf8_text.h"
#include "engine/double_words.h"
#include "engine/select_method.h"
#include "settings/rng_message.h"

namespace qelrng_cli {

namespace {

// A value read from an option's text, or what is wrong with the text.
template <class T>
using Parsed = std::variant<T, std::string>;
// What is wrong with an option's value, or nothing.
using OptionError = std::optional<std::string>;

template <class T>
Parsed<T> number(const NumberRead<T>& read, std::string_view text, std::string_view what,
                 const std::string& range) {
    if (read.value) return *read.value;
    if (read.problem == NumberProblem::out_of_range) {
        return in_quotes(text) + " is out of range (" + range + ")";
    }
    return in_quotes(text) + " is not " + std::string(what);
}

// A whole number from 0 to `largest`; `what` names it ("the seed") when it is negative.
Parsed<uint64_t> whole(std::string_view text, std::string_view what,
                       uint64_t largest = UINT64_MAX) {
    if (text.starts_with('-') && read_signed(text).value) {
        return std::string(what) + " cannot be negative (" + in_quotes(text) + ")";
    }
    return number(read_unsigned(text, largest), text, "a whole number",
                  "0 to " + std::to_string(largest));
}

// A distance in words, from 0 to 2^128 - 1.
Parsed<Unsigned128> distance(std::string_view text) {
    if (text.starts_with('-') && read_signed(text).value) {
        return "the distance cannot be negative (" + in_quotes(text) + ")";
    }
    return number(read_unsigned128(text), text, "a whole number", "0 to 2^128 - 1");
}

Parsed<int64_t> signed_whole(std::string_view text) {
    return number(read_signed(text), text, "a whole number",
                  std::to_string(INT64_MIN) + " to " + std::to_string(INT64_MAX));
}

Parsed<double> real(std::string_view text) {
    return number(read_double(text), text, "a number", "beyond the range of a double");
}

// A seed as a double: any number, or `missing`; not a number and the infinities are no
// seed (the engine would seed them automatically, with no word of it).
Parsed<double> seed_real(std::string_view text) {
    Parsed<double> parsed = real(text);
    if (const double* value = std::get_if<double>(&parsed);
        value != nullptr && !is_missing_value(*value) && !std::isfinite(*value)) {
        return in_quotes(text) +
               " is not a finite number (0 or 'missing' asks for the automatic seed)";
    }
    return parsed;
}

Parsed<std::u16string> wide(std::string_view text) {
    std::optional<std::u16string> converted = utf8_to_utf16(text);
    if (!converted) return in_quotes(text) + " is not UTF-8 text";
    return std::move(*converted);
}

Parsed<std::vector<uint8_t>> hex_bytes(std::string_view text) {
    std::optional<std::vector<uint8_t>> bytes = read_hex_bytes(text);
    if (!bytes) return in_quotes(text) + " is not pairs of hexadecimal digits";
    if (bytes->size() > INT32_MAX) return in_quotes(text) + " is too long";
    return std::move(*bytes);
}

// Stores a value read from an option. The reader has checked its range, so a narrower
// destination (a 32-bit count, the byte seeding mode's bit set) takes it as it is.
template <class T, class Destination>
OptionError assign(Parsed<T> parsed, Destination& destination) {
    if (auto* problem = std::get_if<std::string>(&parsed)) return std::move(*problem);
    destination = static_cast<Destination>(std::move(std::get<T>(parsed)));
    return std::nullopt;
}

// One of a fixed set of words, each standing for a value.
template <class T>
struct Choice {
    std::string_view word;
    T value;
};

template <class T, size_t N>
OptionError choose(std::string_view text, const Choice<T> (&choices)[N], T& destination) {
    std::string words;
    for (size_t i = 0; i < N; ++i) {
        if (choices[i].word == text) {
            destination = choices[i].value;
            return std::nullopt;
        }
        words += i == 0 ? "" : i + 1 == N ? " or " : ", ";
        words += choices[i].word;
    }
    return in_quotes(text) + " is not " + words;
}

constexpr Choice<DrawFormat> kDrawFormats[] = {
    {"dec", DrawFormat::dec}, {"hex", DrawFormat::hex}, {"raw", DrawFormat::raw}};
constexpr Choice<int> kDumpViews[] = {{"32", 32}, {"64", 64}};
constexpr Choice<MethodsFormat> kMethodsFormats[] = {
    {"table", MethodsFormat::table}, {"tsv", MethodsFormat::tsv}, {"json", MethodsFormat::json}};

// A name that selection reads as naming no method. A blank name names none and stays what
// selection makes of it: the method setting, then the default method.
OptionError unnamed_method(std::string_view name) {
    if (name.find_first_not_of(' ') == std::string_view::npos) return std::nullopt;
    if (name.size() <= INT32_MAX &&
        method_row_named(name.data(), static_cast<int32_t>(name.size()), 0) != nullptr) {
        return std::nullopt;
    }
    return in_quotes(name) + " names no method ('qelrng methods' lists the names and aliases)";
}

// One of the words the engine's message threshold takes, as the engine reads the setting:
// in any case, trailing blanks dropped.
bool is_message_threshold(std::string_view text) {
    while (text.ends_with(' ')) text.remove_suffix(1);
    for (const Keyword* keyword = kRngMessageThresholds; keyword->text != nullptr; ++keyword) {
        const std::u16string_view word = keyword->text;
        if (std::equal(text.begin(), text.end(), word.begin(), word.end(), [](char c, char16_t w) {
                return std::toupper(static_cast<unsigned char>(c)) == w;
            })) {
            return true;
        }
    }
    return false;
}

template <class T>
OptionError add_setting(std::u16string key, Parsed<T> value, GeneratorSetup& setup) {
    stand_in::SettingValue stored;
    OptionError problem = assign(std::move(value), stored);
    if (!problem) setup.settings.push_back({std::move(key), std::move(stored)});
    return problem;
}

// KEY=VALUE, the value read by `read` into the store's type for the setting.
template <class T>
OptionError add_setting(std::string_view text, GeneratorSetup& setup,
                        Parsed<T> (*read)(std::string_view)) {
    const size_t equals = text.find('=');
    if (equals == std::string_view::npos || equals == 0)
        return in_quotes(text) + " is not KEY=VALUE";
    Parsed<std::u16string> key = wide(text.substr(0, equals));
    if (auto* problem = std::get_if<std::string>(&key)) return std::move(*problem);
    return add_setting(std::move(std::get<std::u16string>(key)), read(text.substr(equals + 1)),
                       setup);
}

// One option of a command: its name without the leading "--" and what it does with its
// value to the request being built.
template <class R>
struct Option {
    std::string_view name;
    OptionError (*apply)(std::string_view value, R& request);
};

template <class R>
constexpr std::array kGeneratorOptions = {
    Option<R>{"method",
              [](std::string_view v, R& r) -> OptionError {
                  if (OptionError problem = unnamed_method(v)) return problem;
                  r.setup.method = std::string(v);
                  return std::nullopt;
              }},
    Option<R>{"seed",
              [](std::string_view v, R& r) { return assign(whole(v, "the seed"), r.setup.seed); }},
    Option<R>{"seed-double",
              [](std::string_view v, R& r) { return assign(seed_real(v), r.setup.seed_as_double); }},
    Option<R>{"key",
              [](std::string_view v, R& r) { return assign(whole(v, "the key"), r.setup.key); }},
    Option<R>{"key-double",
              [](std::string_view v, R& r) { return assign(real(v), r.setup.key_as_double); }},
    Option<R>{"stream", [](std::string_view v,
                           R& r) { return assign(whole(v, "the stream"), r.setup.stream); }},
    Option<R>{"option-text",
              [](std::string_view v, R& r) -> OptionError {
                  r.setup.option_text = std::string(v);
                  return std::nullopt;
              }},
    Option<R>{"set", [](std::string_view v, R& r) { return add_setting(v, r.setup, wide); }},
    Option<R>{"set-int",
              [](std::string_view v, R& r) { return add_setting(v, r.setup, signed_whole); }},
    Option<R>{"set-double", [](std::string_view v, R& r) { return add_setting(v, r.setup, real); }},
    Option<R>{"messages",
              [](std::string_view v, R& r) -> OptionError {
                  if (!is_message_threshold(v)) {
                      return in_quotes(v) + " is not ALL, INFO, NOTE, WARNING, ERROR or NONE";
                  }
                  return add_setting(u"OSENV.QEL_RNG_MESSAGES", wide(v), r.setup);
              }},
    Option<R>{"seed-bytes",
              [](std::string_view v, R& r) { return assign(hex_bytes(v), r.setup.seed_bytes); }},
    Option<R>{"bytes-mode",
              [](std::string_view v, R& r) {
                  return assign(whole(v, "the mode", UINT32_MAX), r.setup.bytes_mode);
              }},
    Option<R>{"seek", [](std::string_view v,
                         R& r) { return assign(whole(v, "the position"), r.setup.seek); }},
    Option<R>{"substream", [](std::string_view v,
                              R& r) { return assign(whole(v, "the substream"), r.setup.substream); }},
    Option<R>{"advance",
              [](std::string_view v, R& r) { return assign(distance(v), r.setup.advance); }},
    Option<R>{"threads",
              [](std::string_view v, R& r) {
                  return assign(whole(v, "the thread count", UINT32_MAX), r.setup.threads);
              }},
    Option<R>{"load-state",
              [](std::string_view v, R& r) -> OptionError {
                  r.setup.load_state = std::string(v);
                  return std::nullopt;
              }},
};

// A variate's parameter as given: read once the variate is known.
template <std::optional<std::string> VariateOptions::*Parameter>
OptionError keep_parameter(std::string_view value, DrawRequest& request) {
    request.variate_options.*Parameter = std::string(value);
    return std::nullopt;
}

constexpr std::array kDrawOptions = {
    Option<DrawRequest>{"slot",
                        [](std::string_view v, DrawRequest& r) -> OptionError {
                            r.slot = find_draw_slot(v);
                            r.slot_given = true;
                            if (r.slot == nullptr) {
                                return "unknown slot " + in_quotes(v) +
                                       " ('qelrng draw --help' lists the slots)";
                            }
                            return std::nullopt;
                        }},
    Option<DrawRequest>{
        "count",
        [](std::string_view v, DrawRequest& r) { return assign(whole(v, "the count"), r.count); }},
    Option<DrawRequest>{"format", [](std::string_view v,
                                     DrawRequest& r) { return choose(v, kDrawFormats, r.format); }},
    Option<DrawRequest>{"variate",
                        [](std::string_view v, DrawRequest& r) -> OptionError {
                            r.variate = find_draw_variate(v);
                            if (r.variate == nullptr) {
                                return "unknown variate " + in_quotes(v) +
                                       " ('qelrng draw --help' lists the variates)";
                            }
                            return std::nullopt;
                        }},
    Option<DrawRequest>{"mean", &keep_parameter<&VariateOptions::mean>},
    Option<DrawRequest>{"sd", &keep_parameter<&VariateOptions::sd>},
    Option<DrawRequest>{"scale", &keep_parameter<&VariateOptions::scale>},
    Option<DrawRequest>{"low", &keep_parameter<&VariateOptions::low>},
    Option<DrawRequest>{"high", &keep_parameter<&VariateOptions::high>},
    Option<DrawRequest>{"save-state",
                        [](std::string_view v, DrawRequest& r) -> OptionError {
                            r.save_state = std::string(v);
                            return std::nullopt;
                        }},
};

// What a set-up cannot ask at once.
OptionError conflicting_setup_options(const GeneratorSetup& setup) {
    if (setup.bytes_mode != 0 && !setup.seed_bytes)
        return std::string("--bytes-mode needs --seed-bytes");
    if (setup.load_state && (setup.sets_object_fields() || setup.seed_bytes || setup.seek)) {
        return std::string(
            "--load-state sets the generator from its snapshot; it cannot be combined with "
            "--method, --seed, --seed-double, --key, --key-double, --stream, --seed-bytes or "
            "--seek");
    }
    if (setup.substream && (setup.load_state || setup.seed_bytes)) {
        return std::string(
            "--substream starts from the seed, stream and key; it cannot be combined with "
            "--load-state or --seed-bytes");
    }
    return std::nullopt;
}

// One parameter of a variate: read into `value` when the variate takes it, refused when it
// does not.
template <class T>
OptionError read_parameter(const std::optional<std::string>& text, std::string_view option,
                           bool taken, const DrawVariate* variate,
                           Parsed<T> (*read)(std::string_view), T& value) {
    if (!text) return std::nullopt;
    if (variate == nullptr)
        return "--" + std::string(option) + " is a parameter of a variate and needs --variate";
    if (!taken) {
        return "--" + std::string(option) + " is no parameter of the variate " +
               std::string(variate->name) +
               " (its parameters: " + std::string(variate->parameters) + ")";
    }
    if (OptionError problem = assign(read(*text), value))
        return "--" + std::string(option) + ": " + *problem;
    return std::nullopt;
}

// The variate's parameters read from their options, each by the variate's own kind.
OptionError read_variate_parameters(DrawRequest& r) {
    const VariateOptions& given = r.variate_options;
    const VariateKind kind = r.variate != nullptr ? r.variate->kind : VariateKind::permutation;
    const bool normal = kind == VariateKind::normal || kind == VariateKind::normal_f32;
    const bool interval = kind == VariateKind::uniform || kind == VariateKind::uniform_f32;
    const bool integers = kind == VariateKind::integers;
    VariateParameters& p = r.parameters;
    if (OptionError e = read_parameter(given.mean, "mean", normal, r.variate, real, p.mean))
        return e;
    if (OptionError e = read_parameter(given.sd, "sd", normal, r.variate, real, p.sd)) return e;
    if (OptionError e = read_parameter(given.scale, "scale", kind == VariateKind::exponential,
                                       r.variate, real, p.scale))
        return e;
    if (integers) {
        if (OptionError e =
                read_parameter(given.low, "low", true, r.variate, signed_whole, p.low_integer))
            return e;
        return read_parameter(given.high, "high", true, r.variate, signed_whole, p.high_integer);
    }
    if (OptionError e = read_parameter(given.low, "low", interval, r.variate, real, p.low))
        return e;
    return read_parameter(given.high, "high", interval, r.variate, real, p.high);
}

// What a draw request cannot ask at once.
OptionError conflicting_draw_options(DrawRequest& r) {
    if (r.save_state && r.format == DrawFormat::raw && r.count == 0) {
        return std::string("--save-state needs a --count: an endless draw has no last state");
    }
    if (r.variate != nullptr && r.slot_given) {
        return std::string("--variate draws its own values; it cannot be combined with --slot");
    }
    if (r.variate != nullptr && r.variate->kind == VariateKind::permutation &&
        r.format == DrawFormat::raw && r.count == 0) {
        return std::string("--variate permutation needs a --count: a permutation has an end");
    }
    return read_variate_parameters(r);
}

constexpr std::array kDumpOptions = {
    Option<DumpRequest>{
        "view", [](std::string_view v, DumpRequest& r) { return choose(v, kDumpViews, r.view); }},
    Option<DumpRequest>{"count",
                        [](std::string_view v, DumpRequest& r) {
                            return assign(whole(v, "the count", INT32_MAX), r.count);
                        }},
};

constexpr std::array kMethodsOptions = {
    Option<MethodsRequest>{
        "format",
        [](std::string_view v, MethodsRequest& r) { return choose(v, kMethodsFormats, r.format); }},
};

template <class R>
const Option<R>* find_option(std::string_view name, std::span<const Option<R>> options) {
    for (const Option<R>& option : options) {
        if (option.name == name) return &option;
    }
    return nullptr;
}

// Reads a command's arguments into `request`. Options are "--name value" or
// "--name=value"; a later option of the same name replaces an earlier one, except the
// settings, which all apply in order. "--help" anywhere asks for the command's help.
template <class R, class... OptionLists>
ParseResult parse_command(std::string_view command, std::span<const char* const> args, R request,
                          std::string (*help)(), const OptionLists&... lists) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (arg == "--help") return Request{HelpRequest{help()}};
        if (!arg.starts_with("--")) {
            return UsageError{"unexpected argument " + in_quotes(arg) + " for " +
                              std::string(command)};
        }
        const size_t equals = arg.find('=');
        const std::string_view name = arg.substr(2, equals == arg.npos ? arg.npos : equals - 2);
        const Option<R>* option = nullptr;
        ((option = option ? option : find_option<R>(name, lists)), ...);
        if (option == nullptr) {
            return UsageError{"unknown option " + in_quotes(arg.substr(0, equals)) + " for " +
                              std::string(command)};
        }
        std::string_view value;
        if (equals != arg.npos) {
            value = arg.substr(equals + 1);
        } else if (i + 1 < args.size()) {
            value = args[++i];
        } else {
            return UsageError{"--" + std::string(name) + " needs a value"};
        }
        if (OptionError problem = option->apply(value, request)) {
            return UsageError{"--" + std::string(name) + ": " + *problem};
        }
    }
    if constexpr (requires { request.setup; }) {
        if (OptionError problem = conflicting_setup_options(request.setup)) {
            return UsageError{*problem};
        }
    }
    if constexpr (std::is_same_v<R, DrawRequest>) {
        if (OptionError problem = conflicting_draw_options(request)) return UsageError{*problem};
    }
    return Request{std::move(request)};
}

}  // namespace

ParseResult parse_args(int argc, const char* const* argv) {
    const std::span<const char* const> args(argv + 1, argc > 1 ? argc - 1 : 0);
    if (args.empty()) return UsageError{"no command given ('qelrng --help' lists them)"};
    const std::string_view command = args[0];
    const std::span<const char* const> rest = args.subspan(1);
    if (command == "--help" || command == "help") return Request{HelpRequest{tool_help()}};
    if (command == "--version") return Request{HelpRequest{version_text()}};
    if (command == "draw") {
        DrawRequest draw;
        draw.slot = find_draw_slot("standard");
        return parse_command(command, rest, std::move(draw), draw_help,
                             std::span<const Option<DrawRequest>>(kGeneratorOptions<DrawRequest>),
                             std::span<const Option<DrawRequest>>(kDrawOptions));
    }
    if (command == "dump") {
        return parse_command(command, rest, DumpRequest{}, dump_help,
                             std::span<const Option<DumpRequest>>(kGeneratorOptions<DumpRequest>),
                             std::span<const Option<DumpRequest>>(kDumpOptions));
    }
    if (command == "methods") {
        return parse_command(command, rest, MethodsRequest{}, methods_help,
                             std::span<const Option<MethodsRequest>>(kMethodsOptions));
    }
    return UsageError{"unknown command " + in_quotes(command) +
                      " (the commands are draw, dump, methods and help)"};
}

}  // namespace qelrng_cli
