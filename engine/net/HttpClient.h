#pragma once
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"
#include "engine/net/InFlight.h"

namespace tw {
class Context;
}

namespace tw::network {

// The context's HTTP client. Requests wait in a queue served by one worker thread (started
// with the first request), in the order they were sent; each result is posted to the main
// queue, so callbacks run on the main thread at the start of a frame and never on the
// worker.
//
// send() and the setters are for the main thread. Only http and https are fetched, also
// after redirects, and nothing while the context's network switch is off; bodies over the
// size cap fail.
class HttpClient {
public:
    // Sends through the context's network switch, traces each request, answers through
    // its main queue.
    explicit HttpClient(Context& ctx);
    // Stops the worker (a transfer in progress is aborted) and joins it. Requests still
    // queued, and results not yet delivered, are dropped: their callbacks never run.
    ~HttpClient();

    void send(HttpRequestPtr request);

    // Client-wide; they apply to requests whose transfer starts afterwards.
    void setTimeoutForConnect(int seconds);
    int getTimeoutForConnect() const { return connectTimeout_; }
    // A transfer that receives nothing for this long fails; 30 s unless set.
    void setTimeoutForRead(int seconds);
    int getTimeoutForRead() const { return readTimeout_; }
    void setMaxResponseSize(size_t bytes) { maxResponseSize_ = bytes; }
    size_t getMaxResponseSize() const { return maxResponseSize_; }

    static constexpr int kDefaultConnectTimeout = 10;
    static constexpr int kDefaultReadTimeout = 30;
    static constexpr size_t kDefaultMaxResponseSize = 1024 * 1024;

    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

private:
    // What a posted result needs: it may run after the client is gone.
    struct Shared {
        std::atomic<bool> alive{true};
        HttpClient* client = nullptr;
    };
    struct Job {
        HttpRequestPtr request;
        std::string url;
        std::shared_ptr<detail::InFlightToken> inFlight;
    };

    void run();
    void start(Job job);
    void stop();

    Context& ctx_;
    std::shared_ptr<Shared> shared_;
    std::atomic<int> connectTimeout_{kDefaultConnectTimeout};
    std::atomic<int> readTimeout_{kDefaultReadTimeout};
    std::atomic<size_t> maxResponseSize_{kDefaultMaxResponseSize};
    std::atomic<bool> cancel_{false};

    std::mutex mu_;
    std::condition_variable wake_;
    std::deque<Job> queue_;
    bool stopping_ = false;
    std::thread worker_;
    int exitStopId_ = 0;
};

} // namespace tw::network
