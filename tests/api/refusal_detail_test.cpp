// Every refusal at the C door names what it refused: the call, the method, the slot, the
// value and its limit, through qelrng_last_error; the status and its text stay as they
// were. The C++ door's exceptions carry the same detail.
#include <gtest/gtest.h>
#include <qelrng/qelrng.h>
#include <qelrng/qelrng.hpp>

#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

// Provokes refusals and compares the message left behind with the expected wording, so a change to
// a message must be made here too. Most cases sit in tables that pair a call with its status and
// its detail, and a loop makes the call and then asks qelrng_last_error for the text. The
// generator passed to that function matters: a refusal on an open generator is read from that
// generator, while one with no generator, such as a failed open, is read with null. This struct
// opens with seed 1 and stream 0 and closes the handle when its scope ends.
struct Opened {
    qelrng_generator* g = nullptr;
    explicit Opened(const char* method, uint64_t key = 0) {
        // A non-fatal check, because the fatal ASSERT macros return from the enclosing function
        // and cannot be used in a constructor.
        EXPECT_EQ(qelrng_open(&g, method, 1, key, 0), QELRNG_OK);
    }
    ~Opened() { qelrng_close(g); }
};

TEST(RefusalDetail, OpeningNamesTheMethodTheValueAndItsLimit) {
    struct Case {
        const char* method;
        uint64_t seed, key, stream;
        qelrng_status status;
        const char* detail;
    };
    // Several values lie one past their limit: 2^32 = 4294967296 against 4294967295, key 1024
    // against 1023, and 2^43 = 8796093022208 against 8796093022207. The RANUNI seed 4294967294 is
    // 2 * 2147483647, so it reduces to zero, the fixed point that the message names.
    const Case cases[] = {
        {"NOPE", 1, 0, 0, QELRNG_ERROR_UNKNOWN_METHOD,
         "qelrng_open: the name \"NOPE\" is no method's name or alias"},
        {"MT1998", uint64_t{1} << 32, 0, 0, QELRNG_ERROR_SEED_RANGE,
         "qelrng_open: the seed 4294967296 is beyond the largest seed of the method MT1998 "
         "(4294967295)"},
        {"MT1998", 1, 0, uint64_t{1} << 32, QELRNG_ERROR_STREAM_RANGE,
         "qelrng_open: the stream 4294967296 is beyond the largest stream of the method MT1998 "
         "(4294967295)"},
        {"XOR64", 1, 1, 0, QELRNG_ERROR_KEY_NOT_TAKEN,
         "qelrng_open: the method XOR64 takes no key (the key 1 was given)"},
        {"XOR64", 1, 0, 5, QELRNG_ERROR_STREAM_RANGE,
         "qelrng_open: the method XOR64 takes no stream (the stream 5 was given)"},
        {"PCG32I", 1, 1024, 0, QELRNG_ERROR_KEY_RANGE,
         "qelrng_open: the key 1024 is beyond the largest key of the method PCG32I (1023)"},
        {"PCG64I", 1, 5, uint64_t{1} << 43, QELRNG_ERROR_STREAM_RANGE,
         "qelrng_open: the stream 8796093022208 is beyond the largest stream of the method "
         "PCG64I (8796093022207)"},
        {"SUBKEY32", 9, 0, 0, QELRNG_ERROR_CONSTANT_SEQUENCE,
         "qelrng_open: the method SUBKEY32 would repeat one word for ever with the seed 9, the "
         "key 0 and the stream 0 (SUBKEY needs a key)"},
        {"RANUNI", 4294967294, 0, 0, QELRNG_ERROR_CONSTANT_SEQUENCE,
         "qelrng_open: the method RANUNI would repeat one word for ever with the seed "
         "4294967294, the key 0 and the stream 0 (a multiple of 2147483647 is RANUNI's zero "
         "fixed point)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        qelrng_generator* g = nullptr;
        EXPECT_EQ(qelrng_open(&g, c.method, c.seed, c.key, c.stream), c.status);
        // A failed open yields no generator to ask, so the detail is read with null.
        EXPECT_STREQ(qelrng_last_error(nullptr), c.detail);
        // The status's own text is unchanged.
        EXPECT_STRNE(qelrng_status_text(c.status), c.detail);
    }
    qelrng_generator* g = nullptr;
    // The message must stay below 100 characters although the name alone has 200, so a long name
    // cannot be quoted whole.
    const std::string long_name(200, 'X');
    EXPECT_EQ(qelrng_open(&g, long_name.c_str(), 1, 0, 0), QELRNG_ERROR_UNKNOWN_METHOD);
    EXPECT_LT(std::string(qelrng_last_error(nullptr)).size(), 100u);
}

TEST(RefusalDetail, DrawingCallsNameTheSlotTheSizesAndTheMethod) {
    // The methods are chosen for what they refuse: MTHYBRID leaves some uniform slots empty,
    // PCG64I supplies key limits and snapshots, and MH3 cannot advance.
    Opened hybrid("MTHYBRID"), pcg("PCG64I"), mh3("MH3");
    // These 32 bytes exactly hold four 8-byte values, so a fill given the full size is refused for
    // its slot and not for its room. The same 32 bytes are too few for a PCG64I snapshot, which
    // the save case relies on.
    double values[4];
    qelrng_bit_source bits;
    std::vector<unsigned char> bytes(qelrng_snapshot_size(pcg.g));
    ASSERT_EQ(qelrng_save(pcg.g, bytes.data(), bytes.size()), QELRNG_OK);
    struct Case {
        const char* name;
        // Stored as a function so that the call runs in the loop, right before its detail is read;
        // several cases share one generator, and a later refusal replaces the earlier text.
        std::function<qelrng_status()> call;
        // Where the detail is looked up: for a copy it is the destination, and null for calls that
        // have no generator.
        qelrng_generator* generator;
        qelrng_status status;
        // An owning string, because some details are put together at run time from the snapshot's
        // size.
        std::string detail;
    };
    // Each case should have a single reason to be refused. The small buffer is one byte short, 31
    // for 4 * 8 = 32, and the null buffer claims the full 32 bytes, so that only the pointer is at
    // fault.
    const Case cases[] = {
        {"empty slot",
         [&] {
             return qelrng_fill(hybrid.g, QELRNG_SLOT_UNIFORM53_OPEN_ODD, values, sizeof values, 4);
         },
         hybrid.g, QELRNG_ERROR_EMPTY_SLOT,
         "qelrng_fill: the method MTHYBRID leaves the slot uniform53_open_odd empty"},
        {"empty slot for bits",
         [&] { return qelrng_bits(hybrid.g, QELRNG_SLOT_UNIFORM64_CLOSED, &bits); }, hybrid.g,
         QELRNG_ERROR_EMPTY_SLOT,
         "qelrng_bits: the method MTHYBRID leaves the slot uniform64_closed empty"},
        {"unknown slot",
         [&] { return qelrng_fill(pcg.g, static_cast<qelrng_slot>(99), values, sizeof values, 4); },
         pcg.g, QELRNG_ERROR_UNKNOWN_SLOT, "qelrng_fill: the number 99 names no drawing slot"},
        {"small buffer", [&] { return qelrng_fill(pcg.g, QELRNG_SLOT_NEXT_U64, values, 31, 4); },
         pcg.g, QELRNG_ERROR_NO_ROOM,
         "qelrng_fill: 4 values of the slot next_u64 need 8 bytes each; the buffer holds 31 bytes"},
        {"null buffer", [&] { return qelrng_fill(pcg.g, QELRNG_SLOT_NEXT_U64, nullptr, 32, 4); },
         pcg.g, QELRNG_ERROR_NULL_ARGUMENT, "qelrng_fill: the buffer for 4 values is null"},
        {"advance", [&] { return qelrng_advance(mh3.g, 1, 0); }, mh3.g, QELRNG_ERROR_CANNOT_ADVANCE,
         "qelrng_advance: the method MH3 cannot advance, so it cannot advance"},
        {"substream", [&] { return qelrng_substream(mh3.g, 2); }, mh3.g,
         QELRNG_ERROR_CANNOT_ADVANCE,
         "qelrng_substream: the method MH3 cannot advance, so it cannot take substreams"},
        {"reseed", [&] { return qelrng_reseed(pcg.g, 1, 1048576, 0); }, pcg.g,
         QELRNG_ERROR_KEY_RANGE,
         "qelrng_reseed: the key 1048576 is beyond the largest key of the method PCG64I (1048575)"},
        {"save", [&] { return qelrng_save(pcg.g, values, sizeof values); }, pcg.g,
         QELRNG_ERROR_NO_ROOM,
         "qelrng_save: the snapshot of the method PCG64I takes " + std::to_string(bytes.size()) +
             " bytes; the buffer holds 32"},
        {"other method", [&] { return qelrng_restore(hybrid.g, bytes.data(), bytes.size()); },
         hybrid.g, QELRNG_ERROR_OTHER_METHOD,
         "qelrng_restore: the snapshot is of the method PCG64I, this generator's is MTHYBRID"},
        {"cut snapshot", [&] { return qelrng_restore(pcg.g, bytes.data(), bytes.size() - 1); },
         pcg.g, QELRNG_ERROR_SNAPSHOT_TRUNCATED,
         "qelrng_restore: the snapshot is cut short (" + std::to_string(bytes.size() - 1) +
             " bytes given to a generator of the method PCG64I)"},
        {"copy of another method", [&] { return qelrng_copy(pcg.g, hybrid.g); }, pcg.g,
         QELRNG_ERROR_OTHER_METHOD,
         "qelrng_copy: the source is of the method MTHYBRID, the destination of PCG64I"},
        {"no generator", [&] { return qelrng_jump(nullptr, 1); }, nullptr,
         QELRNG_ERROR_NO_GENERATOR, "qelrng_jump: no generator was given"},
        {"slot name",
         [&] {
             qelrng_slot slot;
             return qelrng_slot_from_name("uniform54", &slot);
         },
         nullptr, QELRNG_ERROR_UNKNOWN_SLOT,
         "qelrng_slot_from_name: the name uniform54 names no drawing slot"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.call(), c.status);
        // With a std::string on one side this compares the text; two plain char pointers would be
        // compared as addresses.
        EXPECT_EQ(qelrng_last_error(c.generator), c.detail);
    }
}

// Each generator keeps its own detail: threads that each refuse with their own generator
// read their own refusal back.
TEST(RefusalDetail, EachGeneratorKeepsItsOwn) {
    // Makes no refused call, so its detail must be empty before the threads run and still empty
    // after them.
    Opened quiet("MT64");
    EXPECT_STREQ(qelrng_last_error(quiet.g), "");
    std::vector<std::thread> threads;
    // One int per thread, sized before any thread starts, so the threads write to separate
    // elements without a lock. A vector<bool> would not do, since it packs neighbouring elements
    // into shared storage.
    std::vector<int> right(8, 0);
    for (int t = 0; t < 8; ++t) {
        // t is captured by value because the loop goes on changing it while the threads run.
        threads.emplace_back([t, &right] {
            Opened g("MT64");
            uint64_t word;
            bool all = true;
            for (int i = 0; i < 200; ++i) {
                // The room is 0 to 7 bytes, always below the 8 that one word needs, so each call
                // is refused and each thread expects its own text: thread 5 must read "holds 5
                // bytes".
                const uint64_t room = static_cast<uint64_t>(t);
                qelrng_fill(g.g, QELRNG_SLOT_NEXT_U64, &word, room, 1);
                all = all && std::string(qelrng_last_error(g.g)) ==
                                 "qelrng_fill: 1 values of the slot next_u64 need 8 bytes each; "
                                 "the buffer holds " +
                                     std::to_string(room) + " bytes";
            }
            right[t] = all ? 1 : 0;
        });
    }
    // Joining comes first: it makes the threads' writes to right visible here and ensures that
    // their generators are closed.
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(right, std::vector<int>(8, 1));
    EXPECT_STREQ(qelrng_last_error(quiet.g), "");
}

TEST(RefusalDetail, CppExceptionsCarryTheDetail) {
    // The text is copied into the returned string before the exception is destroyed. If nothing is
    // thrown, the fallback matches none of the expected messages, so the comparison fails.
    auto what_of = [](auto&& action) -> std::string {
        try {
            action();
        } catch (const qelrng::Error& e) {
            return e.what();
        }
        return "no refusal";
    };
    EXPECT_EQ(what_of([] { qelrng::Generator("MT1998", uint64_t{1} << 40); }),
              "qelrng_open: the seed 1099511627776 is beyond the largest seed of the method MT1998 "
              "(4294967295)");
    qelrng::Generator hybrid("MTHYBRID", 1);
    // The detail names the C function that refused, not the C++ member: a known but empty slot is
    // refused by qelrng_fill, while an unknown name already fails in the lookup, as the next check
    // shows.
    EXPECT_EQ(what_of([&] { hybrid.uniform("uniform53_open_odd"); }),
              "qelrng_fill: the method MTHYBRID leaves the slot uniform53_open_odd empty");
    EXPECT_EQ(what_of([&] { hybrid.uniform("uniform54"); }),
              "qelrng_slot_from_name: the name uniform54 names no drawing slot");
    // The temporary generator is destroyed before the handler runs, so the message has to outlive
    // the generator it came from.
    EXPECT_EQ(what_of([] { qelrng::Generator("MH3", 1).advance(4); }),
              "qelrng_advance: the method MH3 cannot advance, so it cannot advance");
}

}  // namespace
