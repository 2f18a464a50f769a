// Message budgets: counters in the settings store that count down by one per call.
#include <algorithm>
#include <limits>

#include "settings/message_ids.h"
#include "settings/settings.h"
#include "settings/settings_access.h"

namespace {

// Where a counter that holds no usable integer starts again.
constexpr int64_t kRestartCount = 100;

// A count as the 32-bit result; counts beyond its range stay at its ends, so a large
// budget never reads as used up.
int32_t count_result(int64_t count) {
    return static_cast<int32_t>(std::clamp<int64_t>(count, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

}  // namespace

int32_t yvnrlimit(const char16_t* key, int32_t key_length, int64_t initial) {
    const bool trace = settings_trace_on();
    if (key == nullptr) return count_result(initial);
    const SettingKey name = measure_key(key, key_length);
    if (!store_has_value(name)) {
        yvnrlset(name.text, name.length, initial);
        return count_result(initial);
    }

    int64_t count = yvnrlget(name.text, name.length);
    if (count == kNoInteger) {
        if (trace)
            log_line(4,
                     u"yvNameValueGet failed for %.*S in %hs. The existing value may not be a "
                     u"YVChar string or QELLONG.",
                     name.length, name.text, "yvnrlimit");
        count = kRestartCount;
    }
    // This call takes one from the budget; once used up the counter rests at -1.
    const int64_t left = count > 0 ? count - 1 : -1;
    if (left == 0) log_message(2, kMsgBudgetUsedUp, name.length, name.text);

    const uint32_t status = yvnrlset(name.text, name.length, left);
    if (is_store_failure(status)) report_status(status);
    if (trace) log_line(1, kIntegerLine, "yvnrlimit", name.length, name.text, left);
    return count_result(left);
}
