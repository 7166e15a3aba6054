#pragma once
#include <chrono>
#include <thread>

#include "engine/base/Context.h"
#include "engine/base/MainQueue.h"

namespace twtest {

// Network tests wait for real worker threads; these loops end as soon as the result is
// there, and the deadline only keeps a broken test from hanging, so it is far beyond what
// a loaded machine needs.
constexpr auto kNetDeadline = std::chrono::seconds(60);

// Plays frames (drains the main queue) until done() or the deadline.
template <class Done>
bool drainUntil(Done done, std::chrono::milliseconds deadline = kNetDeadline) {
    const auto end = std::chrono::steady_clock::now() + deadline;
    for (;;) {
        tw::Context::getCurrent().getMainQueue().drain();
        if (done()) return true;
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// Waits, without playing a frame, until something is true (results posted, requests
// received by the server).
template <class Done>
bool waitUntil(Done done, std::chrono::milliseconds deadline = kNetDeadline) {
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

} // namespace twtest
