// What the run's figures were measured with, in the context block of the benchmark's
// output, for bench/compare to name at the top of the page: the vector instruction set the
// paths used (the processor's widest under the cap QELRNG_ISA) and the processor's own.
//   qelrng_instruction_set            portable, avx2 or avx512
//   qelrng_processor_instruction_set  the same, ignoring the cap
#include <benchmark/benchmark.h>

#include "engine/processor_features.h"

namespace {

const char* name_of(InstructionSet set) {
    switch (set) {
        case InstructionSet::kAvx512:
            return "avx512";
        case InstructionSet::kAvx2:
            return "avx2";
        case InstructionSet::kPortable:
            break;
    }
    return "portable";
}

const bool kRecorded = [] {
    benchmark::AddCustomContext("qelrng_instruction_set", name_of(selected_instruction_set()));
    benchmark::AddCustomContext("qelrng_processor_instruction_set",
                                name_of(processor_instruction_set()));
    return true;
}();

}  // namespace
