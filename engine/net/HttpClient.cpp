#include "engine/net/HttpClient.h"

#include <algorithm>

#include "engine/base/Context.h"
#include "engine/base/MainQueue.h"
#include "engine/base/Trace.h"
#include "engine/net/Transfer.h"
#include "engine/net/ExitStop.h"

namespace tw::network {

HttpClient::HttpClient(Context& ctx) : ctx_(ctx), shared_(std::make_shared<Shared>()) {
    shared_->client = this;
    detail::prepareTransfers();
    // A game that ends the process without ending its context still gets the worker
    // joined at exit.
    exitStopId_ = detail::registerExitStop([this] { stop(); });
}

HttpClient::~HttpClient() {
    detail::withdrawExitStop(exitStopId_);
    stop();
}

void HttpClient::stop() {
    // Results already posted check this flag before touching the client.
    shared_->alive = false;
    {
        std::lock_guard<std::mutex> lk(mu_);
        stopping_ = true;
    }
    cancel_ = true;
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
    // Requests that never started are released here, on the caller's thread.
    std::deque<Job> dropped;
    {
        std::lock_guard<std::mutex> lk(mu_);
        dropped.swap(queue_);
    }
}

void HttpClient::send(HttpRequestPtr request) {
    if (!request) return;
    ctx_.getTrace().emit("http", {{"url", request->getUrl()}});
    Job job{request, request->getUrl(), std::make_shared<detail::InFlightToken>(ctx_.getMainQueue())};
    {
        std::lock_guard<std::mutex> lk(mu_);
        if (stopping_) return;
        // A transport that does not block needs no worker: each transfer starts here.
        if (detail::transfersBlock()) {
            if (!worker_.joinable()) worker_ = std::thread([this] { run(); });
            queue_.push_back(std::move(job));
            wake_.notify_one();
            return;
        }
    }
    start(std::move(job));
}

void HttpClient::setTimeoutForConnect(int seconds) { connectTimeout_ = std::max(1, seconds); }

void HttpClient::setTimeoutForRead(int seconds) { readTimeout_ = std::max(1, seconds); }

void HttpClient::run() {
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lk(mu_);
            wake_.wait(lk, [this] { return stopping_ || !queue_.empty(); });
            if (stopping_) return;
            job = std::move(queue_.front());
            queue_.pop_front();
        }

        start(std::move(job));
    }
}

// Runs the job's transfer; its answer goes to the main queue when the transfer is done
// (before this returns on a worker, later with a transport that does not block).
void HttpClient::start(Job job) {
    detail::TransferLimits limits;
    limits.connectTimeoutSeconds = connectTimeout_;
    limits.readTimeoutSeconds = readTimeout_;
    limits.maxBytes = maxResponseSize_;
    limits.network = &ctx_.getNetworkSwitch();

    auto response = std::make_shared<HttpResponse>(std::move(job.request));
    std::vector<char>* body = response->getResponseData();
    auto sink = [body](const char* p, size_t n) {
        body->insert(body->end(), p, p + n);
        return true;
    };
    auto done = [shared = shared_, response, inFlight = std::move(job.inFlight)](
                    const detail::TransferResult& result) mutable {
        if (!result.transferOk()) response->getResponseData()->clear();  // a cut-off body is not an answer
        response->setSucceed(result.ok());
        response->setResponseCode(result.status);
        response->setErrorBuffer(result.error);

        // The response owns the request from here on; both die on the main thread.
        detail::InFlightToken& token = *inFlight;
        token.postAnswer([shared = std::move(shared), response = std::move(response), inFlight = std::move(inFlight)] {
            if (!shared->alive) return;
            // A copy: the callback may replace itself or drop the request.
            auto cb = response->getHttpRequest()->getResponseCallback();
            if (cb) cb(shared->client, response.get());
        });
    };
    detail::transfer(job.url, limits, cancel_, sink, std::move(done));
}

} // namespace tw::network
