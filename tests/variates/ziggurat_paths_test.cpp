// Every span path of every ziggurat variate gives the scalar reference's value of each word,
// bit for bit: on words crafted at each layer's boundaries (inside and just outside the next
// layer's edge, the wedges, the tail's share of the base layer, the extreme candidates) and on
// many generator words, at every length a vector path splits into blocks and a remainder,
// into a separate buffer and in place.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "engine/processor_features.h"
#include "variates/exponential.h"
#include "variates/extension_words.h"
#include "variates/normal.h"
#include "variates/ziggurat_tables.h"

namespace {

using variates::ExtensionWords;

struct Path {
    InstructionSet set;
    const char* name;
};
constexpr Path kPaths[] = {{InstructionSet::kPortable, "portable"},
                           {InstructionSet::kAvx2, "avx2"},
                           {InstructionSet::kAvx512, "avx512"}};

bool machine_runs(InstructionSet set) {
    return static_cast<int>(set) <= static_cast<int>(processor_instruction_set());
}

// Words that put candidate m in every layer of a ziggurat whose word holds the layer in its
// low bits and m from bit `shift` up: m at 0, at the inside count's boundary and at its
// largest, with each value of the bits between (the sign and the unread bits).
template <class Word, class Tables>
std::vector<Word> boundary_words(const Tables& tables, unsigned shift) {
    const Word largest_m = static_cast<Word>(~Word{0} >> shift);
    const unsigned layer_bits = std::countr_zero(tables.kLayers);
    std::vector<Word> words = {0, static_cast<Word>(~Word{0}), static_cast<Word>(1)};
    for (size_t layer = 0; layer < tables.kLayers; ++layer) {
        const Word inside = tables.layers[layer].inside;
        const Word ms[] = {
            0, 1, static_cast<Word>(inside - 1), inside, static_cast<Word>(inside + 1), largest_m};
        for (Word m : ms) {
            if (m > largest_m) continue;
            for (Word between = 0; between < (Word{1} << (shift - layer_bits)); ++between)
                words.push_back(static_cast<Word>((m << shift) | (between << layer_bits) | layer));
        }
    }
    return words;
}

template <class Word>
std::vector<Word> generator_words(uint64_t seed, size_t count) {
    ExtensionWords source(seed);
    std::vector<Word> words(count);
    for (Word& word : words) word = static_cast<Word>(source.next() >> (64 - sizeof(Word) * 8));
    return words;
}

template <class Word, class Real>
struct Variate {
    const char* name;
    Real (*reference)(Word);
    void (*on)(InstructionSet, std::span<const Word>, Real*);
    std::vector<Word> crafted;
};

// Checks path against the reference on the words, at every length up to 40 from the start
// of the words (blocks and remainders of every vector width) and at the whole length, into a
// separate buffer and in place.
template <class Word, class Real>
void expect_path_matches(const Variate<Word, Real>& variate, const Path& path,
                         const std::vector<Word>& words, const std::string& what) {
    static_assert(sizeof(Word) == sizeof(Real));
    std::vector<size_t> lengths;
    for (size_t n = 0; n <= 40 && n <= words.size(); ++n) lengths.push_back(n);
    lengths.push_back(words.size());
    for (size_t n : lengths) {
        const std::span<const Word> some(words.data(), n);
        std::vector<Real> out(n);
        variate.on(path.set, some, out.data());
        std::vector<Word> in_place(some.begin(), some.end());
        variate.on(path.set, in_place, reinterpret_cast<Real*>(in_place.data()));
        for (size_t i = 0; i < n; ++i) {
            const Word expected = std::bit_cast<Word>(variate.reference(words[i]));
            ASSERT_EQ(std::bit_cast<Word>(out[i]), expected)
                << variate.name << " on " << path.name << ", " << what << " word " << i << " of "
                << n << ": 0x" << std::hex << words[i];
            ASSERT_EQ(in_place[i], expected) << variate.name << " in place on " << path.name << ", "
                                             << what << " word " << i << " of " << n;
        }
    }
}

class ZigguratPathsTest : public testing::TestWithParam<Path> {
  protected:
    void SetUp() override {
        if (!machine_runs(GetParam().set))
            GTEST_SKIP() << "this processor does not run the " << GetParam().name << " path";
    }

    template <class Word, class Real>
    void expect_path_matches_on_every_set(const std::vector<Variate<Word, Real>>& variates) {
        const std::vector<Word> drawn = generator_words<Word>(2026, 1 << 17);
        for (const auto& variate : variates) {
            expect_path_matches(variate, GetParam(), variate.crafted, "crafted");
            expect_path_matches(variate, GetParam(), drawn, "drawn");
        }
    }
};

TEST_P(ZigguratPathsTest, DoubleVariatesEqualTheReference) {
    expect_path_matches_on_every_set<uint64_t, double>({
        {"standard_normal", variates::standard_normal, variates::standard_normals_on,
         boundary_words<uint64_t>(variates::kNormalZiggurat, 12)},
        {"standard_exponential", variates::standard_exponential, variates::standard_exponentials_on,
         boundary_words<uint64_t>(variates::kExponentialZiggurat, 12)},
    });
}

TEST_P(ZigguratPathsTest, FloatNormalEqualsTheReference) {
    expect_path_matches_on_every_set<uint32_t, float>({
        {"standard_normal_f32", variates::standard_normal_f32, variates::standard_normals_f32_on,
         boundary_words<uint32_t>(variates::kNormalZigguratF32, 8)},
    });
}

INSTANTIATE_TEST_SUITE_P(EveryPath, ZigguratPathsTest, testing::ValuesIn(kPaths),
                         [](const testing::TestParamInfo<Path>& info) {
                             return std::string(info.param.name);
                         });

// The paths a run can select: QELRNG_ISA caps them, and the default span conversions
// follow the selection.
TEST(ZigguratSelectedPathTest, DefaultConversionsFollowTheSelectedPath) {
    const std::vector<uint64_t> words = generator_words<uint64_t>(7, 1000);
    std::vector<double> chosen(words.size()), selected(words.size());
    variates::standard_normals(words, chosen.data());
    variates::standard_normals_on(selected_instruction_set(), words, selected.data());
    EXPECT_EQ(0, std::memcmp(chosen.data(), selected.data(), words.size() * sizeof(double)));
    variates::standard_exponentials(words, chosen.data());
    variates::standard_exponentials_on(selected_instruction_set(), words, selected.data());
    EXPECT_EQ(0, std::memcmp(chosen.data(), selected.data(), words.size() * sizeof(double)));
    const std::vector<uint32_t> halves = generator_words<uint32_t>(7, 1000);
    std::vector<float> chosen32(halves.size()), selected32(halves.size());
    variates::standard_normals_f32(halves, chosen32.data());
    variates::standard_normals_f32_on(selected_instruction_set(), halves, selected32.data());
    EXPECT_EQ(0, std::memcmp(chosen32.data(), selected32.data(), halves.size() * sizeof(float)));
}

}  // namespace
