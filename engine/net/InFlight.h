#pragma once
#include <cstdint>
#include <functional>

namespace tw {
class MainQueue;
}

namespace tw::network {

// Transfers asked for and not yet answered on the main thread: HTTP requests and file
// downloads, from the moment they are sent until their callback has run (or they were
// dropped). Script sessions wait on it to let the network catch up with a fixed clock.
int transfersInFlight();

// The transfers in flight, and how many of them already have their answer waiting in the
// main queue, read together: when the two are equal every open transfer has answered,
// and the next frame takes all of the answers.
struct InFlightCounts {
    int inFlight = 0;
    int answered = 0;
};
InFlightCounts inFlightCounts();

namespace detail {
// Counts one transfer for as long as it lives; the client and the downloader keep it
// with the request and then with its posted result.
class InFlightToken {
public:
    // The answer goes to `answers`, which outlives the token.
    explicit InFlightToken(MainQueue& answers);
    ~InFlightToken();
    InFlightToken(const InFlightToken&) = delete;
    InFlightToken& operator=(const InFlightToken&) = delete;

    // Posts the transfer's result (which holds this token) to the main queue and counts
    // it as answered in one step, so no reader sees it answered before it is queued.
    // Answers taken in one frame run in the order their transfers were asked for.
    void postAnswer(std::function<void()> deliver);

private:
    MainQueue& answers_;
    bool answered_ = false;
    uint64_t asked_ = 0;  // its place in the order of asking (MainQueue::takeNumber)
};
} // namespace detail

} // namespace tw::network
