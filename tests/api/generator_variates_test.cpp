// The variates at the C++ door: each member over a span gives what the C call gives from
// the same place of the sequence, however many words the generator holds unread, leaves
// the generator where the C call leaves it, and throws with the C door's detail.
#include <gtest/gtest.h>
#include <qelrng/qelrng.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <numeric>
#include <string>
#include <vector>

namespace {

// Runs each variate twice from the same position, once through the C++ member and once through the
// C function, and compares the raw bytes written. variates() builds the table of pairs, fill()
// wraps both calls into functions that return bytes, and the first test runs the table on several
// methods. A following draw on both sides then shows whether they stopped at the same place. The
// other tests cover skipping within a fill and refused parameters.
constexpr size_t kValues = 3000;

// One variate at both doors: the C++ member on the generator, the C call on the twin; the
// bytes each writes are compared.
struct Variate {
    std::string name;
    std::function<std::vector<std::byte>(qelrng::Generator&)> ours;
    std::function<std::vector<std::byte>(qelrng_generator*)> reference;
};

// Comparing bytes is stricter than comparing values: 0.0 and -0.0 differ, and a NaN matches a NaN
// with the same bits. It also lets variates of different element types share one table.
template <class T>
std::vector<std::byte> bytes_of(const std::vector<T>& values) {
    std::vector<std::byte> bytes(values.size() * sizeof(T));
    std::memcpy(bytes.data(), values.data(), bytes.size());
    return bytes;
}

// A fill of kValues values of T by the member and by the C call.
template <class T>
Variate fill(std::string name, std::function<void(qelrng::Generator&, std::span<T>)> member,
             std::function<qelrng_status(qelrng_generator*, T*, size_t)> call) {
    // Both callables are captured by copy, because the returned Variate outlives the parameters of
    // this function.
    return {name,
            [member](qelrng::Generator& g) {
                std::vector<T> out(kValues);
                member(g, out);
                return bytes_of(out);
            },
            [call](qelrng_generator* r) {
                std::vector<T> out(kValues);
                // The status is checked here because the wrapper returns only the bytes; a refused
                // call would otherwise show up merely as a mismatch.
                EXPECT_EQ(call(r, out.data(), out.size()), QELRNG_OK);
                return bytes_of(out);
            }};
}

std::vector<Variate> variates() {
    // Both shuffle lambdas hold their own copy of this deck, 0 to 2999, so the two doors permute
    // the same starting order.
    std::vector<uint64_t> deck(kValues);
    std::iota(deck.begin(), deck.end(), 0);
    // In the first entry the member gets 3 as its last argument and the C call gets 1, so equal
    // bytes also show that this argument does not change the values. The uniform entry does the
    // same with 2 and 1.
    return {
        fill<double>(
            "normal", [](auto& g, auto out) { g.normal(out, 1.5, 2.0, 3); },
            [](auto* r, double* out, size_t n) { return qelrng_normal(r, 1.5, 2.0, out, n, 1); }),
        fill<float>(
            "normal_f32", [](auto& g, auto out) { g.normal(out, -1.0f, 0.5f); },
            [](auto* r, float* out, size_t n) {
                return qelrng_normal_f32(r, -1.0f, 0.5f, out, n, 1);
            }),
        fill<double>(
            "exponential", [](auto& g, auto out) { g.exponential(out, 4.0); },
            [](auto* r, double* out, size_t n) { return qelrng_exponential(r, 4.0, out, n, 1); }),
        fill<double>(
            "uniform", [](auto& g, auto out) { g.uniform(out, -2.0, 3.0, 2); },
            [](auto* r, double* out, size_t n) {
                return qelrng_uniform_range(r, -2.0, 3.0, out, n, 1);
            }),
        fill<float>(
            "uniform_f32", [](auto& g, auto out) { g.uniform(out, 0.0f, 1.0f); },
            [](auto* r, float* out, size_t n) {
                return qelrng_uniform_f32(r, 0.0f, 1.0f, out, n, 1);
            }),
        fill<int32_t>(
            "integers_i32", [](auto& g, auto out) { g.integers(out, -5, 999); },
            [](auto* r, int32_t* out, size_t n) {
                return qelrng_integers_i32(r, -5, 999, out, n, 1);
            }),
        fill<uint32_t>(
            "integers_u32", [](auto& g, auto out) { g.integers(out, 7u, 0xFFFFFFFFu); },
            [](auto* r, uint32_t* out, size_t n) {
                return qelrng_integers_u32(r, 7u, 0xFFFFFFFFu, out, n, 1);
            }),
        fill<int64_t>(
            "integers_i64",
            [](auto& g, auto out) { g.integers(out, int64_t{-1} << 40, int64_t{3}); },
            [](auto* r, int64_t* out, size_t n) {
                // From -2^40 to 3 the range is wider than 32 bits, so a result cut to 32 bits
                // could not pass; the unsigned 64-bit entry below has a wide range too.
                return qelrng_integers_i64(r, int64_t{-1} << 40, 3, out, n, 1);
            }),
        fill<uint64_t>(
            "integers_u64",
            [](auto& g, auto out) { g.integers(out, uint64_t{0}, ~uint64_t{0} / 3); },
            [](auto* r, uint64_t* out, size_t n) {
                return qelrng_integers_u64(r, 0, ~uint64_t{0} / 3, out, n, 1);
            }),
        fill<uint64_t>(
            "shuffle",
            [deck](auto& g, auto out) {
                std::copy(deck.begin(), deck.end(), out.begin());
                g.shuffle(out);
            },
            [deck](auto* r, uint64_t* out, size_t n) {
                std::copy(deck.begin(), deck.end(), out);
                // The C call receives the element size, here 8 bytes, as an argument, where the
                // C++ member has it from the span's type.
                return qelrng_shuffle(r, out, n, sizeof *out);
            }),
        fill<uint64_t>(
            "permutation", [](auto& g, auto out) { g.permutation(out); },
            [](auto* r, uint64_t* out, size_t n) { return qelrng_permutation(r, out, n); }),
    };
}

TEST(GeneratorVariates, EqualTheCCallsFromWhereverTheBufferStands) {
    for (const char* method : {"MT64", "FRY4X64", "MTHYBRID", "PCG32I", "XOR128"}) {
        for (const Variate& v : variates()) {
            SCOPED_TRACE(std::string(method) + " " + v.name);
            qelrng::Generator g(method, 17);
            qelrng_generator* twin = nullptr;
            ASSERT_EQ(qelrng_open(&twin, method, 17, 0, 0), QELRNG_OK);
            // Moves both sides off the opening position in step, so the variate does not start
            // from a freshly opened generator.
            for (int i = 0; i < 100; ++i) ASSERT_EQ(g(), qelrng_next_u64(twin));
            // The two calls act on separate generators, so the order in which the arguments are
            // evaluated does not matter.
            EXPECT_EQ(v.ours(g), v.reference(twin));
            // Equal output is not enough: a side that used one word more or less would give a
            // different word here.
            EXPECT_EQ(g(), qelrng_next_u64(twin));
            qelrng_close(twin);
        }
    }
}

// A slice of a fill made alone: skip to its start, fill it, skip past the rest.
TEST(GeneratorVariates, SkipMakesASliceOfAFillAlone) {
    qelrng::Generator whole("FRY4X64", 3), sliced("FRY4X64", 3);
    whole();
    sliced();
    std::vector<double> all(1000), part(300);
    whole.normal(all);
    // Skipping counts values of the fill: 500 skipped, 300 drawn and 200 skipped make up the 1000
    // that whole drew, so part must equal all[500] to all[799] and both must end at the same
    // position.
    sliced.skip(500);
    sliced.normal(part);
    sliced.skip(200);
    EXPECT_TRUE(std::equal(part.begin(), part.end(), all.begin() + 500));
    EXPECT_TRUE(whole == sliced);
    qelrng::Generator thirty_two("MT64", 3);
    // The second argument is a width in bits: 32 is accepted and 16 is refused. MH3 cannot
    // advance, so it cannot skip either.
    thirty_two.skip(10, 32);
    EXPECT_THROW(thirty_two.skip(1, 16), qelrng::Error);
    EXPECT_THROW(qelrng::Generator("MH3", 1).skip(5), qelrng::Error);
}

TEST(GeneratorVariates, RefusalsThrowWithTheDetailAndDrawNothing) {
    qelrng::Generator g("PCG64I", 1), twin("PCG64I", 1);
    g();
    twin();
    // Both buffers start filled with 42, so a refused call that wrote anything would be caught by
    // the checks after the loop.
    std::vector<double> out(8, 42.0);
    std::vector<int32_t> ints(8, 42);
    const std::vector<std::pair<const char*, std::function<void()>>> refusals = {
        {"sd", [&] { g.normal(out, 0.0, -1.0); }},
        {"scale", [&] { g.exponential(out, std::nan("")); }},
        {"range", [&] { g.uniform(out, 2.0, 1.0); }},
        {"lo above hi", [&] { g.integers(ints, 5, 4); }},
    };
    for (const auto& [name, call] : refusals) {
        SCOPED_TRACE(name);
        try {
            call();
            ADD_FAILURE() << "no refusal";
        } catch (const qelrng::Error& e) {
            EXPECT_EQ(e.status(), QELRNG_ERROR_BAD_PARAMETER);
            // rfind with position 0 tests for a prefix: the message must begin with the name of a
            // C function, even though a C++ member was called.
            EXPECT_EQ(std::string(e.what()).rfind("qelrng_", 0), 0u) << e.what();
        }
    }
    EXPECT_EQ(out, std::vector<double>(8, 42.0));
    EXPECT_EQ(ints, std::vector<int32_t>(8, 42));
    // The twin made none of the refused calls, so equality shows that they left the position
    // unchanged.
    EXPECT_TRUE(g == twin);
}

}  // namespace
