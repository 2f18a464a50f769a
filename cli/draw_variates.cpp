#include "cli/draw_variates.h"

#include <array>

namespace qelrng_cli {

namespace {

constexpr std::array kVariates = {
    DrawVariate{"normal", VariateKind::normal, "--mean and --sd"},
    DrawVariate{"normal_f32", VariateKind::normal_f32, "--mean and --sd"},
    DrawVariate{"exponential", VariateKind::exponential, "--scale"},
    DrawVariate{"uniform", VariateKind::uniform, "--low and --high"},
    DrawVariate{"uniform_f32", VariateKind::uniform_f32, "--low and --high"},
    DrawVariate{"integers", VariateKind::integers, "--low and --high"},
    DrawVariate{"permutation", VariateKind::permutation, "none"},
};

}  // namespace

std::span<const DrawVariate> draw_variates() {
    return kVariates;
}

const DrawVariate* find_draw_variate(std::string_view name) {
    for (const DrawVariate& variate : kVariates) {
        if (variate.name == name) return &variate;
    }
    return nullptr;
}

}  // namespace qelrng_cli
