// The version record that yvvercn1 copies into the host's record.
#include <cstring>

#include "module/build_settings.h"
#include "module/fixed_text.h"
#include "module/module_entry.h"

namespace {

constexpr int kVersionFieldWidth = 65;
constexpr auto kHotfixField =
    blank_padded<kVersionFieldWidth>("QEL_VERSION_HOTFIX_NUMBER=", QELRNG_HOTFIX);
constexpr auto kImageDescriptionField =
    blank_padded<kVersionFieldWidth>("VERCON_IMAGE_DESCRIPTION=", QELRNG_IMAGE_DESCRIPTION);

struct VersionRecord {
    const char* release_with_date;
    const char* build_tree;
    const char* empty1;
    int64_t build_time;  // seconds since 1970-01-01 UTC
    const char* base1;
    const char* component;
    const char* base2;
    const char* build_id;
    const char* empty2;
    const char* version_word;
    const char* separator;
    const char* empty3;
    const char* hotfix;
    const char* empty4;
    const char* image_description;
    const char* platform;
    const char* build_date_time;
    uint64_t unused[9];
};
static_assert(sizeof(VersionRecord) == kVersionRecordWords * 8);
static_assert(offsetof(VersionRecord, build_time) == 3 * 8);
static_assert(offsetof(VersionRecord, hotfix) == 12 * 8);
static_assert(offsetof(VersionRecord, build_date_time) == 16 * 8);

constexpr VersionRecord kVersionRecord = {
    QELRNG_LONG_RELEASE,
    QELRNG_BUILD_TREE,
    "",
    QELRNG_BUILD_TIME,
    "base",
    QELRNG_BUILD_COMPONENT,
    "base",
    QELRNG_BUILD_ID,
    "",
    "version",
    "::",
    "",
    kHotfixField.data(),
    "",
    kImageDescriptionField.data(),
    QELRNG_PLATFORM,
    QELRNG_BUILD_DATE_TIME,
    {},
};

}  // namespace

extern "C" __attribute__((visibility("default"))) uint32_t yvvercn1(uint64_t* record) {
    std::memcpy(record, &kVersionRecord, sizeof kVersionRecord);
    return 0;
}
