#include "engine/bulk_convert.h"

#include <cstddef>

#include "engine/instruction_set_dispatch.h"

namespace {

template <class Map>
struct Unit53Values {
    [[gnu::always_inline]] static void run(std::span<const uint64_t> words, double* out) noexcept {
        for (size_t i = 0; i < words.size(); ++i) out[i] = unit53::value<Map>(words[i]);
    }
};

struct Open64Values {
    [[gnu::always_inline]] static bool run(std::span<const uint64_t> words, double* out) noexcept {
        uint64_t refused = 0;
        for (size_t i = 0; i < words.size(); ++i) {
            out[i] = scaled_by_two_to_minus64(words[i]);
            refused |= !open64_accepts(words[i]);
        }
        return refused == 0;
    }
};

template <class Map>
struct Unit32Values {
    [[gnu::always_inline]] static void run(std::span<const uint32_t> words, double* out) noexcept {
        for (size_t i = 0; i < words.size(); ++i) out[i] = unit32::value<Map>(words[i]);
    }
};

struct Open32Values {
    [[gnu::always_inline]] static bool run(std::span<const uint32_t> words, double* out) noexcept {
        uint32_t refused = 0;
        for (size_t i = 0; i < words.size(); ++i) {
            out[i] = unit32::value<unit32::ClosedOpen>(words[i]);
            refused |= words[i] == 0;
        }
        return refused == 0;
    }
};

}  // namespace

template <class Map>
void unit32_values(std::span<const uint32_t> words, double* out) noexcept {
    run_on_selected_instruction_set<Unit32Values<Map>>(words, out);
}

template void unit32_values<unit32::ClosedOpen>(std::span<const uint32_t>, double*) noexcept;
template void unit32_values<unit32::OpenMid>(std::span<const uint32_t>, double*) noexcept;
template void unit32_values<unit32::OpenClosed>(std::span<const uint32_t>, double*) noexcept;
template void unit32_values<unit32::ClosedEven>(std::span<const uint32_t>, double*) noexcept;

bool open32_values(std::span<const uint32_t> words, double* out) noexcept {
    return run_on_selected_instruction_set<Open32Values>(words, out);
}

template <class Map>
void unit53_values(std::span<const uint64_t> words, double* out) noexcept {
    run_on_selected_instruction_set<Unit53Values<Map>>(words, out);
}

template void unit53_values<unit53::OpenOdd>(std::span<const uint64_t>, double*) noexcept;
template void unit53_values<unit53::OpenClosed>(std::span<const uint64_t>, double*) noexcept;
template void unit53_values<unit53::ClosedOpen>(std::span<const uint64_t>, double*) noexcept;
template void unit53_values<unit53::ClosedEven>(std::span<const uint64_t>, double*) noexcept;

bool open64_values(std::span<const uint64_t> words, double* out) noexcept {
    return run_on_selected_instruction_set<Open64Values>(words, out);
}
