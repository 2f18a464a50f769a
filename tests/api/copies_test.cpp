// Copies at the C door: qelrng_copy into a generator of the same method, qelrng_open_snapshot
// of any method, and qelrng_equal, which holds for the same method, settings and position
// and for nothing else.
#include <gtest/gtest.h>
#include <qelrng/qelrng.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/rng_snapshot.h"
#include "tests/api/api_methods.h"

namespace {

struct Opened {
    qelrng_generator* g = nullptr;
    explicit Opened(const std::string& method, uint64_t seed = 1, uint64_t key = 0,
                    uint64_t stream = 0) {
        EXPECT_EQ(qelrng_open(&g, method.c_str(), seed, key, stream), QELRNG_OK);
    }
    ~Opened() { qelrng_close(g); }
};

std::vector<uint64_t> words(qelrng_generator* g, size_t n) {
    std::vector<uint64_t> out(n);
    for (uint64_t& w : out) w = qelrng_next_u64(g);
    return out;
}

std::vector<uint8_t> snapshot(qelrng_generator* g) {
    std::vector<uint8_t> bytes(qelrng_snapshot_size(g));
    EXPECT_EQ(qelrng_save(g, bytes.data(), bytes.size()), QELRNG_OK);
    return bytes;
}

TEST(Copies, EveryMethodCopiesOpensFromASnapshotAndComparesEqual) {
    for (const std::string& method : api_methods()) {
        if (is_hardware(method)) continue;
        SCOPED_TRACE(method);
        Opened source(method, 3, key_for(method)), destination(method, 8, key_for(method));
        words(source.g, 777);
        EXPECT_EQ(qelrng_equal(source.g, destination.g), 0);
        ASSERT_EQ(qelrng_copy(destination.g, source.g), QELRNG_OK);
        EXPECT_EQ(qelrng_equal(source.g, destination.g), 1);
        EXPECT_EQ(qelrng_seed_used(destination.g), qelrng_seed_used(source.g));

        const std::vector<uint8_t> bytes = snapshot(source.g);
        qelrng_generator* opened = nullptr;
        ASSERT_EQ(qelrng_open_snapshot(&opened, bytes.data(), bytes.size()), QELRNG_OK);
        EXPECT_STREQ(qelrng_method(opened), method.c_str());
        EXPECT_EQ(qelrng_equal(opened, source.g), 1);
        const std::vector<uint64_t> next = words(source.g, 50);
        EXPECT_EQ(qelrng_equal(opened, source.g), 0);
        EXPECT_EQ(words(destination.g, 50), next);
        EXPECT_EQ(words(opened, 50), next);
        // The substreams start from the seed the copy carries.
        ASSERT_EQ(qelrng_substream(opened, 0), qelrng_substream(source.g, 0));
        EXPECT_EQ(words(opened, 10), words(source.g, 10));
        qelrng_close(opened);
    }
}

TEST(Copies, EqualityNeedsTheSameMethodSettingsAndPosition) {
    Opened a("PCG64I", 5, 2, 1), same("PCG64I", 5, 2, 1), seed("PCG64I", 6, 2, 1),
        key("PCG64I", 5, 3, 1), stream("PCG64I", 5, 2, 2), other("PCG32I", 5, 2, 1);
    EXPECT_EQ(qelrng_equal(a.g, same.g), 1);
    EXPECT_EQ(qelrng_equal(a.g, a.g), 1);
    for (qelrng_generator* different : {seed.g, key.g, stream.g, other.g}) {
        EXPECT_EQ(qelrng_equal(a.g, different), 0);
    }
    EXPECT_EQ(qelrng_equal(a.g, nullptr), 0);
    EXPECT_EQ(qelrng_equal(nullptr, nullptr), 0);
    Opened hardware_free("MT64"), twin("MT64");
    EXPECT_EQ(qelrng_copy(hardware_free.g, nullptr), QELRNG_ERROR_NO_GENERATOR);
    EXPECT_EQ(qelrng_copy(nullptr, twin.g), QELRNG_ERROR_NO_GENERATOR);
}

TEST(Copies, ASnapshotThatIsNoGeneratorOpensNone) {
    Opened g("RANUNI", 5);
    const std::vector<uint8_t> good = snapshot(g.g);
    qelrng_generator* opened = reinterpret_cast<qelrng_generator*>(&opened);
    EXPECT_EQ(qelrng_open_snapshot(&opened, good.data(), good.size() - 1),
              QELRNG_ERROR_SNAPSHOT_TRUNCATED);
    EXPECT_EQ(opened, nullptr);
    opened = reinterpret_cast<qelrng_generator*>(&opened);
    EXPECT_EQ(qelrng_open_snapshot(&opened, nullptr, 10), QELRNG_ERROR_NULL_ARGUMENT);
    EXPECT_EQ(opened, nullptr);
    EXPECT_EQ(qelrng_open_snapshot(nullptr, good.data(), good.size()), QELRNG_ERROR_NULL_ARGUMENT);
    // RANUNI's zero fixed point, sealed with a checksum that holds.
    std::vector<uint8_t> fixed = good;
    const uint32_t zero = 0;
    std::memcpy(fixed.data() + sizeof(RngSnapshotHeader), &zero, sizeof zero);
    const uint32_t checksum = snapshot_checksum(fixed.data(), fixed.size() - 4);
    std::memcpy(fixed.data() + fixed.size() - 4, &checksum, 4);
    EXPECT_EQ(qelrng_open_snapshot(&opened, fixed.data(), fixed.size()),
              QELRNG_ERROR_CONSTANT_SEQUENCE);
    EXPECT_EQ(opened, nullptr);
    EXPECT_STREQ(qelrng_last_error(nullptr),
                 "qelrng_open_snapshot: from the snapshot the method RANUNI would repeat one word "
                 "for ever");
}

}  // namespace
