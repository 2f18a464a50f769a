#include "host/character_tables.h"

namespace stand_in {

namespace {

constexpr std::array<uint8_t, 256> make_case_fold() {
    std::array<uint8_t, 256> table{};
    for (int c = 0; c < 256; ++c)
        table[c] = static_cast<uint8_t>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return table;
}

constexpr std::array<uint8_t, 256> make_char_class() {
    std::array<uint8_t, 256> table{};
    for (int c = 'A'; c <= 'Z'; ++c) table[c] = kClassUpper;
    for (int c = 'a'; c <= 'z'; ++c) table[c] = kClassLower;
    for (int c = '0'; c <= '9'; ++c) table[c] = kClassDigit;
    for (const char c : {' ', '\t', '\n', '\v', '\f', '\r'}) table[c] = kClassBlank;
    return table;
}

}  // namespace

const std::array<uint8_t, 256> kCaseFold = make_case_fold();
const std::array<uint8_t, 256> kCharClass = make_char_class();

}  // namespace stand_in
