/*
 * Runs one blocking GET on a libcurl easy handle and turns what happened into a TransferResult.
 * transfer() runs it and hands the result to `done` before returning. A Context on runTransfer's
 * stack ties the call to its two hooks: onBody feeds the sink and onProgress watches the cancel
 * flag, and both note there why they stopped. Those notes go into the result afterwards, because
 * libcurl's code alone does not tell a body over the cap from a sink that failed.
 */
#include "engine/net/CurlTransfer.h"

#include <curl/curl.h>

#include <mutex>

namespace tw::network::detail {

namespace {

constexpr long kMaxRedirects = 5;
constexpr const char* kAllowedProtocols = "http,https";

struct Context {
    const TransferLimits* limits;
    const std::atomic<bool>* cancel;
    const BodySink* sink;
    uint64_t received = 0;
    bool tooLarge = false;
    bool sinkFailed = false;
    bool cancelled = false;
};

size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* ctx = static_cast<Context*>(user);
    const size_t n = size * count;
    // Checked before the bytes are counted or passed on: with a cap of 100 and 90 received, a
    // block of 10 still fits, while one of 11 is refused whole and the sink sees none of it.
    if (ctx->received + n > ctx->limits->maxBytes) {
        ctx->tooLarge = true;
        return 0;  // anything short of n makes libcurl stop with a write error
    }
    ctx->received += n;
    if (!(*ctx->sink)(data, n)) {
        ctx->sinkFailed = true;
        return 0;
    }
    return n;
}

int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* ctx = static_cast<Context*>(user);
    // Relaxed order is enough, as no other data is read on the strength of this flag. The nonzero
    // return below makes libcurl abort.
    if (ctx->cancel->load(std::memory_order_relaxed)) {
        ctx->cancelled = true;
        return 1;
    }
    return 0;
}

} // namespace

void prepareTransfers() {
    // Global setup must come before the first easy handle; callers that arrive together wait until
    // the one call is finished.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// True means that transfer() returns only after `done` has run, so callers put it on worker
// threads.
bool transfersBlock() { return true; }

void transfer(const std::string& url, const TransferLimits& limits, const std::atomic<bool>& cancel,
              BodySink sink, TransferDone done) {
    done(runTransfer(url, limits, cancel, sink));
}

TransferResult runTransfer(const std::string& url, const TransferLimits& limits,
                           const std::atomic<bool>& cancel, const BodySink& sink) {
    TransferResult result;
    if (!limits.networkAllowed()) {
        result.curlCode = CURLE_COULDNT_CONNECT;
        result.error = "the network is switched off";
        return result;
    }
    CURL* h = curl_easy_init();
    if (!h) {
        result.curlCode = CURLE_FAILED_INIT;
        result.error = "could not start a transfer";
        return result;
    }
    Context ctx{&limits, &cancel, &sink};
    // Starts empty, so a failure for which libcurl writes no text falls back to curl_easy_strerror
    // below.
    char errbuf[CURL_ERROR_SIZE] = {0};

    curl_easy_setopt(h, CURLOPT_URL, url.c_str());
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errbuf);
    // Worker threads must never get SIGALRM from the resolver.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    // Nothing but web addresses, neither asked for nor reached through a redirect
    // (a server must not be able to send us to file:// or anything else).
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, kAllowedProtocols);
    curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, kAllowedProtocols);
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(h, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(h, CURLOPT_USERAGENT, "TailWaggers/1.0");

    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, limits.connectTimeoutSeconds);
    // Together with the next option this is the read timeout: a transfer below 1 byte per second
    // for that many seconds is given up, while a slow but steady one is bounded by the overall
    // timeout.
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, limits.readTimeoutSeconds);
    curl_easy_setopt(h, CURLOPT_TIMEOUT, limits.overallTimeoutSeconds());
    // Refuses early when the size is announced; onBody enforces it when it is not.
    curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBytes));

    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &ctx);
    // Progress calls are off by default; without this onProgress would not run and `cancel` would
    // go unnoticed.
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, &ctx);

    CURLcode code = curl_easy_perform(h);
    // Must be read before the cleanup, which frees the handle. The status is 0 if no response
    // came.
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &result.status);
    curl_easy_cleanup(h);

    result.curlCode = code;
    result.tooLarge = ctx.tooLarge || code == CURLE_FILESIZE_EXCEEDED;
    result.sinkFailed = ctx.sinkFailed;
    result.cancelled = ctx.cancelled;
    describeOutcome(result, limits, errbuf[0] ? errbuf : curl_easy_strerror(code));
    return result;
}

} // namespace tw::network::detail
