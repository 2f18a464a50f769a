#include "api/refusal_texts.h"

namespace {

// A long argument is quoted in part, as the command-line tool quotes it.
constexpr size_t kLongestQuote = 40;

std::string quoted(std::string_view text) {
    if (text.size() <= kLongestQuote) return "\"" + std::string(text) + "\"";
    return "\"" + std::string(text.substr(0, kLongestQuote)) + "...\"";
}

}  // namespace

std::string beyond_largest(std::string_view what, uint64_t value, const RngMethod& method,
                           uint64_t largest) {
    return "the " + std::string(what) + " " + std::to_string(value) + " is beyond the largest " +
           std::string(what) + " of the method " + method.name + " (" + std::to_string(largest) +
           ")";
}

std::string takes_none(std::string_view what, uint64_t value, const RngMethod& method) {
    return "the method " + std::string(method.name) + " takes no " + std::string(what) + " (the " +
           std::string(what) + " " + std::to_string(value) + " was given)";
}

std::string leaves_slot_empty(const RngMethod& method, std::string_view slot) {
    return "the method " + std::string(method.name) + " leaves the slot " + std::string(slot) +
           " empty";
}

std::string cannot_advance(const RngMethod& method, std::string_view action) {
    return "the method " + std::string(method.name) + " cannot advance, so it cannot " +
           std::string(action);
}

std::string in_call(std::string_view function, std::string_view what) {
    return std::string(function) + ": " + std::string(what);
}

std::string no_method_named(std::string_view name) {
    return "the name " + quoted(name) + " is no method's name or alias";
}
