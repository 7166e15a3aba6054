#pragma once
#include <functional>
#include <mutex>
#include <vector>

namespace tw {

// Work posted from any thread, run on the main thread when the Director drains the
// queue at the start of a frame. Worker threads (HTTP, downloads) deliver results here,
// so game code never needs a lock.
class MainQueue {
public:
    static MainQueue& instance();
    void post(std::function<void()> fn);
    // Runs everything posted before the call; work posted meanwhile waits for the next drain.
    void drain();
    size_t pending() const;
    void clear();
    // Work run on the main thread since the process started (main thread only).
    size_t delivered() const { return delivered_; }

private:
    mutable std::mutex mu_;
    std::vector<std::function<void()>> items_;
    size_t delivered_ = 0;
};

} // namespace tw
