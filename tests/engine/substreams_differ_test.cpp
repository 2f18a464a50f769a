// Substreams of one seed are different sequences, for every method that advances: each
// index a method takes starts with words of its own, and an index whose substream the
// method's period cannot hold is refused. SUBKEY packs the stream below its key, so with
// the stream 0 its key word is even and its period far shorter than its stride (2,048
// words for SUBKEY32, 2^21 for SUBKEY64): there only the seeded sequence itself is a
// substream, while an odd stream gives the full period and its substreams.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/rng_advance.h"
#include "settings/message_ids.h"
#include "tests/support/generator_objects.h"
#include "tests/support/host_fixture.h"

namespace {

const std::set<std::string> kCannotAdvance = {"MH3", "XOR128", "RDRAND"};

std::vector<uint64_t> first_words(RngObject& object) {
    std::vector<uint64_t> words;
    for (int i = 0; i < 8; ++i) words.push_back(object.method->next_u64(object.state[0]));
    return words;
}

using SubstreamsTest = EngineHostTest;

TEST_F(SubstreamsTest, EveryMethodsSubstreamsDifferOrAreRefused) {
    const uint64_t kIndexes[] = {0, 1, 2, 254, 255, 256, 65535, 65536, 0xFFFFFFFFFFFFFFFFULL};
    for (const std::string& method : every_method_name()) {
        if (kCannotAdvance.count(method) != 0) continue;
        for (const uint64_t stream : {uint64_t{0}, uint64_t{1}}) {
            SCOPED_TRACE(method + " with the stream " + std::to_string(stream));
            RngObject* object = object_with(method, 20260101, 5);
            object->stream = stream;
            ASSERT_EQ(rng_init(object), 0u);
            std::map<std::vector<uint64_t>, uint64_t> starts;
            for (const uint64_t index : kIndexes) {
                const uint32_t status = rng_substream(object, index);
                if (status == kStatusBeyondPeriod) continue;
                ASSERT_EQ(status, 0u) << index;
                const auto [at, fresh] = starts.emplace(first_words(*object), index);
                EXPECT_TRUE(fresh)
                    << "substream " << index << " starts as substream " << at->second;
            }
            const bool even_key_word = method.starts_with("SUBKEY") && stream == 0;
            if (even_key_word) {
                EXPECT_EQ(starts.size(), 1u);
            } else {
                EXPECT_GE(starts.size(), 4u);  // 0, 1, 2 and 254 fit in every full period
            }
        }
    }
}

}  // namespace
