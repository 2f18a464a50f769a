// The instruction-set cap: what each value of QELRNG_ISA caps the vector paths at, and
// that the set the paths use is the processor's own under the cap this process was given
// (the suites' runs under each cap check that with every value).
#include "engine/processor_features.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

TEST(InstructionSetCap, EachNameCapsAtItsSetAndAnythingElseLeavesNoCap) {
    struct Case {
        const char* text;
        InstructionSet cap;
    };
    const Case kCases[] = {
        {"portable", InstructionSet::kPortable},
        {"avx2", InstructionSet::kAvx2},
        {"avx512", InstructionSet::kAvx512},
        {nullptr, InstructionSet::kAvx512},
        {"", InstructionSet::kAvx512},
        {"AVX2", InstructionSet::kAvx512},   // the names are lower case
        {"avx2 ", InstructionSet::kAvx512},  // and whole
        {"avx", InstructionSet::kAvx512},    // no prefix of one counts
        {"portable2", InstructionSet::kAvx512},
    };
    for (const Case& c : kCases) {
        EXPECT_EQ(instruction_set_cap(c.text), c.cap) << (c.text != nullptr ? c.text : "(unset)");
    }
}

TEST(InstructionSetCap, ThePathsUseTheProcessorsWidestSetUnderTheCap) {
    const InstructionSet cap = instruction_set_cap(std::getenv("QELRNG_ISA"));
    const InstructionSet expected = std::min(cap, processor_instruction_set());
    EXPECT_EQ(selected_instruction_set(), expected);
    EXPECT_EQ(processor_has_avx2(), expected != InstructionSet::kPortable);
    EXPECT_EQ(processor_has_avx512(), expected == InstructionSet::kAvx512);
}

}  // namespace
