// The characteristic polynomials the jumps use, found at run time from the steps
// themselves, against the ones a separate implementation of the published steps found
// (tests/data/characteristic_polynomials.txt, made by
// scripts/characteristic_polynomials.py). The 32-bit Twister's has the published weight.
// The powers of x that the jumps multiply from a table are the ones squaring gives, and the
// products of residues the ones shift and add gives.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>

#include "engine/gf2_polynomial.h"
#include "engine/murmur3.h"
#include "methods/mt/mt_advance.h"
#include "methods/xorshift/xorshift_advance.h"

namespace {

// The words of a polynomial written in hexadecimal, x^degree first.
Gf2Words words_of(const std::string& hex) {
    Gf2Words words{};
    for (size_t digit = 0; digit < hex.size(); ++digit) {
        const uint64_t value = std::stoull(hex.substr(hex.size() - 1 - digit, 1), nullptr, 16);
        words.at(digit / 16) |= value << (4 * (digit % 16));
    }
    return words;
}

// a * b modulo the modulus, one bit of b at a time from the highest: r = r x + b_i a.
Gf2Words shift_and_add_product(const Gf2Modulus& modulus, const Gf2Words& a, const Gf2Words& b) {
    const int k = modulus.degree();
    const Gf2Words& p = modulus.polynomial();
    Gf2Words r{};
    for (int i = k - 1; i >= 0; --i) {
        for (size_t w = kGf2Words; w-- > 1;) r[w] = (r[w] << 1) | (r[w - 1] >> 63);
        r[0] <<= 1;
        if (((r[k / 64] >> (k % 64)) & 1) != 0) {
            for (size_t w = 0; w < kGf2Words; ++w) r[w] ^= p[w];
        }
        if (((b[i / 64] >> (i % 64)) & 1) != 0) {
            for (size_t w = 0; w < kGf2Words; ++w) r[w] ^= a[w];
        }
    }
    return r;
}

int weight(const Gf2Words& words) {
    int total = 0;
    for (const uint64_t w : words) total += __builtin_popcountll(w);
    return total;
}

TEST(JumpPolynomials, EveryStepsPolynomialIsTheOneItsPublishedDefinitionGives) {
    const std::map<std::string, const Gf2Modulus& (*)()> kFound = {
        {"XOR64", &xor64_characteristic},     {"XOR1024", &xor1024_characteristic},
        {"XOR4096", &xor4096_characteristic}, {"XORGENS", &xorgens_characteristic},
        {"MT32", &mt32_characteristic},       {"MT64", &mt64_characteristic},
    };
    std::ifstream file(QELRNG_TEST_DATA_DIR "/characteristic_polynomials.txt");
    ASSERT_TRUE(file) << "no characteristic polynomials";
    std::string line;
    size_t compared = 0;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string name, hex;
        int degree = 0;
        fields >> name >> degree >> hex;
        SCOPED_TRACE(name);
        ASSERT_EQ(kFound.count(name), 1u);
        const Gf2Modulus& found = kFound.at(name)();
        EXPECT_EQ(found.degree(), degree);
        EXPECT_EQ(found.polynomial(), words_of(hex));
        ++compared;
    }
    EXPECT_EQ(compared, kFound.size());
    EXPECT_EQ(weight(mt32_characteristic().polynomial()), 135);
}

TEST(JumpPolynomials, TablePowersAreThePowersSquaringGives) {
    // Every table position and digit (the all-ones exponents), a digit across a word
    // boundary, the table's last bit and the first beyond it, where squaring takes over.
    const WordDistance kExponents[] = {
        WordDistance::of(0),
        WordDistance::of(19936),
        WordDistance::of(123457),
        WordDistance::of(~0ULL),
        WordDistance::of(~0ULL, ~0ULL),
        WordDistance::of(0xF000000000000000ULL, 0x3),
        WordDistance{{0x9E3779B97F4A7C15ULL, 0xBF58476D1CE4E5B9ULL, 0x94D049BB133111EBULL, 0}},
        WordDistance{{0, 0, 1ULL << 63, 0}},
        WordDistance{{5, 0, 0, 1}},
    };
    for (const auto& [name, modulus] :
         {std::pair{"XOR64", &xor64_characteristic}, std::pair{"XOR1024", &xor1024_characteristic},
          std::pair{"XOR4096", &xor4096_characteristic}, std::pair{"MT32", &mt32_characteristic},
          std::pair{"MT64", &mt64_characteristic}}) {
        SCOPED_TRACE(name);
        // The first power a process asks for goes by squaring; the table serves the others,
        // the second pass at the latest.
        for (int pass = 0; pass < 2; ++pass) {
            for (const WordDistance& e : kExponents) {
                EXPECT_EQ(modulus().power_of_x(e), modulus().power_of_x_by_squaring(e));
            }
        }
    }
}

TEST(JumpPolynomials, ProductsAreTheProductsShiftAndAddGives) {
    for (const auto& [name, modulus] :
         {std::pair{"XOR64", &xor64_characteristic}, std::pair{"XOR1024", &xor1024_characteristic},
          std::pair{"XOR4096", &xor4096_characteristic}, std::pair{"MT32", &mt32_characteristic},
          std::pair{"MT64", &mt64_characteristic}}) {
        SCOPED_TRACE(name);
        const int k = modulus().degree();
        // Residues: 1, x^(k - 1), every term below the degree, and words without structure.
        Gf2Words one{};
        one[0] = 1;
        Gf2Words top{};
        top[(k - 1) / 64] = uint64_t{1} << ((k - 1) % 64);
        Gf2Words all{};
        Gf2Words mixed{};
        for (int i = 0; i < k; ++i) {
            all[i / 64] |= uint64_t{1} << (i % 64);
            if (((fmix64(static_cast<uint64_t>(i / 64)) >> (i % 64)) & 1) != 0) {
                mixed[i / 64] |= uint64_t{1} << (i % 64);
            }
        }
        const std::pair<const Gf2Words*, const Gf2Words*> kCases[] = {
            {&one, &mixed}, {&top, &top}, {&all, &all}, {&all, &mixed}, {&mixed, &mixed}};
        for (const auto& [a, b] : kCases) {
            EXPECT_EQ(modulus().multiply(*a, *b), shift_and_add_product(modulus(), *a, *b));
        }
    }
}

}  // namespace
