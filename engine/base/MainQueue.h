#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace tw {

// Work posted from any thread, run on the main thread when the Director drains the
// queue at the start of a frame. Worker threads (HTTP, downloads) deliver results here,
// so game code never needs a lock.
class MainQueue {
public:
    MainQueue() = default;
    MainQueue(const MainQueue&) = delete;
    MainQueue& operator=(const MainQueue&) = delete;
    // `order` 0 runs in the order posted. Work whose place must not depend on which
    // thread finished first (a transfer's answer) gives the number of what it answers:
    // within one drain such items run by that number, in the places they took, so
    // answers that arrive together are taken in the order they were asked for.
    void post(std::function<void()> fn, uint64_t order = 0);
    // The number for what is asked now: one sequence for everything that answers here
    // (transfers, workers), so answers taken together run in the order they were asked
    // for, whatever their kind.
    uint64_t takeNumber() { return ++asked_; }
    // Runs everything posted before the call; work posted meanwhile waits for the next drain.
    void drain();
    size_t pending() const;
    void clear();
    // Work run on the main thread since the queue was made (main thread only).
    size_t delivered() const { return delivered_; }

private:
    struct Item {
        std::function<void()> fn;
        uint64_t order = 0;
    };
    mutable std::mutex mu_;
    std::vector<Item> items_;
    size_t delivered_ = 0;
    std::atomic<uint64_t> asked_{0};
};

} // namespace tw
