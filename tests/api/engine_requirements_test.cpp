// The standard's random number engine requirements, row by row, on qelrng::Generator and
// qelrng::Generator32, with std::mt19937_64 and std::mt19937 run through the same rows so
// that the rows themselves are shown to be the standard's.
#include <gtest/gtest.h>
#include <qelrng/qelrng.hpp>

#include <concepts>
#include <random>
#include <sstream>
#include <type_traits>
#include <vector>

namespace {

// The requirement table as a concept: every expression an engine E must accept.
template <class E>
concept random_number_engine = std::uniform_random_bit_generator<E> &&
    std::default_initializable<E> && std::copyable<E> && std::equality_comparable<E> &&
    std::constructible_from<E, typename E::result_type> &&
    std::constructible_from<E, std::seed_seq&> &&
    requires(E e, const E x, typename E::result_type s, std::seed_seq q, unsigned long long z,
             std::ostream& os, std::istream& is) {
    { e.seed() } -> std::same_as<void>;
    { e.seed(s) } -> std::same_as<void>;
    { e.seed(q) } -> std::same_as<void>;
    { e.discard(z) } -> std::same_as<void>;
    { os << x } -> std::same_as<std::ostream&>;
    { is >> e } -> std::same_as<std::istream&>;
};

static_assert(random_number_engine<std::mt19937_64>);
static_assert(random_number_engine<qelrng::Generator>);
static_assert(random_number_engine<qelrng::Generator32>);
static_assert(std::same_as<qelrng::Generator::result_type, uint64_t>);
static_assert(std::same_as<qelrng::Generator32::result_type, uint32_t>);
static_assert(qelrng::Generator32::max() == UINT32_MAX && qelrng::Generator32::min() == 0);

template <class E>
std::vector<typename E::result_type> draws(E& e, size_t n) {
    std::vector<typename E::result_type> out(n);
    for (auto& w : out) w = e();
    return out;
}

template <class E>
class EngineRequirements : public ::testing::Test {};

using Engines =
    ::testing::Types<std::mt19937_64, std::mt19937, qelrng::Generator, qelrng::Generator32>;
TYPED_TEST_SUITE(EngineRequirements, Engines);

// E(), E(s), E(q): each gives the same sequence every time; different seeds differ.
TYPED_TEST(EngineRequirements, ConstructorsAreDeterministic) {
    using E = TypeParam;
    E a, b;
    EXPECT_EQ(a, b);
    EXPECT_EQ(draws(a, 1000), draws(b, 1000));
    E s1(12345u), s2(12345u), s3(54321u);
    EXPECT_EQ(s1, s2);
    EXPECT_NE(s1, s3);
    EXPECT_NE(draws(s1, 10), draws(s3, 10));
    std::seed_seq q1{1, 2, 3}, q2{1, 2, 3};
    E from_q1(q1), from_q2(q2);
    EXPECT_EQ(from_q1, from_q2);
    EXPECT_EQ(draws(from_q1, 10), draws(from_q2, 10));
    // A seed of 0 is a seed, not a request for something automatic.
    E zero1(0u), zero2(0u);
    EXPECT_EQ(draws(zero1, 10), draws(zero2, 10));
}

// E(x) and x = y: an independent copy of the state, equal until one of them draws.
TYPED_TEST(EngineRequirements, CopiesAreEqualAndIndependent) {
    using E = TypeParam;
    E x(7u);
    draws(x, 777);
    E copy(x);
    EXPECT_EQ(copy, x);
    const auto ahead = draws(copy, 100);
    EXPECT_NE(copy, x);
    EXPECT_EQ(draws(x, 100), ahead);
    EXPECT_EQ(copy, x);
    E assigned(99u);
    assigned = x;
    EXPECT_EQ(assigned, x);
    EXPECT_EQ(draws(assigned, 50), draws(x, 50));
}

// e.seed(), e.seed(s), e.seed(q): afterwards e == E(), E(s), E(q).
TYPED_TEST(EngineRequirements, SeedingEqualsConstruction) {
    using E = TypeParam;
    E e(3u);
    draws(e, 5);
    e.seed();
    EXPECT_EQ(e, E());
    e.seed(42u);
    EXPECT_EQ(e, E(42u));
    std::seed_seq q1{9, 8, 7}, q2{9, 8, 7};
    e.seed(q1);
    EXPECT_EQ(e, E(q2));
}

// e.discard(z) leaves e where z draws leave an equal engine, for z within, across and far
// beyond one buffer.
TYPED_TEST(EngineRequirements, DiscardEqualsDrawing) {
    using E = TypeParam;
    for (const unsigned long long z : {0ull, 1ull, 2ull, 511ull, 512ull, 513ull, 5000ull}) {
        E discarded(11u), drawn(11u);
        draws(discarded, 3);
        draws(drawn, 3);
        discarded.discard(z);
        draws(drawn, z);
        EXPECT_EQ(discarded, drawn) << z;
        EXPECT_EQ(discarded(), drawn()) << z;
    }
}

// os << x, is >> v: the text reads back into an engine equal to the one written, which
// then draws what it draws.
TYPED_TEST(EngineRequirements, StateTextRoundTrips) {
    using E = TypeParam;
    E x(5u);
    draws(x, 300);
    std::stringstream text;
    text << x;
    E v;
    text >> v;
    ASSERT_FALSE(text.fail());
    EXPECT_EQ(v, x);
    EXPECT_EQ(draws(v, 600), draws(x, 600));
}

// Text that is no state sets failbit and leaves the generator as it was, as the standard
// asks (the standard library's own Twisters zero a word on the first bad number).
template <class G>
void refuse_bad_state_text() {
    G kept("FRY4X64", 8);
    kept();
    const G before(kept);
    std::ostringstream good;
    good << G("MT64", 3);
    const std::string text = good.str();
    for (const std::string& bad :
         {std::string("not a state at all"), text.substr(0, text.size() - 2),
          "MT64 " + text.substr(text.find(' ') + 1, 3) + " 00", "PCG64I" + text.substr(4),
          text.substr(0, text.size() - 1) + "g"}) {
        SCOPED_TRACE(bad.substr(0, 30));
        std::istringstream in(bad);
        in >> kept;
        EXPECT_TRUE(in.fail());
        EXPECT_TRUE(kept == before);
    }
}

TEST(EngineRequirementsOfOurs, BadStateTextSetsFailbitAndChangesNothing) {
    refuse_bad_state_text<qelrng::Generator>();
    refuse_bad_state_text<qelrng::Generator32>();
}

// The text names the method it restores, whatever method the generator read into had.
TEST(EngineRequirementsOfOurs, StateTextCarriesItsMethod) {
    qelrng::Generator written("PCG64I", 77, 3), read("XOR64", 1);
    written.discard(10);
    std::stringstream text;
    text << written;
    EXPECT_EQ(text.str().rfind("PCG64I ", 0), 0u);
    text >> read;
    EXPECT_EQ(read.method(), "PCG64I");
    EXPECT_TRUE(read == written);
}

}  // namespace
