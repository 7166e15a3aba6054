#include "engine/net/ExitStop.h"

#include <cstdlib>
#include <map>
#include <mutex>


namespace tw::network::detail {

namespace {

struct Registry {
    std::mutex mu;
    std::map<int, std::function<void()>> stops;
    int nextId = 1;
};

Registry& registry() {
    static Registry r;
    return r;
}

void stopAll() {
    std::map<int, std::function<void()>> stops;
    {
        std::lock_guard<std::mutex> lk(registry().mu);
        stops.swap(registry().stops);
    }
    for (auto& [id, stop] : stops) stop();
}

void installHook() {
    // Handlers registered with atexit after a static object is complete run before its
    // destructor: build the registry first, then register.
    static const bool installed = [] {
        registry();
        std::atexit(stopAll);
        return true;
    }();
    (void)installed;
}

} // namespace

int registerExitStop(std::function<void()> stop) {
    installHook();
    std::lock_guard<std::mutex> lk(registry().mu);
    int id = registry().nextId++;
    registry().stops.emplace(id, std::move(stop));
    return id;
}

void withdrawExitStop(int id) {
    std::lock_guard<std::mutex> lk(registry().mu);
    registry().stops.erase(id);
}

} // namespace tw::network::detail
