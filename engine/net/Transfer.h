#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/net/NetworkSwitch.h"

// One GET, the same rules wherever it runs: the HTTP client and the file downloader go
// through transfer(), which the desktop runs on libcurl (CurlTransfer.cpp) and a browser
// page on its fetch API (web/FetchTransfer.cpp), so the limits cannot drift apart.
namespace tw::network::detail {

struct TransferLimits {
    long connectTimeoutSeconds = 10;
    // No data for this long ends the transfer.
    long readTimeoutSeconds = 30;
    // Bodies larger than this are cut off, announced or not.
    uint64_t maxBytes = 1024 * 1024;
    // Off (or none): the transfer fails at once, before any connection is made.
    const NetworkSwitch* network = nullptr;
    bool networkAllowed() const { return network && network->isAllowed(); }

    // A hard ceiling for the whole transfer, so a server dribbling bytes just fast enough
    // to dodge the read time-out still cannot hold a transfer for ever.
    long overallTimeoutSeconds() const { return connectTimeoutSeconds + 4 * readTimeoutSeconds; }
};

// Why a transfer failed, as libcurl numbers it (CURLcode); the browser's fetch reports
// the same numbers for the same failures.
enum TransferCode : int {
    kTransferOk = 0,
    kUnsupportedScheme = 1,  // CURLE_UNSUPPORTED_PROTOCOL
    kCouldNotConnect = 7,    // CURLE_COULDNT_CONNECT
    kWriteFailed = 23,       // CURLE_WRITE_ERROR
    kTimedOut = 28,          // CURLE_OPERATION_TIMEDOUT
    kAborted = 42,           // CURLE_ABORTED_BY_CALLBACK
    kTooLarge = 63,          // CURLE_FILESIZE_EXCEEDED
};

struct TransferResult {
    int curlCode = 0;     // a TransferCode (libcurl's CURLcode on the desktop)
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
using TransferDone = std::function<void(const TransferResult& result)>;

// Only web addresses are fetched, asked for or reached through a redirect.
bool isWebAddress(const std::string& url);

// Fills in the readable reason of a finished transfer; `transportError` is what the
// transport said about a failure of its own (may be empty).
void describeOutcome(TransferResult& result, const TransferLimits& limits, const std::string& transportError);

// One GET: http and https only, also after redirects, at most a few redirects, the limits
// above. `done` runs exactly once with the result. Where transfersBlock() is true it runs
// before transfer() returns, on the calling thread (libcurl, called from the clients'
// workers); otherwise later, on the main thread between frames (a page's fetch).
// `cancel` becoming true aborts a blocking transfer within about a second.
void transfer(const std::string& url, const TransferLimits& limits, const std::atomic<bool>& cancel,
              BodySink sink, TransferDone done);
bool transfersBlock();

// The transport's global set-up; runs once, call from the main thread before starting workers.
void prepareTransfers();

} // namespace tw::network::detail
