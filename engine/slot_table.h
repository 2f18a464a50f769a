// The drawing slots of the method record as one table: a row per slot, in record order from
// next_u32 to uniform_full. A row is a type that knows its member of the record (kMember),
// its name (kName) and what it returns (Value). A slot with a rule of its own gives the rule
// over a word source S as slot<S> (engine/uniform.h), declared for the sources the rule
// takes; a slot that holds another slot's function names that slot's row as Same<S>; and
// uniform_native is the method's own. Whatever lists the slots is derived from here: the
// installer's assignments (install_method), the fills of a method type
// (engine/method_fills.h), the slot numbers rng_fill reads and the names people draw them by
// (kDrawingSlots).
//
// A conversion is added as its template in engine/uniform.h, its member of the record, and
// one row below.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>

#include "engine/bulk_convert.h"
#include "engine/rng_fill.h"
#include "engine/rng_method.h"
#include "engine/uniform.h"
#include "engine/word_source.h"

namespace slot_rules {

// What the rows of a kind share. least_words<S> is the fewest words of S a value takes;
// kRawWord marks the raw draws, which bulk words fill directly when the slot's width is
// the method's.
struct Words32Draw {
    using Value = uint32_t;
    using Fn = RngNextU32Fn;
    static constexpr bool kRawWord = true;
    template <WordSource S>
    static constexpr size_t least_words = 1;
};
struct Words64Draw {
    using Value = uint64_t;
    using Fn = RngNextU64Fn;
    static constexpr bool kRawWord = true;
    // Two 32-bit words, or one 64-bit word.
    template <WordSource S>
    static constexpr size_t least_words = Words64Source<S> ? 1 : 2;
};

// A conversion: a double from one word of S, or more when it redraws. Unit53 is the map of
// a 53-bit rule that takes one word for every value (engine/uniform.h's unit53), which a
// bulk word source may apply in the registers it makes its words in; Run converts whole
// runs of words at once (engine/bulk_convert.h). Each is void where the rule has no such
// form.
template <class Map = void,
          class RunOfWords = std::conditional_t<std::is_void_v<Map>, void, Unit53Run<Map>>>
struct Conversion {
    using Value = double;
    using Fn = RngUniformFn;
    using Unit53 = Map;
    using Run = RunOfWords;
    static constexpr bool kRawWord = false;
    template <WordSource S>
    static constexpr size_t least_words = 1;
};

// The 64-bit open-interval rule, which converts runs of words it accepts whole.
using Open64Conversion = Conversion<void, Open64Run>;
// The 32-bit rules, which convert runs whole too.
using Open32Conversion = Conversion<void, Open32Run>;
template <class Map>
using Unit32Conversion = Conversion<void, Unit32Run<Map>>;

// A slot that holds another row's function: Rule32's for a 32-bit source, Rule64's for a
// 64-bit one (a source with both widths is treated as 64-bit there).
template <class Rule32, class Rule64>
struct SameAs {
    using Value = double;
    template <WordSource S>
    using Same = std::conditional_t<Words64Source<S>, Rule64, Rule32>;
};

// The method's own uniform, which its installer puts there where it has one.
struct NativeUniform {
    using Value = double;
};

// A row: the record's member `member`, named so, of the kind Kind, with more members after.
#define QELRNG_SLOT_ROW(Row, member, Kind, ...)             \
    struct Row : Kind {                                     \
        static constexpr auto kMember = &RngMethod::member; \
        static constexpr std::string_view kName = #member;  \
        __VA_ARGS__                                         \
    }
// A row whose rule is the template of the same name, for the sources Source takes.
#define QELRNG_RULE_ROW(Row, member, Source, Kind) \
    QELRNG_SLOT_ROW(Row, member, Kind, template <Source S> static constexpr Fn slot = &member<S>;)

QELRNG_RULE_ROW(NextU32, next_u32, WordSource, Words32Draw);
QELRNG_RULE_ROW(NextU64, next_u64, WordSource, Words64Draw);
QELRNG_RULE_ROW(Uniform32OpenReject, uniform32_open_reject, Words32Source, Open32Conversion);
QELRNG_RULE_ROW(Uniform32OpenMid, uniform32_open_mid, Words32Source,
                Unit32Conversion<unit32::OpenMid>);
QELRNG_RULE_ROW(Uniform32OpenClosed, uniform32_open_closed, Words32Source,
                Unit32Conversion<unit32::OpenClosed>);
QELRNG_RULE_ROW(Uniform32ClosedOpen, uniform32_closed_open, Words32Source,
                Unit32Conversion<unit32::ClosedOpen>);
QELRNG_RULE_ROW(Uniform32ClosedEven, uniform32_closed_even, Words32Source,
                Unit32Conversion<unit32::ClosedEven>);
QELRNG_RULE_ROW(Uniform53OpenReject, uniform53_open_reject, Words64Source, Conversion<>);
QELRNG_RULE_ROW(Uniform53OpenOdd, uniform53_open_odd, Words64Source, Conversion<unit53::OpenOdd>);
QELRNG_RULE_ROW(Uniform53OpenClosed, uniform53_open_closed, Words64Source,
                Conversion<unit53::OpenClosed>);
QELRNG_RULE_ROW(Uniform53ClosedOpen, uniform53_closed_open, Words64Source,
                Conversion<unit53::ClosedOpen>);
QELRNG_RULE_ROW(Uniform53ClosedEven, uniform53_closed_even, Words64Source,
                Conversion<unit53::ClosedEven>);
QELRNG_RULE_ROW(Uniform64OpenReject, uniform64_open_reject, Words64Source, Open64Conversion);
QELRNG_RULE_ROW(Uniform64OpenOdd, uniform64_open_odd, Words64Source, Conversion<>);
QELRNG_RULE_ROW(Uniform64OpenClosed, uniform64_open_closed, Words64Source, Conversion<>);
QELRNG_RULE_ROW(Uniform64ClosedOpen, uniform64_closed_open, Words64Source, Conversion<>);
QELRNG_RULE_ROW(Uniform64Closed, uniform64_closed, Words64Source, Conversion<>);
QELRNG_RULE_ROW(UniformFull, uniform_full, Words64Source, Conversion<>);

using DefaultOpen = SameAs<Uniform32OpenReject, Uniform64OpenReject>;
using DefaultClosed = SameAs<Uniform32ClosedOpen, Uniform64Closed>;
QELRNG_SLOT_ROW(UniformDefault, uniform_default, DefaultOpen);
QELRNG_SLOT_ROW(UniformNative, uniform_native, NativeUniform);
QELRNG_SLOT_ROW(UniformClosedDefault, uniform_closed_default, DefaultClosed);

#undef QELRNG_RULE_ROW
#undef QELRNG_SLOT_ROW

template <class... Rows>
struct List {};

// Every drawing slot, in record order.
using DrawingSlots =
    List<NextU32, NextU64, UniformDefault, UniformNative, UniformClosedDefault, Uniform32OpenReject,
         Uniform32OpenMid, Uniform32OpenClosed, Uniform32ClosedOpen, Uniform32ClosedEven,
         Uniform53OpenReject, Uniform53OpenOdd, Uniform53OpenClosed, Uniform53ClosedOpen,
         Uniform53ClosedEven, Uniform64OpenReject, Uniform64OpenOdd, Uniform64OpenClosed,
         Uniform64ClosedOpen, Uniform64Closed, UniformFull>;

// A row whose own rule takes the source S.
template <class Row, class S>
concept RuleFor = requires {
    Row::template slot<S>;
};

// A row that holds another row's function for the source S.
template <class Row, class S>
concept SameFor = requires {
    typename Row::template Same<S>;
};

template <class... Rows>
constexpr size_t row_count(List<Rows...>) {
    return sizeof...(Rows);
}

// Calls visit.template operator()<Row>() for every row, in record order.
template <class Visit, class... Rows>
constexpr void for_each_row(List<Rows...>, Visit&& visit) {
    (visit.template operator()<Rows>(), ...);
}

}  // namespace slot_rules

