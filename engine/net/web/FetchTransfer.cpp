// transfer() of Transfer.h in a browser page: the page's own fetch (XMLHttpRequest through
// emscripten_fetch), asynchronous, answered from the browser's event loop on the main
// thread. The page needs no worker threads, so it needs no cross-origin isolation either.
//
// The browser follows redirects itself and never to anything but a web address; the
// limits of Transfer.h are kept here: the size cap on the announced size and on what has
// arrived, the connect, read and overall time-outs by a timer of our own.
#include <emscripten/emscripten.h>
#include <emscripten/eventloop.h>
#include <emscripten/fetch.h>

#include <cstring>
#include <memory>

#include "engine/net/Transfer.h"

namespace tw::network::detail {

namespace {

constexpr double kCheckEveryMs = 250;

struct FetchJob {
    TransferLimits limits;
    BodySink sink;
    TransferDone done;
    emscripten_fetch_t* fetch = nullptr;
    long timer = 0;
    double startedMs = 0, lastDataMs = 0;
    uint64_t loaded = 0;
    bool headers = false;
    bool finished = false;
    int abortCode = 0;  // set when we end the transfer ourselves
};

void finish(FetchJob* job, TransferResult result, const std::string& why) {
    if (job->finished) return;
    job->finished = true;
    if (job->timer) emscripten_clear_interval(job->timer);
    job->timer = 0;
    describeOutcome(result, job->limits, why);
    TransferDone done = std::move(job->done);
    done(result);
}

// Ends a transfer that broke a limit. The request itself is aborted first: closing a
// fetch alone leaves its request running, writing into the freed fetch as it goes on.
void abortWith(FetchJob* job, int code, const std::string& why) {
    if (job->finished || job->abortCode) return;
    job->abortCode = code;
    emscripten_fetch_t* f = job->fetch;
    // EM_ASM names its arguments $0, $1...: JavaScript's, not an identifier of ours.
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wdollar-in-identifier-extension"
    EM_ASM({ var xhr = Fetch.xhrs[$0 - 1]; if (xhr) xhr.abort(); }, f->id);
#pragma clang diagnostic pop
    TransferResult r;
    r.curlCode = code;
    finish(job, r, why);
    emscripten_fetch_close(f);
    delete job;
}

void onSuccess(emscripten_fetch_t* f) {
    auto* job = static_cast<FetchJob*>(f->userData);
    TransferResult r;
    r.status = f->status;
    if (f->numBytes > job->limits.maxBytes) {
        r.curlCode = kTooLarge;
    } else if (f->numBytes > 0 && !job->sink(f->data, static_cast<size_t>(f->numBytes))) {
        r.curlCode = kWriteFailed;
        r.sinkFailed = true;
    }
    finish(job, r, "");
    job->fetch = nullptr;
    emscripten_fetch_close(f);
    delete job;
}

void onError(emscripten_fetch_t* f) {
    auto* job = static_cast<FetchJob*>(f->userData);
    if (job->abortCode) return;  // we ended it: abortWith finishes, closes and frees
    TransferResult r;
    std::string why;
    if (f->status > 0 && f->status < 600) {
        r.status = f->status;  // the server answered, with a status that is not a success
    } else {
        // Refused, unreachable, a redirect to something that is no web address, or a
        // server not allowing this page to read it (no Access-Control-Allow-Origin).
        r.curlCode = kCouldNotConnect;
        why = "network error (unreachable, refused, or not allowed by the server)";
    }
    finish(job, r, why);
    job->fetch = nullptr;
    emscripten_fetch_close(f);
    delete job;
}

void onProgress(emscripten_fetch_t* f) {
    auto* job = static_cast<FetchJob*>(f->userData);
    job->headers = job->headers || f->readyState >= 2;
    const uint64_t loaded = f->dataOffset + f->numBytes;
    if (loaded > job->loaded) job->lastDataMs = emscripten_get_now();
    job->loaded = loaded;
    if (loaded > job->limits.maxBytes || f->totalBytes > job->limits.maxBytes) abortWith(job, kTooLarge, "");
}

void onReadyState(emscripten_fetch_t* f) {
    auto* job = static_cast<FetchJob*>(f->userData);
    if (f->readyState >= 2 && !job->headers) {
        job->headers = true;
        job->lastDataMs = emscripten_get_now();
    }
}

void check(void* user) {
    auto* job = static_cast<FetchJob*>(user);
    const double now = emscripten_get_now();
    const TransferLimits& l = job->limits;
    if (!job->headers && now - job->startedMs > l.connectTimeoutSeconds * 1000.0)
        abortWith(job, kTimedOut, "no answer within " + std::to_string(l.connectTimeoutSeconds) + " s");
    else if (job->headers && now - job->lastDataMs > l.readTimeoutSeconds * 1000.0)
        abortWith(job, kTimedOut, "nothing received for " + std::to_string(l.readTimeoutSeconds) + " s");
    else if (now - job->startedMs > l.overallTimeoutSeconds() * 1000.0)
        abortWith(job, kTimedOut, "took longer than " + std::to_string(l.overallTimeoutSeconds()) + " s");
}

} // namespace

bool transfersBlock() { return false; }

void prepareTransfers() {}

void transfer(const std::string& url, const TransferLimits& limits, const std::atomic<bool>&, BodySink sink,
              TransferDone done) {
    auto* job = new FetchJob{limits, std::move(sink), std::move(done)};
    if (!limits.networkAllowed()) {
        TransferResult r;
        r.curlCode = kCouldNotConnect;
        finish(job, r, "the network is switched off");
        delete job;
        return;
    }
    if (!isWebAddress(url)) {
        TransferResult r;
        r.curlCode = kUnsupportedScheme;
        finish(job, r, "not a web address");
        delete job;
        return;
    }
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY | EMSCRIPTEN_FETCH_REPLACE;
    attr.onsuccess = onSuccess;
    attr.onerror = onError;
    attr.onprogress = onProgress;
    attr.onreadystatechange = onReadyState;
    attr.userData = job;
    // The browser's own ceiling, behind ours.
    attr.timeoutMSecs = static_cast<unsigned long>((limits.overallTimeoutSeconds() + 1) * 1000);
    job->startedMs = job->lastDataMs = emscripten_get_now();
    job->timer = emscripten_set_interval(check, kCheckEveryMs, job);
    job->fetch = emscripten_fetch(&attr, url.c_str());
}

} // namespace tw::network::detail
