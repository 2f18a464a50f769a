// Looking characters up in the module's case tables.
#include <algorithm>

#include "settings/case_table_data.h"
#include "settings/wide_text.h"

namespace {

char16_t map_case(const CaseTable& table, char16_t ch) {
    const uint8_t row = kCaseBlockRow[ch / kCaseBlockSize];
    if (row == 0) return ch;
    const int8_t difference = table.rows[row - 1][ch % kCaseBlockSize];
    if (difference != 0) return static_cast<char16_t>(ch + difference);
    const CasePair* end = table.pairs + table.pair_count;
    const CasePair* pair = std::lower_bound(
        table.pairs, end, ch, [](const CasePair& p, char16_t c) { return p.from < c; });
    return pair != end && pair->from == ch ? pair->to : ch;
}

}  // namespace

char16_t case_table_upper(char16_t ch) {
    return map_case(kUpperCaseTable, ch);
}

char16_t case_table_lower(char16_t ch) {
    return map_case(kLowerCaseTable, ch);
}
