// The words qelrng::Generator and qelrng::Generator32 draw ahead are invisible: on every
// method, a script of draws, saves, copies, advances, seeks and comparisons gives exactly
// what the C API gives when each word is drawn alone, however full the buffer is.
#include <gtest/gtest.h>
#include <qelrng/qelrng.hpp>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/api/api_methods.h"

namespace {

constexpr size_t kBuffer = qelrng::Generator::buffered_words;

// A generator opened through the C API, drawn one word at a time: the reference.
struct Reference {
    qelrng_generator* g = nullptr;
    Reference(const std::string& method, uint64_t seed) {
        EXPECT_EQ(qelrng_open(&g, method.c_str(), seed, key_for(method), 0), QELRNG_OK);
    }
    ~Reference() { qelrng_close(g); }
};

// SUBKEY's key 1, with the stream 0 packed below it, repeats after 2^11 or 2^21 words, and
// an advance past the buffer would pass that period: it is refused, and the script skips it.
bool can_advance(const std::string& method) {
    return method != "MH3" && method != "XOR128" && !is_hardware(method) &&
           method.rfind("SUBKEY", 0) != 0;
}

// One step of the script, done to the generator and to the reference; the value each
// gives (a word, or 0) must agree.
template <class G>
struct Step {
    std::string name;
    bool needs_advance;
    std::function<uint64_t(G&)> ours;
    std::function<uint64_t(qelrng_generator*)> reference;
};

template <class G>
std::vector<Step<G>> script(bool wide_words) {
    using W = typename G::result_type;
    constexpr bool k64 = std::same_as<W, uint64_t>;
    auto word = [](qelrng_generator* r) -> uint64_t {
        return k64 ? qelrng_next_u64(r) : qelrng_next_u32(r);
    };
    // A native word of a 32-bit method is half a 64-bit word.
    const uint64_t per_word = wide_words || !k64 ? 1 : 2;
    auto words = [word](size_t n) {
        return Step<G>{"draw " + std::to_string(n), false,
                       [n](G& g) {
                           uint64_t last = 0;
                           for (size_t i = 0; i < n; ++i) last = g();
                           return last;
                       },
                       [n, word](qelrng_generator* r) {
                           uint64_t last = 0;
                           for (size_t i = 0; i < n; ++i) last = word(r);
                           return last;
                       }};
    };
    std::vector<Step<G>> steps = {
        words(1),
        {"the other width", false, [](G& g) { return k64 ? uint64_t{g.next_u32()} : g.next_u64(); },
         [](qelrng_generator* r) {
             return k64 ? uint64_t{qelrng_next_u32(r)} : qelrng_next_u64(r);
         }},
        words(kBuffer - 3),
        {"standard uniform", false,
         [](G& g) { return static_cast<uint64_t>(g.uniform() * 0x1p53); },
         [](qelrng_generator* r) { return static_cast<uint64_t>(qelrng_uniform(r) * 0x1p53); }},
        words(kBuffer + 7),
        {"save and restore", false,
         [](G& g) {
             const std::vector<std::byte> state = g.save();
             g();
             g.restore(state);
             return uint64_t{0};
         },
         [](qelrng_generator*) { return uint64_t{0}; }},
        words(3),
        {"copy", false,
         [](G& g) {
             G copy(g);
             g = copy;
             return uint64_t{copy()};
         },
         [word](qelrng_generator* r) {
             std::vector<unsigned char> bytes(qelrng_snapshot_size(r));
             qelrng_save(r, bytes.data(), bytes.size());
             qelrng_generator* copy = nullptr;
             qelrng_open_snapshot(&copy, bytes.data(), bytes.size());
             const uint64_t w = word(copy);
             qelrng_close(copy);
             return w;
         }},
        {"text", false,
         [](G& g) {
             std::stringstream text;
             text << g;
             G read;
             text >> read;
             g = read;
             return uint64_t{0};
         },
         [](qelrng_generator*) { return uint64_t{0}; }},
        words(2),
        {"fill", false,
         [](G& g) {
             std::vector<uint64_t> out(5);
             g.fill(std::span<uint64_t>(out));
             return out.back();
         },
         [](qelrng_generator* r) {
             uint64_t last = 0;
             for (int i = 0; i < 5; ++i) last = qelrng_next_u64(r);
             return last;
         }},
        words(10),
        {"discard within the buffer", false,
         [](G& g) {
             g.discard(5);
             return uint64_t{g()};
         },
         [word](qelrng_generator* r) {
             for (int i = 0; i < 5; ++i) word(r);
             return word(r);
         }},
        {"advance by one native word", true,
         [](G& g) {
             g.advance(1);
             return uint64_t{g()};
         },
         [word](qelrng_generator* r) {
             qelrng_advance(r, 1, 0);
             return word(r);
         }},
        {"advance past the buffer", true,
         [per_word](G& g) {
             g.advance(3 * kBuffer * per_word + 2);
             return uint64_t{g()};
         },
         [word, per_word](qelrng_generator* r) {
             qelrng_advance(r, 3 * kBuffer * per_word + 2, 0);
             return word(r);
         }},
        {"discard past the buffer", true,
         [](G& g) {
             g.discard(2 * kBuffer + 1);
             return uint64_t{g()};
         },
         [word](qelrng_generator* r) {
             for (size_t i = 0; i < 2 * kBuffer + 1; ++i) word(r);
             return word(r);
         }},
        {"seek", true,
         [](G& g) {
             g.seek(1000);
             return uint64_t{g()};
         },
         [word](qelrng_generator* r) {
             qelrng_seek(r, 1000);
             return word(r);
         }},
        words(40),
        {"substream", true,
         [](G& g) {
             g.substream(3);
             return uint64_t{g()};
         },
         [word](qelrng_generator* r) {
             qelrng_substream(r, 3);
             return word(r);
         }},
        words(20),
    };
    return steps;
}

template <class G>
void run_script(const std::string& method) {
    G g(method, 21, key_for(method));
    Reference reference(method, 21);
    for (const Step<G>& step : script<G>(qelrng_word_bits(reference.g) == 64)) {
        if (step.needs_advance && !can_advance(method)) continue;
        SCOPED_TRACE(step.name);
        ASSERT_EQ(step.ours(g), step.reference(reference.g));
        // Wherever the buffer stands, the generator's state is the reference's.
        ASSERT_TRUE(qelrng_equal(G(g).handle(), reference.g));
    }
}

TEST(GeneratorBuffer, EveryMethodDrawsAsTheCApiDoesWordByWord) {
    for (const std::string& method : api_methods()) {
        if (is_hardware(method)) continue;
        SCOPED_TRACE(method);
        run_script<qelrng::Generator>(method);
        run_script<qelrng::Generator32>(method);
    }
}

// Two generators that reach one position by different roads compare equal; a generator
// compares equal to itself with any amount buffered, and unequal once either moves on.
TEST(GeneratorBuffer, EqualityIsThePositionNotTheRoad) {
    for (const char* method : {"FRY2X64", "FRY4X64", "FRY2X32", "MT64", "MTHYBRID", "PCG64I"}) {
        SCOPED_TRACE(method);
        qelrng::Generator drawn(method, 4), advanced(method, 4), sought(method, 4);
        const uint64_t per_word = qelrng_word_bits(drawn.handle()) == 32 ? 2 : 1;
        for (int i = 0; i < 1001; ++i) drawn();
        advanced.advance(1001 * per_word);
        EXPECT_TRUE(drawn == advanced);
        sought.seek(0);
        EXPECT_FALSE(sought == drawn);
        drawn();
        EXPECT_FALSE(drawn == advanced);
        advanced();
        EXPECT_TRUE(drawn == advanced);
    }
}

// A moved-from generator refuses every member, with the status of a missing generator,
// and takes a new state by assignment.
TEST(GeneratorBuffer, AMovedFromGeneratorRefusesEveryCall) {
    qelrng::Generator from("MT64", 1);
    from();
    qelrng::Generator to(std::move(from));
    EXPECT_EQ(to.method(), "MT64");
    std::vector<uint64_t> words(4);
    std::vector<double> doubles(4);
    std::stringstream text;
    const std::vector<std::byte> state = to.save();
    const std::vector<std::pair<const char*, std::function<void()>>> calls = {
        {"draw", [&] { from(); }},
        {"next_u32", [&] { from.next_u32(); }},
        {"next_u64", [&] { from.next_u64(); }},
        {"uniform", [&] { from.uniform(); }},
        {"uniform slot", [&] { from.uniform("uniform53_open_odd"); }},
        {"fill", [&] { from.fill(std::span<uint64_t>(words)); }},
        {"fill doubles", [&] { from.fill(std::span<double>(doubles)); }},
        {"fill parallel", [&] { from.fill_parallel(std::span<uint64_t>(words), 2); }},
        {"discard", [&] { from.discard(3); }},
        {"advance", [&] { from.advance(3); }},
        {"substream", [&] { from.substream(1); }},
        {"jump", [&] { from.jump(); }},
        {"seek", [&] { from.seek(5); }},
        {"reseed", [&] { from.reseed(1); }},
        {"save", [&] { from.save(); }},
        {"restore", [&] { from.restore(state); }},
        {"method", [&] { from.method(); }},
        {"seed_used", [&] { from.seed_used(); }},
        {"handle", [&] { from.handle(); }},
        {"copy", [&] { qelrng::Generator copy(from); }},
        {"compare", [&] { (void)(from == to); }},
        {"write", [&] { text << from; }},
    };
    for (const auto& [name, call] : calls) {
        SCOPED_TRACE(name);
        try {
            call();
            ADD_FAILURE() << "no refusal";
        } catch (const qelrng::Error& e) {
            EXPECT_EQ(e.status(), QELRNG_ERROR_NO_GENERATOR);
            EXPECT_NE(std::string(e.what()).find("moved from"), std::string::npos) << e.what();
        }
    }
    from = qelrng::Generator("MT64", 1);
    qelrng::Generator fresh("MT64", 1);
    EXPECT_EQ(from(), fresh());
}

}  // namespace