// One drawing slot as data: its name, its number (an RngFillSlot) and, for a slot that
// returns a double, its member of the record.
struct DrawingSlot {
    std::string_view name;
    uint32_t number;
    RngUniformFn RngMethod::*uniform;  // null for the raw draws
};

// Every drawing slot of the record in record order; the numbers follow from the order, the
// slots lying side by side in the record from next_u32 on.
static_assert(slot_rules::row_count(slot_rules::DrawingSlots{}) ==
              kRngSlotUniformFull - kRngSlotNextU32 + 1);
inline constexpr auto kDrawingSlots = [] {
    std::array<DrawingSlot, slot_rules::row_count(slot_rules::DrawingSlots{})> slots{};
    size_t next = 0;
    slot_rules::for_each_row(slot_rules::DrawingSlots{}, [&]<class Row>() {
        RngUniformFn RngMethod::*uniform = nullptr;
        if constexpr (std::is_same_v<typename Row::Value, double>) uniform = Row::kMember;
        slots[next] = {Row::kName, static_cast<uint32_t>(kRngSlotNextU32 + next), uniform};
        ++next;
    });
    return slots;
}();
static_assert(kDrawingSlots[kRngSlotNextU64 - kRngSlotNextU32].name == "next_u64");
static_assert(kDrawingSlots[kRngSlotUniformDefault - kRngSlotNextU32].name == "uniform_default");
