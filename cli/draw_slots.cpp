#include "cli/draw_slots.h"

#include <array>

namespace qelrng_cli {

namespace {

constexpr std::array kDrawSlots = {
    DrawSlot{"standard", kRngSlotStandard},
    DrawSlot{"next_u32", kRngSlotNextU32},
    DrawSlot{"next_u64", kRngSlotNextU64},
    DrawSlot{"uniform_default", kRngSlotUniformDefault},
    DrawSlot{"uniform_native", kRngSlotUniformNative},
    DrawSlot{"uniform_closed_default", kRngSlotUniformClosedDefault},
    DrawSlot{"uniform32_open_reject", kRngSlotUniform32OpenReject},
    DrawSlot{"uniform32_open_mid", kRngSlotUniform32OpenMid},
    DrawSlot{"uniform32_open_closed", kRngSlotUniform32OpenClosed},
    DrawSlot{"uniform32_closed_open", kRngSlotUniform32ClosedOpen},
    DrawSlot{"uniform32_closed_even", kRngSlotUniform32ClosedEven},
    DrawSlot{"uniform53_open_reject", kRngSlotUniform53OpenReject},
    DrawSlot{"uniform53_open_odd", kRngSlotUniform53OpenOdd},
    DrawSlot{"uniform53_open_closed", kRngSlotUniform53OpenClosed},
    DrawSlot{"uniform53_closed_open", kRngSlotUniform53ClosedOpen},
    DrawSlot{"uniform53_closed_even", kRngSlotUniform53ClosedEven},
    DrawSlot{"uniform64_open_reject", kRngSlotUniform64OpenReject},
    DrawSlot{"uniform64_open_odd", kRngSlotUniform64OpenOdd},
    DrawSlot{"uniform64_open_closed", kRngSlotUniform64OpenClosed},
    DrawSlot{"uniform64_closed_open", kRngSlotUniform64ClosedOpen},
    DrawSlot{"uniform64_closed", kRngSlotUniform64Closed},
    DrawSlot{"uniform_full", kRngSlotUniformFull},
};

}  // namespace

std::span<const DrawSlot> draw_slots() {
    return kDrawSlots;
}

const DrawSlot* find_draw_slot(std::string_view name) {
    for (const DrawSlot& slot : kDrawSlots) {
        if (slot.name == name) return &slot;
    }
    return nullptr;
}

SlotValue value_of(const DrawSlot& slot) {
    if (slot.number == kRngSlotNextU32) return SlotValue::word32;
    if (slot.number == kRngSlotNextU64) return SlotValue::word64;
    return SlotValue::real;
}

}  // namespace qelrng_cli
