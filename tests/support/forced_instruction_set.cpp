// A suite run under QELRNG_ISA tests the paths of the instruction set named there. Where
// this processor does not run that set, every test is skipped, saying why, rather than
// testing a narrower path again under the wider set's name.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

#include "engine/processor_features.h"

namespace {

class ForcedInstructionSet : public ::testing::Environment {
  public:
    void SetUp() override {
        const char* text = std::getenv("QELRNG_ISA");
        if (text == nullptr) return;
        const std::string_view name(text);
        if (name != "avx2" && name != "avx512") return;
        if (static_cast<int>(instruction_set_cap(text)) >
            static_cast<int>(processor_instruction_set())) {
            GTEST_SKIP() << "QELRNG_ISA=" << name << " asks for a path this processor does not run";
        }
    }
};

[[maybe_unused]] ::testing::Environment* const kForcedInstructionSet =
    ::testing::AddGlobalTestEnvironment(new ForcedInstructionSet);

}  // namespace
