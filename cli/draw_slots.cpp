#include "cli/draw_slots.h"

#include <array>
#include <type_traits>

namespace qelrng_cli {

namespace {

constexpr std::array kDrawSlots = {
    DrawSlot{"standard", std::monostate{}},
    DrawSlot{"next_u32", &RngMethod::next_u32},
    DrawSlot{"next_u64", &RngMethod::next_u64},
    DrawSlot{"uniform_default", &RngMethod::uniform_default},
    DrawSlot{"uniform_native", &RngMethod::uniform_native},
    DrawSlot{"uniform_closed_default", &RngMethod::uniform_closed_default},
    DrawSlot{"uniform32_open_reject", &RngMethod::uniform32_open_reject},
    DrawSlot{"uniform32_open_mid", &RngMethod::uniform32_open_mid},
    DrawSlot{"uniform32_open_closed", &RngMethod::uniform32_open_closed},
    DrawSlot{"uniform32_closed_open", &RngMethod::uniform32_closed_open},
    DrawSlot{"uniform32_closed_even", &RngMethod::uniform32_closed_even},
    DrawSlot{"uniform53_open_reject", &RngMethod::uniform53_open_reject},
    DrawSlot{"uniform53_open_odd", &RngMethod::uniform53_open_odd},
    DrawSlot{"uniform53_open_closed", &RngMethod::uniform53_open_closed},
    DrawSlot{"uniform53_closed_open", &RngMethod::uniform53_closed_open},
    DrawSlot{"uniform53_closed_even", &RngMethod::uniform53_closed_even},
    DrawSlot{"uniform64_open_reject", &RngMethod::uniform64_open_reject},
    DrawSlot{"uniform64_open_odd", &RngMethod::uniform64_open_odd},
    DrawSlot{"uniform64_open_closed", &RngMethod::uniform64_open_closed},
    DrawSlot{"uniform64_closed_open", &RngMethod::uniform64_closed_open},
    DrawSlot{"uniform64_closed", &RngMethod::uniform64_closed},
    DrawSlot{"uniform_full", &RngMethod::uniform_full},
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

std::optional<BoundSlot> bind_slot(const DrawSlot& slot, const RngObject& object) {
    return std::visit(
        [&object](auto member) -> std::optional<BoundSlot> {
            if constexpr (std::is_same_v<decltype(member), std::monostate>) {
                if (object.uniform == nullptr) return std::nullopt;
                return BoundSlot{object.uniform};
            } else {
                const auto function = object.method->*member;
                if (function == nullptr) return std::nullopt;
                return BoundSlot{function};
            }
        },
        slot.member);
}

}  // namespace qelrng_cli
