// The ziggurat variates follow their distributions: a chi-square test over bins of width
// 0.1 and the counts beyond 4, 5 and 6 standard deviations (for the exponential beyond 10,
// 15 and 20) held against their expected counts. The words come from a fixed SplitMix64
// sequence, so the test is the same on every run. By default it draws 10^7 values; with
// QELRNG_LONG_TESTS=1 it draws 10^8, where the counts beyond 5 and 6 standard deviations
// become telling.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "variates/exponential.h"
#include "variates/extension_words.h"
#include "variates/normal.h"

namespace {

uint64_t sample_size() {
    const char* text = std::getenv("QELRNG_LONG_TESTS");
    return text != nullptr && std::string_view(text) == "1" ? 100'000'000 : 10'000'000;
}

// Counts of values in bins of width 0.1 from `low` to `high`, with one bin below and one
// above, and of values beyond each threshold in magnitude.
struct Tally {
    double low, high;
    std::vector<double> thresholds;
    std::vector<uint64_t> bins;
    std::vector<uint64_t> beyond;

    Tally(double low_edge, double high_edge, std::vector<double> beyond_thresholds)
        : low(low_edge),
          high(high_edge),
          thresholds(std::move(beyond_thresholds)),
          bins(static_cast<size_t>(std::lround((high - low) * 10)) + 2),
          beyond(thresholds.size()) {}

    void add(double x) {
        size_t bin = 0;
        if (x >= high) {
            bin = bins.size() - 1;
        } else if (x >= low) {
            bin = 1 + std::min(static_cast<size_t>((x - low) * 10), bins.size() - 3);
        }
        ++bins[bin];
        for (size_t t = 0; t < thresholds.size(); ++t) beyond[t] += std::fabs(x) > thresholds[t];
    }
};

// Fills a tally with `count` values of a span conversion over SplitMix64 words.
template <class Word, class Real>
Tally tally_of(void (*convert)(std::span<const Word>, Real*), uint64_t count, Tally tally) {
    variates::ExtensionWords source(0x5EEDULL);
    std::vector<Word> words(1 << 16);
    for (uint64_t done = 0; done < count; done += words.size()) {
        const size_t n = static_cast<size_t>(std::min<uint64_t>(words.size(), count - done));
        for (size_t i = 0; i < n; ++i)
            words[i] = static_cast<Word>(source.next() >> (64 - 8 * sizeof(Word)));
        Real* values = reinterpret_cast<Real*>(words.data());
        convert(std::span<const Word>(words.data(), n), values);
        for (size_t i = 0; i < n; ++i) tally.add(values[i]);
    }
    return tally;
}

// The chi-square statistic of the bins against the distribution function F, standardised:
// (chi2 - df) / sqrt(2 df), about normal for many bins; bins expecting fewer than 20 values
// join their neighbour towards the middle.
double standardised_chi_square(const Tally& tally, uint64_t n,
                               const std::function<double(double)>& cdf) {
    std::vector<double> expected(tally.bins.size());
    expected.front() = cdf(tally.low);
    expected.back() = 1.0 - cdf(tally.high);
    for (size_t b = 1; b + 1 < tally.bins.size(); ++b) {
        const double a = tally.low + static_cast<double>(b - 1) / 10;
        expected[b] = cdf(a + 0.1) - cdf(a);
    }
    double chi2 = 0, pending_expected = 0, pending_observed = 0;
    int df = -1;
    for (size_t b = 0; b < tally.bins.size(); ++b) {
        pending_expected += expected[b] * static_cast<double>(n);
        pending_observed += static_cast<double>(tally.bins[b]);
        if (pending_expected >= 20 || b + 1 == tally.bins.size()) {
            const double d = pending_observed - pending_expected;
            chi2 += d * d / pending_expected;
            ++df;
            pending_expected = pending_observed = 0;
        }
    }
    const double standardised = (chi2 - df) / std::sqrt(2.0 * df);
    std::printf("  %llu values: chi-square %.1f on %d degrees of freedom (standardised %.2f)\n",
                static_cast<unsigned long long>(n), chi2, df, standardised);
    return standardised;
}

// The observed count beyond a threshold is within five Poisson deviations of the expected
// one, or for a small expectation no more than a count whose chance is below 10^-6.
void expect_tail_count(uint64_t observed, double expected, double threshold) {
    std::printf("  beyond %g: %llu observed, %.2f expected\n", threshold,
                static_cast<unsigned long long>(observed), expected);
    const double allowed = 5 * std::sqrt(expected) + 12;
    EXPECT_LE(std::fabs(static_cast<double>(observed) - expected), allowed)
        << "beyond " << threshold << ": " << observed << " values, " << expected << " expected";
}

double normal_cdf(double x) {
    return 0.5 * std::erfc(-x / std::sqrt(2.0));
}

// The normal's bins and its counts beyond 4, 5 and 6 standard deviations.
template <class Word, class Real>
void expect_normal_fit(void (*convert)(std::span<const Word>, Real*)) {
    const uint64_t n = sample_size();
    const Tally tally = tally_of<Word, Real>(convert, n, Tally(-6.0, 6.0, {4.0, 5.0, 6.0}));
    EXPECT_LT(standardised_chi_square(tally, n, normal_cdf), 5.0);
    for (size_t t = 0; t < tally.thresholds.size(); ++t) {
        const double z = tally.thresholds[t];
        expect_tail_count(tally.beyond[t], static_cast<double>(n) * std::erfc(z / std::sqrt(2.0)),
                          z);
    }
}

TEST(GoodnessOfFitTest, StandardNormal) {
    expect_normal_fit<uint64_t, double>(variates::standard_normals);
}

TEST(GoodnessOfFitTest, StandardNormalFloat) {
    expect_normal_fit<uint32_t, float>(variates::standard_normals_f32);
}

TEST(GoodnessOfFitTest, StandardExponential) {
    const uint64_t n = sample_size();
    const Tally tally = tally_of<uint64_t, double>(variates::standard_exponentials, n,
                                                   Tally(0.0, 20.0, {10.0, 15.0, 20.0}));
    EXPECT_EQ(tally.bins.front(), 0U) << "negative values";
    const auto cdf = [](double x) { return x <= 0 ? 0.0 : -std::expm1(-x); };
    EXPECT_LT(standardised_chi_square(tally, n, cdf), 5.0);
    for (size_t t = 0; t < tally.thresholds.size(); ++t) {
        const double z = tally.thresholds[t];
        expect_tail_count(tally.beyond[t], static_cast<double>(n) * std::exp(-z), z);
    }
}

}  // namespace
