#include "api/last_error.h"

#include <mutex>
#include <unordered_map>

namespace {

// Nodes of an unordered_map stay where they are when others are added or removed, so a
// text handed out stays valid while other generators come and go.
struct RefusalTable {
    std::mutex lock;
    std::unordered_map<const qelrng_generator*, std::string> details;
};

RefusalTable& table() {
    static RefusalTable instance;
    return instance;
}

std::string& thread_detail() {
    thread_local std::string detail;
    return detail;
}

}  // namespace

uint32_t refused(const qelrng_generator* generator, uint32_t status, std::string detail) {
    if (generator == nullptr) {
        thread_detail() = std::move(detail);
        return status;
    }
    RefusalTable& t = table();
    const std::lock_guard<std::mutex> held(t.lock);
    t.details[generator] = std::move(detail);
    return status;
}

const char* last_refusal(const qelrng_generator* generator) {
    if (generator == nullptr) return thread_detail().c_str();
    RefusalTable& t = table();
    const std::lock_guard<std::mutex> held(t.lock);
    const auto found = t.details.find(generator);
    return found != t.details.end() ? found->second.c_str() : "";
}

void forget_refusals(const qelrng_generator* generator) {
    RefusalTable& t = table();
    const std::lock_guard<std::mutex> held(t.lock);
    t.details.erase(generator);
}
