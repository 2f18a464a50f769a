// Every allocation the module makes, failed in turn: the n-th allocation of one host
// allocator fails, for n = 1, 2, ... until a run asks that allocator for fewer than n
// blocks. Whatever failed, the module reports it, gives the status it should, leaves in
// slot 37 the environment whenever its own block was allocated, and leaves live only what
// it handed over: the blocks the session reaches from slot 37 and the registration records.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>

#include "host/loaded_module.h"
#include "host/stand_in_host.h"
#include "module/func_env.h"
#include "module/module_entry.h"
#include "module/pattern_table.h"

namespace {

enum class Pool { session, object, registration };

stand_in::Allocator& allocator_of(stand_in::Host& host, Pool pool) {
    switch (pool) {
        case Pool::session:
            return host.session_allocator();
        case Pool::object:
            return host.object_allocator();
        case Pool::registration:
            return host.registration_allocator();
    }
    throw std::logic_error("no such pool");
}

std::string pool_name(Pool pool) {
    switch (pool) {
        case Pool::session:
            return "Session";
        case Pool::object:
            return "Object";
        case Pool::registration:
            return "Registration";
    }
    return "";
}

std::ostream& operator<<(std::ostream& os, Pool pool) {
    return os << pool_name(pool);
}

bool any_failed(const stand_in::Allocator& allocator) {
    const auto& asked = allocator.allocations();
    return std::any_of(asked.begin(), asked.end(),
                       [](const auto& a) { return a.block == nullptr; });
}

// The block of the allocator's first allocation: null when there was none or it failed.
const void* first_block(const stand_in::Allocator& allocator) {
    return allocator.allocations().empty() ? nullptr : allocator.allocations().front().block;
}

FuncEnv* slot_37(stand_in::Host& host) {
    return static_cast<FuncEnv*>(host.session()->slots[kSessionSlotFuncEnv]);
}

// The allocator holds exactly these blocks and was never asked to release one.
void expect_live_exactly(const stand_in::Allocator& allocator, std::set<const void*> blocks) {
    blocks.erase(nullptr);
    EXPECT_EQ(allocator.live_blocks(), blocks.size());
    for (const void* block : blocks) EXPECT_TRUE(allocator.is_live(block));
    EXPECT_EQ(allocator.release_count(), 0u);
}

// Everything the session allocators hold is reachable from slot 37.
void expect_only_the_session_environment_live(stand_in::Host& host) {
    const FuncEnv* env = slot_37(host);
    if (env == nullptr) {
        expect_live_exactly(host.session_allocator(), {});
        expect_live_exactly(host.object_allocator(), {});
        return;
    }
    expect_live_exactly(host.session_allocator(),
                        {env, env->special_chars, env->second_table, env->patterns});
    expect_live_exactly(host.object_allocator(), {env->generator});
}

// Runs `road` on a fresh host for every failure point of the pool, then once with none
// failing; `check` sees each host and whether an allocation failed. Returns the points.
int for_each_failure_point(Pool pool, const std::function<void(stand_in::Host&)>& road,
                           const std::function<void(stand_in::Host&, bool)>& check) {
    constexpr uint64_t kMostPoints = 64;  // far more than the module allocates
    for (uint64_t n = 1; n <= kMostPoints; ++n) {
        SCOPED_TRACE("allocation " + std::to_string(n) + " fails");
        stand_in::Host host;
        allocator_of(host, pool).fail_allocation(n);
        road(host);
        const bool failed = any_failed(allocator_of(host, pool));
        check(host, failed);
        if (!failed) return static_cast<int>(n - 1);
    }
    ADD_FAILURE() << "the road kept allocating";
    return 0;
}

class SessionEnvironmentFailure : public ::testing::TestWithParam<Pool> {};

TEST_P(SessionEnvironmentFailure, ReportsShortageAndKeepsWhatWasBuilt) {
    const int points = for_each_failure_point(
        GetParam(),
        [](stand_in::Host& host) {
            host.attach_in_process();
            const uint32_t status = create_session_env(host.session());
            EXPECT_EQ(status,
                      any_failed(host.session_allocator()) || any_failed(host.object_allocator())
                          ? kStatusOutOfMemory
                          : 0u);
        },
        [](stand_in::Host& host, bool) {
            EXPECT_EQ(slot_37(host), first_block(host.session_allocator()));
            if (slot_37(host) != nullptr) {
                EXPECT_EQ(slot_37(host)->generator, first_block(host.object_allocator()));
            }
            expect_only_the_session_environment_live(host);
        });
    EXPECT_GT(points, 0);
}

INSTANTIATE_TEST_SUITE_P(EachPool, SessionEnvironmentFailure,
                         ::testing::Values(Pool::session, Pool::object),
                         [](const auto& info) { return pool_name(info.param); });

// The host's road through the loaded library: mcn_main, both registration records, then
// RXFREE of pattern 1 on a session without an environment, and once more with memory to
// spare. Every failed allocation is reported once; no pattern is ever found.
class HostRoadFailure : public ::testing::TestWithParam<Pool> {};

TEST_P(HostRoadFailure, EveryShortageIsReportedOnceAndNothingStrays) {
    const auto rxfree_pattern_1 = [](stand_in::Host& host, RoutineEntry rxfree) {
        double argument = 1.0;
        RoutineCall call{host.session(), {}, &argument};
        EXPECT_EQ(rxfree(&call), kStatusNoPattern);
        EXPECT_EQ(argument, 1.0);
    };
    const int points = for_each_failure_point(
        GetParam(),
        [&](stand_in::Host& host) {
            stand_in::LoadedModule module(QELRNG_MODULE_PATH);
            const RegistrationHandlerFn handler =
                module.main(host)->descriptors[0]->registration_handler;
            const void* names = handler(kRegisterNames);
            const auto* entries = static_cast<const RoutineEntry*>(handler(kRegisterEntryPoints));
            expect_live_exactly(host.registration_allocator(), {names, entries});
            if (names == nullptr || entries == nullptr) return;  // the host stops here

            rxfree_pattern_1(host, entries[1]);
            const size_t shortages = host.calls_named("host_out_of_memory").size();
            host.session_allocator().fail_allocation(0);
            host.object_allocator().fail_allocation(0);
            rxfree_pattern_1(host, entries[1]);
            EXPECT_EQ(host.calls_named("host_out_of_memory").size(), shortages);
            ASSERT_NE(slot_37(host), nullptr);
            EXPECT_NE(slot_37(host)->patterns, nullptr);
        },
        [](stand_in::Host& host, bool failed) {
            EXPECT_EQ(host.calls_named("host_out_of_memory").size(), failed ? 1u : 0u);
            expect_only_the_session_environment_live(host);
        });
    EXPECT_GT(points, 0);
}

INSTANTIATE_TEST_SUITE_P(EachPool, HostRoadFailure,
                         ::testing::Values(Pool::registration, Pool::session, Pool::object),
                         [](const auto& info) { return pool_name(info.param); });

}  // namespace
