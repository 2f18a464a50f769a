// The run conversions of the 53-bit rules against the rules' slots, one word at a time, on
// the words where a split into halves could go wrong: the ends of the range, the edges of
// the 11 bits dropped, the edge between the halves, and random words. The words go through
// as one run, odd in length, so that both the vector loop and its tail are exercised.
#include "engine/bulk_convert.h"

#include <gtest/gtest.h>

#include <bit>
#include <random>
#include <string>
#include <vector>

#include "engine/fill.h"
#include "tests/engine/scripted_words.h"

namespace {

constexpr uint64_t kHalvesEdge = uint64_t{1} << 43;  // the lowest bit of the upper half

std::vector<uint64_t> boundary_words() {
    std::vector<uint64_t> words = {
        0,
        1,
        (uint64_t{1} << 11) - 1,
        uint64_t{1} << 11,
        kHalvesEdge - 1,
        kHalvesEdge,
        kHalvesEdge + (uint64_t{1} << 11),
        kHalvesEdge - (uint64_t{1} << 11),
        uint64_t{1} << 63,
        (uint64_t{1} << 63) - 1,
        ~uint64_t{0} - (uint64_t{1} << 11),
        ~uint64_t{0},
    };
    std::mt19937_64 random(20260101);
    for (int i = 0; i < 1001; ++i) words.push_back(random());
    return words;
}

template <class Rule>
void expect_run_matches_slot() {
    const std::vector<uint64_t> words = boundary_words();
    std::vector<double> run(words.size());
    unit53_values<typename Rule::Unit53>(words, run.data());
    Scripted64::State state{words};
    for (size_t i = 0; i < words.size(); ++i) {
        const double expected = Rule::template slot<Scripted64>(&state);
        EXPECT_EQ(std::bit_cast<uint64_t>(run[i]), std::bit_cast<uint64_t>(expected))
            << std::hex << "word 0x" << words[i] << ": " << run[i] << " for " << expected;
    }
}

TEST(RunConversions, MatchTheSlotWordForWord) {
    expect_run_matches_slot<slot_rules::Uniform53ClosedOpen>();
    expect_run_matches_slot<slot_rules::Uniform53OpenOdd>();
    expect_run_matches_slot<slot_rules::Uniform53OpenClosed>();
    expect_run_matches_slot<slot_rules::Uniform53ClosedEven>();
}

TEST(RunConversions, TheOpenIntervalRunMatchesTheSlotWhereItAcceptsEveryWord) {
    std::vector<uint64_t> words = boundary_words();
    std::erase_if(words, [](uint64_t w) { return !open64_accepts(w); });
    words.insert(words.end(), {kRoundsToOne - 1, kRoundsToOne - 2, 2, (uint64_t{1} << 32) - 1,
                               uint64_t{1} << 32, (uint64_t{1} << 32) + 1});
    std::vector<double> run(words.size());
    ASSERT_TRUE(open64_values(words, run.data()));
    for (size_t i = 0; i < words.size(); ++i) {
        EXPECT_EQ(std::bit_cast<uint64_t>(run[i]), std::bit_cast<uint64_t>(scaled_word64(words[i])))
            << std::hex << "word 0x" << words[i];
    }
    // Each refused word, anywhere in the run, is reported.
    for (const uint64_t refused : {uint64_t{0}, kRoundsToOne, ~uint64_t{0}}) {
        for (const size_t at : {size_t{0}, words.size() / 2, words.size() - 1}) {
            std::vector<uint64_t> with_refused = words;
            with_refused[at] = refused;
            EXPECT_FALSE(open64_values(with_refused, run.data())) << refused << " at " << at;
        }
    }
}

// The open-interval fill of a step-by-step source over chosen words, against the slot's
// calls: refused words at the start, at the ends of the fill's chunks of 64 words, in a run
// across a chunk's end and as the last word a fill takes; then a source that has stalled.
TEST(RunConversions, TheOpenIntervalFillRedrawsExactlyAsItsSlot) {
    using Rule = slot_rules::Uniform64OpenReject;
    const RngFillFn fill = fill_of<Scripted64, StepByStep, Rule>();
    std::vector<uint64_t> words = boundary_words();
    std::erase_if(words, [](uint64_t w) { return !open64_accepts(w); });
    words.resize(300);
    for (const size_t at : {0, 63, 64, 127, 128, 129, 200}) words[at] = ~uint64_t{0};
    words[130] = 0;
    const std::vector<uint64_t> stalled(5, kRoundsToOne);
    for (const auto& list : {words, stalled}) {
        for (const uint64_t count : {1, 63, 64, 65, 193, 290, 700}) {
            SCOPED_TRACE(std::to_string(count) + " values from " + std::to_string(list.size()));
            Scripted64::State filling{list}, calling{list};
            std::vector<double> filled(count);
            fill(&filling, filled.data(), count);
            for (uint64_t i = 0; i < count; ++i) {
                ASSERT_EQ(std::bit_cast<uint64_t>(filled[i]),
                          std::bit_cast<uint64_t>(Rule::slot<Scripted64>(&calling)))
                    << "value " << i;
            }
            EXPECT_EQ(filling.drawn, calling.drawn);
        }
    }
}

// The 32-bit run conversions against their slots, word for word: the ends of the range,
// odd and even words on either side of the top bit, and random words, in one run of odd
// length. The open-interval run reports a zero word wherever it stands.
std::vector<uint32_t> boundary_words32() {
    std::vector<uint32_t> words = {0,          1,          2,          3,          0x7FFFFFFE,
                                   0x7FFFFFFF, 0x80000000, 0x80000001, 0xFFFFFFFE, 0xFFFFFFFF};
    std::mt19937 random(20260101);
    for (int i = 0; i < 1001; ++i) words.push_back(random());
    return words;
}

template <class Rule>
void expect_run32_matches_slot(const std::vector<uint32_t>& words) {
    std::vector<double> run(words.size());
    EXPECT_TRUE(Rule::Run::values(words, run.data()));
    Scripted32::State state{words};
    for (size_t i = 0; i < words.size(); ++i) {
        const double expected = Rule::template slot<Scripted32>(&state);
        EXPECT_EQ(std::bit_cast<uint64_t>(run[i]), std::bit_cast<uint64_t>(expected))
            << std::hex << "word 0x" << words[i] << ": " << run[i] << " for " << expected;
    }
}

TEST(RunConversions, The32BitRunsMatchTheirSlotsWordForWord) {
    const std::vector<uint32_t> words = boundary_words32();
    expect_run32_matches_slot<slot_rules::Uniform32OpenMid>(words);
    expect_run32_matches_slot<slot_rules::Uniform32OpenClosed>(words);
    expect_run32_matches_slot<slot_rules::Uniform32ClosedOpen>(words);
    expect_run32_matches_slot<slot_rules::Uniform32ClosedEven>(words);
    std::vector<uint32_t> accepted = words;
    std::erase(accepted, 0u);
    expect_run32_matches_slot<slot_rules::Uniform32OpenReject>(accepted);
    std::vector<double> run(accepted.size());
    for (const size_t at : {size_t{0}, accepted.size() / 2, accepted.size() - 1}) {
        std::vector<uint32_t> with_zero = accepted;
        with_zero[at] = 0;
        EXPECT_FALSE(open32_values(with_zero, run.data())) << "zero at " << at;
    }
}

TEST(RunConversions, ScaleIsExactUpToTwoTo53) {
    EXPECT_EQ(scaled_by_two_to_minus53(uint64_t{1} << 53), 1.0);
    EXPECT_EQ(scaled_by_two_to_minus53((uint64_t{1} << 53) - 1), 1.0 - 0x1p-53);
    EXPECT_EQ(scaled_by_two_to_minus53(uint64_t{1} << 32), 0x1p-21);
    EXPECT_EQ(scaled_by_two_to_minus53(uint64_t{1}), 0x1p-53);
    EXPECT_EQ(std::bit_cast<uint64_t>(scaled_by_two_to_minus53(uint64_t{0})), 0u);  // +0, not -0
}

}  // namespace
