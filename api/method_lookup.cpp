#include "api/method_lookup.h"

#include <cstdint>
#include <vector>

#include "engine/method_table.h"
#include "engine/rng_method.h"
#include "engine/select_method.h"

// Blanks around the name are dropped before its length is checked, as selection does.
bool is_method_name(std::string_view name) {
    if (name.size() > INT32_MAX) return false;
    return method_row_named(name.data(), static_cast<int32_t>(name.size()), 0) != nullptr;
}

std::span<const char* const> method_record_names() {
    // Each installer names its record; installing one into a scratch record reads it.
    static const std::vector<const char*> kNames = [] {
        static std::vector<RngMethod> records(method_table().size());
        std::vector<const char*> names;
        for (size_t i = 0; i < records.size(); ++i) {
            method_table()[i].install(&records[i]);
            names.push_back(records[i].name);
        }
        return names;
    }();
    return kNames;
}
