// The pointer peers' draw functions, kept out of line in this translation unit so that no
// caller can inline them.
#include "bench/peer_pointer.h"

#include <concepts>
#include <vector>

#include "bench/peer_engines.h"

namespace {

template <class Engine>
[[gnu::noinline]] peers::PeerValue<Engine> draw(void* engine) {
    return static_cast<peers::PeerValue<Engine>>((*static_cast<Engine*>(engine))());
}

}  // namespace

std::span<const PointerPeer> pointer_peers() {
    static const std::vector<PointerPeer> kPeers = [] {
        std::vector<PointerPeer> list;
        peers::for_each_peer([&list](const char* name, auto engine) {
            using Engine = decltype(engine);
            using Value = peers::PeerValue<Engine>;
            PointerPeer peer{.name = name, .engine = new Engine(engine)};
            if constexpr (std::same_as<Value, double>) {
                peer.next_double = &draw<Engine>;
            } else if constexpr (std::same_as<Value, uint32_t>) {
                peer.next_u32 = &draw<Engine>;
            } else {
                peer.next_u64 = &draw<Engine>;
            }
            list.push_back(peer);
        });
        return list;
    }();
    return kPeers;
}
