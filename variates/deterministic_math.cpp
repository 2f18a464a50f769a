#include "variates/deterministic_math.h"

#include <bit>
#include <cstdint>

namespace variates {
namespace {

// ln 2 in two parts: kLn2High has its lowest 21 significand bits zero, so that k * kLn2High
// is exact for every |k| below 2^21, and kLn2High + kLn2Low is ln 2 to about 2^-86.
constexpr double kLn2High = 0x1.62e42feep-1;
constexpr double kLn2Low = 0x1.a39ef35793c76p-33;
constexpr double kInvLn2 = 0x1.71547652b82fep+0;
// Adding and subtracting 1.5 * 2^52 rounds a double below 2^51 in magnitude to an integer.
constexpr double kRoundToInteger = 0x1.8p52;

// 2^k for -1022 <= k <= 1023, from its bits.
double power_of_two(int64_t k) noexcept {
    return std::bit_cast<double>(static_cast<uint64_t>(k + 1023) << 52);
}

}  // namespace

// x = k ln 2 + r with k the integer nearest x / ln 2 and |r| <= ln 2 / 2 (to rounding), so
// e^x = 2^k e^r. With z = r^2, r (e^r + 1) / (e^r - 1) = 2 + sum_n P_n z^n, where
// P_n = 2 B_2n / (2n)! (B the Bernoulli numbers); with c = r - sum_n P_n z^n,
// e^r = 1 + r + r c / (2 - c). Seven terms leave a truncation below 2^-70 for z <= 0.121.
// r is kept as high - low so that the last step adds the parts in the order that keeps the
// bits of both: e^r = 1 - ((low - r c / (2 - c)) - high).
double deterministic_exp(double x) noexcept {
    const double k = (x * kInvLn2 + kRoundToInteger) - kRoundToInteger;
    const double high = x - k * kLn2High;  // exact: k * kLn2High is exact and near x
    const double low = k * kLn2Low;
    const double r = high - low;
    const double z = r * r;
    constexpr double kP1 = 0x1.5555555555555p-3;    // 1/6
    constexpr double kP2 = -0x1.6c16c16c16c17p-9;   // -1/360
    constexpr double kP3 = 0x1.1566abc011567p-14;   // 1/15120
    constexpr double kP4 = -0x1.bbd779334ef0bp-20;  // -1/604800
    constexpr double kP5 = 0x1.66a8f2bf70ebep-25;   // 1/23950080
    constexpr double kP6 = -0x1.22805d644267fp-30;  // -691/653837184000
    constexpr double kP7 = 0x1.d6db2c4e09162p-36;   // 1/37362124800
    // The sum in pairs (Estrin's scheme), whose chain of dependent operations is half as
    // long as Horner's: the wedges of the ziggurats wait on this exponential.
    const double z2 = z * z;
    const double z4 = z2 * z2;
    const double sum = ((kP1 + kP2 * z) + z2 * (kP3 + kP4 * z)) + z4 * ((kP5 + kP6 * z) + z2 * kP7);
    const double c = r - z * sum;
    const double er = 1.0 - ((low - (r * c) / (2.0 - c)) - high);
    return er * power_of_two(static_cast<int64_t>(k));
}

// x = 2^e m with sqrt(2)/2 <= m < sqrt(2); with f = m - 1 and s = f / (2 + f),
// log m = log(1 + s) - log(1 - s) = 2s + s R, R = sum_j 2 z^j / (2j + 1) for z = s^2.
// |s| <= 0.1716, so z <= 0.0295 and ten terms leave a truncation below 2^-60 of the result.
// As 2s = f - hf + s hf with hf = f^2 / 2, log x = e ln 2 + f - (hf - s (hf + R)), summed
// with e ln 2 in two parts so that its low part joins the small terms first.
double deterministic_log(double x) noexcept {
    const uint64_t bits = std::bit_cast<uint64_t>(x);
    constexpr uint64_t kSignificand = (uint64_t{1} << 52) - 1;
    // The significand bits of the smallest double above sqrt(2) (0x1.6A09E667F3BCC9...).
    constexpr uint64_t kAboveSqrtTwo = 0x6A09E667F3BCDULL;
    int64_t e = static_cast<int64_t>(bits >> 52) - 1023;
    uint64_t m_bits = (bits & kSignificand) | 0x3FF0000000000000ULL;  // m in [1, 2)
    if ((bits & kSignificand) >= kAboveSqrtTwo) {
        m_bits = (bits & kSignificand) | 0x3FE0000000000000ULL;  // m / 2 in [sqrt(2)/2, 1)
        e += 1;
    }
    const double f = std::bit_cast<double>(m_bits) - 1.0;  // exact
    const double s = f / (2.0 + f);
    const double z = s * s;
    constexpr double kL1 = 2.0 / 3.0, kL2 = 2.0 / 5.0, kL3 = 2.0 / 7.0, kL4 = 2.0 / 9.0,
                     kL5 = 2.0 / 11.0, kL6 = 2.0 / 13.0, kL7 = 2.0 / 15.0, kL8 = 2.0 / 17.0,
                     kL9 = 2.0 / 19.0, kL10 = 2.0 / 21.0;
    const double r =
        z *
        (kL1 +
         z * (kL2 +
              z * (kL3 +
                   z * (kL4 +
                        z * (kL5 + z * (kL6 + z * (kL7 + z * (kL8 + z * (kL9 + z * kL10)))))))));
    const double half_square = 0.5 * f * f;
    const double k = static_cast<double>(e);
    return k * kLn2High - ((half_square - (s * (half_square + r) + k * kLn2Low)) - f);
}

}  // namespace variates
