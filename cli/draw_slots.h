// The slots a person can draw numbers from, by the names they have in the method record,
// and `standard`, the generator object's own uniform function.
#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <variant>

#include "engine/rng_object.h"

namespace qelrng_cli {

// Which member of the method record a slot name stands for; monostate is `standard`.
using SlotMember = std::variant<std::monostate, RngNextU32Fn RngMethod::*,
                                RngNextU64Fn RngMethod::*, RngUniformFn RngMethod::*>;

struct DrawSlot {
    std::string_view name;
    SlotMember member;
};

// Every drawing slot, `standard` first, then in record order.
std::span<const DrawSlot> draw_slots();
// The slot of that name, or null.
const DrawSlot* find_draw_slot(std::string_view name);

// A slot's function, taken from an object, ready to call with the object's state.
using BoundSlot = std::variant<RngNextU32Fn, RngNextU64Fn, RngUniformFn>;
// The function the slot names in the object's method, or nullopt when the method leaves
// the slot empty.
std::optional<BoundSlot> bind_slot(const DrawSlot& slot, const RngObject& object);

}  // namespace qelrng_cli
