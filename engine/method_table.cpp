// Looking rows of the method table up by a record's name.
#include "engine/method_table.h"

#include <cstring>

#include "engine/method_fills.h"

namespace {

bool row_is_named(const MethodRow& row, std::string_view name) {
    for (const std::u16string_view candidate : row.used_names()) {
        if (std::equal(name.begin(), name.end(), candidate.begin(), candidate.end(),
                       [](char c, char16_t w) { return static_cast<unsigned char>(c) == w; })) {
            return true;
        }
    }
    return false;
}

}  // namespace

const MethodRow* method_row_with_name(std::string_view name) {
    for (const MethodRow& row : method_table()) {
        if (row_is_named(row, name)) return &row;
    }
    return nullptr;
}

// The next_u64 slot singles out the few rows of one method type before any name is read,
// and the row found last on this thread is tried first: an advance or a fill looks its
// row up on every call.
const MethodRow* method_row_of_record(const RngMethod& record) {
    struct Found {
        RngNextU64Fn next_u64 = nullptr;
        char name[kRngNameCapacity] = {};
        const MethodRow* row = nullptr;
    };
    thread_local Found last;
    if (last.row != nullptr && last.next_u64 == record.next_u64 &&
        std::memcmp(last.name, record.name, sizeof last.name) == 0) {
        return last.row;
    }
    const std::string_view name(record.name, strnlen(record.name, kRngNameCapacity));
    for (const MethodRow& row : method_table()) {
        if (row.fills->next_u64 == record.next_u64 && row_is_named(row, name)) {
            last.next_u64 = record.next_u64;
            std::memcpy(last.name, record.name, sizeof last.name);
            last.row = &row;
            return &row;
        }
    }
    return nullptr;
}
