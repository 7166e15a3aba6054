#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

// The one place where a libcurl transfer is configured. The HTTP client and the file
// downloader both go through runTransfer(), so the safety options cannot drift apart.
namespace tw::network::detail {

struct TransferLimits {
    long connectTimeoutSeconds = 10;
    // No data for this long ends the transfer (libcurl has no read time-out of its own).
    long readTimeoutSeconds = 30;
    // Bodies larger than this are cut off; checked for every chunk, since libcurl only
    // honours its own file-size limit when the server announces the size.
    uint64_t maxBytes = 1024 * 1024;

    // A hard ceiling for the whole transfer, so a server dribbling bytes just fast enough
    // to dodge the read time-out still cannot hold a worker for ever.
    long overallTimeoutSeconds() const { return connectTimeoutSeconds + 4 * readTimeoutSeconds; }
};

struct TransferResult {
    int curlCode = 0;     // CURLcode of the transfer
    long status = 0;      // HTTP status of the last response, 0 when none arrived
    bool tooLarge = false;
    bool sinkFailed = false;
    bool cancelled = false;
    std::string error;    // readable reason when !ok()

    bool transferOk() const { return curlCode == 0; }
    bool ok() const { return transferOk() && status >= 200 && status < 300; }
};

// Receives the body in chunks; returning false stops the transfer (a write failure).
using BodySink = std::function<bool(const char* data, size_t size)>;

// Runs one GET on the calling thread: http and https only, also after redirects, at most
// a few redirects, no signals, the limits above. `cancel` becoming true aborts it within
// about a second (libcurl calls the progress hook at least that often, even when idle).
TransferResult runTransfer(const std::string& url, const TransferLimits& limits,
                           const std::atomic<bool>& cancel, const BodySink& sink);

// libcurl's global set-up; runs once, call from the main thread before starting workers.
void ensureCurlInitialised();

} // namespace tw::network::detail
