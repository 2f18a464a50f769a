// The peers, each measured twice in the same run: inline, as a C++ caller of the library
// draws from it, and through a function pointer into another translation unit.
//   peer/<name>/inline, peer/<name>/pointer
#include <benchmark/benchmark.h>

#include <string>

#include "bench/bench_support.h"
#include "bench/peer_engines.h"
#include "bench/peer_pointer.h"

namespace {

void register_inline(const char* name, auto engine) {
    benchmark::RegisterBenchmark(
        ("peer/" + std::string(name) + "/inline").c_str(), [engine](benchmark::State& run) mutable {
            draw_words(run, [&engine] { return peers::PeerValue<decltype(engine)>(engine()); });
        });
}

// The pointer is read from the peer's entry at every call, as a caller holding a
// bit-generator interface does.
void register_pointer(const PointerPeer& peer) {
    benchmark::RegisterBenchmark(
        ("peer/" + std::string(peer.name) + "/pointer").c_str(), [&peer](benchmark::State& run) {
            if (peer.next_double != nullptr) {
                draw_words(run, [&] { return peer.next_double(peer.engine); });
            } else if (peer.next_u32 != nullptr) {
                draw_words(run, [&] { return peer.next_u32(peer.engine); });
            } else {
                draw_words(run, [&] { return peer.next_u64(peer.engine); });
            }
        });
}

const bool kRegistered = [] {
    peers::for_each_peer([](const char* name, auto engine) { register_inline(name, engine); });
    for (const PointerPeer& peer : pointer_peers()) register_pointer(peer);
    return true;
}();

}  // namespace
