/*
 * Sends requests through HttpClient to a loopback server and checks what their callbacks receive,
 * and when. A worker performs the transfer and posts its result to the context's main queue; the
 * callback runs when that queue is drained, either by the test or by the frames of a
 * ScriptSession. Most tests share the context's own client, while the shutdown tests build a
 * separate one that they can destroy. The in-flight count ties the two halves together: a request
 * is counted from send() until its callback has run or been dropped, and scripted frames wait on
 * the network accordingly.
 */
#include "engine/net/HttpClient.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "engine/base/Context.h"
#include "engine/base/Log.h"
#include "engine/base/MainQueue.h"
#include "engine/base/Trace.h"
#include "engine/net/InFlight.h"
#include "engine/scene/Director.h"
#include "engine/session/Script.h"
#include "engine/session/ScriptSession.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/NetWait.h"

using namespace tw::network;
using namespace std::chrono_literals;
using twtest::Reply;

namespace {

Reply route(const std::string& path) {
    Reply r;
    if (path == "/hello") {
        r.body = "<feed>hello</feed>";
    } else if (path == "/moved") {
        r.status = 301;
        // A relative target resolves against the same server, so this redirect stays within http
        // and ends in the body of /hello.
        r.headers = {{"Location", "/hello"}};
    } else if (path == "/to-file") {
        r.status = 302;
        r.headers = {{"Location", "file:///etc/passwd"}};
    } else if (path == "/slow") {
        // Far beyond the 1 s read time-out: a client that waited would get this body.
        r.body = "late";
        r.delay = 30s;
    } else if (path == "/late") {
        r.body = "late but there";
        // Long enough to arrive clearly after /hello, yet well below the 2 s after which a
        // scripted frame stops waiting.
        r.delay = 300ms;
    } else if (path == "/big") {
        r.body.assign(4096, 'x');
    } else if (path == "/big-unannounced") {
        r.body.assign(64 * 1024, 'x');
        // The excess over the cap shows only while the body is arriving, unlike /big, whose
        // announced 4096 bytes already exceed the 1024 allowed.
        r.announceLength = false;
    } else if (path == "/held") {
        r.body = "eventually";
        r.held = true;
    } else {
        r.status = 404;
        r.body = "no such page";
    }
    return r;
}

// Holds copies of what the response said, so the checks after a drain do not depend on the
// response outliving its callback.
struct Outcome {
    bool called = false;
    std::thread::id thread;
    bool succeed = false;
    // Starts at -1 because 0 is a real result: it is what a request reports when no HTTP answer
    // came.
    long code = -1;
    std::string body;
    std::string error;
    std::string tag;
    // Kept only to compare identity with the request that was sent; it owns nothing.
    HttpRequest* request = nullptr;
};

class HttpClientTest : public ::testing::Test {
protected:
    // Queues a GET whose result lands in `out`, on the context's client unless given another.
    HttpRequestPtr get(const std::string& url, Outcome& out, HttpClient* client = nullptr) {
        auto req = HttpRequest::create();
        req->setUrl(url);
        req->setRequestType(HttpRequest::Type::GET);
        req->setTag("Get Response");
        // The callback writes through a reference, so the Outcome must stay alive until the
        // callback has run or the client has dropped it.
        req->setResponseCallback([&out](HttpClient*, HttpResponse* r) {
            out.called = true;
            out.thread = std::this_thread::get_id();
            out.succeed = r->isSucceed();
            out.code = r->getResponseCode();
            out.body.assign(r->getResponseData()->begin(), r->getResponseData()->end());
            out.error = r->getErrorBuffer();
            out.tag = r->getHttpRequest()->getTag();
            out.request = r->getHttpRequest();
        });
        (client ? *client : tw::Context::getCurrent().getHttpClient()).send(req);
        // The caller may ignore this, compare it, or watch it through a weak_ptr; the request goes
        // on without the caller holding it.
        return req;
    }

    twtest::LoopbackServer server{route};
};

TEST_F(HttpClientTest, ResponseArrivesOnlyOnTheMainThreadDuringADrain) {
    Outcome out;
    auto req = get(server.url("/hello"), out);

    // send() records the trace event before it returns, so no wait is needed here.
    ASSERT_EQ(tw::Context::getCurrent().getTrace().events().size(), 1u);
    EXPECT_EQ(tw::Context::getCurrent().getTrace().events()[0]["ev"], "http");
    EXPECT_EQ(tw::Context::getCurrent().getTrace().events()[0]["url"], server.url("/hello"));

    // The worker has finished and posted, but nothing runs until a frame drains the queue.
    ASSERT_TRUE(twtest::waitUntil([] { return tw::Context::getCurrent().getMainQueue().pending() > 0; }));
    EXPECT_FALSE(out.called);

    tw::Context::getCurrent().getMainQueue().drain();
    ASSERT_TRUE(out.called);
    EXPECT_EQ(out.thread, std::this_thread::get_id());
    EXPECT_TRUE(out.succeed);
    EXPECT_EQ(out.code, 200);
    EXPECT_EQ(out.body, "<feed>hello</feed>");
    EXPECT_EQ(out.error, "");
    EXPECT_EQ(out.tag, "Get Response");
    // The response leads back to the very object that was sent, not to a copy.
    EXPECT_EQ(out.request, req.get());
}

TEST_F(HttpClientTest, EachKindOfFailureIsReportedAsAFailure) {
    twtest::RefusingPort refusing;
    struct Case {
        const char* name;
        std::string url;
        int readTimeout;
        size_t maxSize;
        bool succeed;
        long code;
        std::string body;
    };
    // The code is that of the last answer received, even when the request fails: 0 if there was
    // none, 200 when the body broke the cap after the status had arrived, 302 when the redirect
    // was refused. A body over the cap is dropped whole rather than handed over cut short.
    const Case cases[] = {
        {"not found keeps the server's answer", server.url("/missing"), 30, 1 << 20, false, 404, "no such page"},
        {"connection refused", refusing.url("/x"), 30, 1 << 20, false, 0, ""},
        {"stalled server hits the read time-out", server.url("/slow"), 1, 1 << 20, false, 0, ""},
        {"announced body over the cap", server.url("/big"), 30, 1024, false, 200, ""},
        {"unannounced body over the cap", server.url("/big-unannounced"), 30, 1024, false, 200, ""},
        {"redirect to file:// is not followed", server.url("/to-file"), 30, 1 << 20, false, 302, ""},
        {"file:// asked for directly", "file:///etc/passwd", 30, 1 << 20, false, 0, ""},
        {"redirect within http is followed", server.url("/moved"), 30, 1 << 20, true, 200, "<feed>hello</feed>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // These settings stay on the shared client after the case, so each case sets both; the
        // last one leaves 30 and 1 << 20 behind.
        tw::Context::getCurrent().getHttpClient().setTimeoutForRead(c.readTimeout);
        tw::Context::getCurrent().getHttpClient().setMaxResponseSize(c.maxSize);
        Outcome out;
        get(c.url, out);
        // The callback refers to this iteration's Outcome, so it has to run before the loop goes
        // on.
        ASSERT_TRUE(twtest::drainUntil([&] { return out.called; }));
        EXPECT_EQ(out.succeed, c.succeed);
        EXPECT_EQ(out.code, c.code);
        // Comparing the sizes first gives a readable number on failure, as the next check prints
        // no contents.
        EXPECT_EQ(out.body.size(), c.body.size());
        EXPECT_TRUE(out.body == c.body);
        if (!c.succeed) {
            EXPECT_NE(out.error, "");
        }
    }
}

TEST_F(HttpClientTest, ShutdownAbortsTheTransferAndDropsEveryPendingCallback) {
    auto client = std::make_unique<HttpClient>(tw::Context::getCurrent());
    Outcome inFlight, queued;
    get(server.url("/held"), inFlight, client.get());
    get(server.url("/hello"), queued, client.get());
    // The count stays at 1 because the client works on one request at a time: the held one blocks
    // the worker and /hello waits behind it.
    ASSERT_TRUE(twtest::waitUntil([&] { return server.requestCount() == 1; }));

    // A request still waiting for the worker counts as in flight too.
    EXPECT_EQ(transfersInFlight(), 2);

    // The held request is answered only after release() below (or when the server gives up): a
    // shutdown that waited for it would take that long.
    const auto start = std::chrono::steady_clock::now();
    client.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 30s);

    server.release();
    // Anything the client had posted before it went would run here.
    tw::Context::getCurrent().getMainQueue().drain();
    EXPECT_FALSE(inFlight.called);
    EXPECT_FALSE(queued.called);
    EXPECT_EQ(server.requestCount(), 1);  // the queued request never went out
    EXPECT_EQ(transfersInFlight(), 0);     // dropped requests are no longer waited for
}

TEST_F(HttpClientTest, ARequestIsInFlightUntilItsCallbackHasRun) {
    Outcome out;
    ASSERT_EQ(transfersInFlight(), 0);
    get(server.url("/held"), out);
    EXPECT_EQ(transfersInFlight(), 1);
    // The answered count is the part of the requests in flight whose result is posted but not yet
    // heard, so it moves from 0 to 1 while the total stays at 1.
    EXPECT_EQ(inFlightCounts().answered, 0);
    server.release();
    ASSERT_TRUE(twtest::waitUntil([] { return tw::Context::getCurrent().getMainQueue().pending() > 0; }));
    EXPECT_EQ(transfersInFlight(), 1);  // answered, but the game has not heard it yet
    EXPECT_EQ(inFlightCounts().answered, 1);
    tw::Context::getCurrent().getMainQueue().drain();
    EXPECT_TRUE(out.called);
    EXPECT_EQ(transfersInFlight(), 0);
    EXPECT_EQ(inFlightCounts().answered, 0);
}

TEST_F(HttpClientTest, ResultPostedBeforeShutdownNeverReachesItsCallback) {
    auto client = std::make_unique<HttpClient>(tw::Context::getCurrent());
    Outcome out;
    // The returned pointer is a temporary that dies with this statement, so from here on only the
    // client and its posted result can keep the request alive.
    std::weak_ptr<HttpRequest> watch = get(server.url("/hello"), out, client.get());
    ASSERT_TRUE(twtest::waitUntil([] { return tw::Context::getCurrent().getMainQueue().pending() > 0; }));

    // The result is already in the main queue, which outlives the client, so its delivery has to
    // notice that the client is gone.
    client.reset();
    tw::Context::getCurrent().getMainQueue().drain();
    EXPECT_FALSE(out.called);
    EXPECT_TRUE(watch.expired());  // the posted result let go of the request
}

TEST_F(HttpClientTest, ACallbackMaySendTheNextRequest) {
    Outcome first, second;
    auto req = HttpRequest::create();
    req->setUrl(server.url("/hello"));
    req->setResponseCallback([&](HttpClient* client, HttpResponse* r) {
        first.called = true;
        first.succeed = r->isSucceed();
        auto next = HttpRequest::create();
        next->setUrl(server.url("/missing"));
        // Runs after the outer callback has returned, so it may use second, a local of the test,
        // but not the outer parameters client and r.
        next->setResponseCallback([&](HttpClient*, HttpResponse* r2) {
            second.called = true;
            second.code = r2->getResponseCode();
        });
        client->send(next);
    });
    tw::Context::getCurrent().getHttpClient().send(req);
    // Two results must be delivered one after the other, and the second is requested only during
    // the first delivery; a single drain might not be enough.
    ASSERT_TRUE(twtest::drainUntil([&] { return second.called; }));
    EXPECT_TRUE(first.succeed);
    EXPECT_EQ(second.code, 404);
}

// A script's wait for the network plays one frame per round of transfers, however far
// apart in real time the answers of a round come: the same session gives the same frames
// on a fast machine and a slow one.
TEST_F(HttpClientTest, AScriptWaitingForTheNetworkTakesARoundsAnswersInOneFrame) {
    auto* director = &tw::Context::getCurrent().getDirector();
    auto send = [](const std::string& url, std::function<void()> then) {
        auto req = HttpRequest::create();
        req->setUrl(url);
        // The callable is moved into the callback, since the parameter is gone long before the
        // answer arrives.
        req->setResponseCallback([then = std::move(then)](HttpClient*, HttpResponse*) { then(); });
        tw::Context::getCurrent().getHttpClient().send(req);
    };
    const uint64_t start = director->getTotalFrames();
    uint64_t quick = 0, late = 0, next = 0;
    send(server.url("/hello"), [&] { quick = director->getTotalFrames(); });
    send(server.url("/late"), [&] {  // answers 300 ms after the first
        late = director->getTotalFrames();
        // Sent from inside a delivery, in frame start + 1, so it opens a new round instead of
        // joining the one being delivered.
        send(server.url("/hello"), [&] { next = director->getTotalFrames(); });
    });
    tw::ScriptSession session(tw::Context::getCurrent(), tw::parseScript("wait-network 60\n"), {});
    session.run();
    // If real time counted, 300 ms would put the late answer about nine frames of 1/30 s behind
    // the quick one.
    EXPECT_EQ(quick, start + 1);
    EXPECT_EQ(late, start + 1) << "both answers of the first round in its one frame";
    EXPECT_EQ(next, start + 2) << "the request that frame sent is the next round";
    EXPECT_EQ(director->getTotalFrames(), start + 3) << "and the script's last frame";
    EXPECT_EQ(transfersInFlight(), 0);
}

// Every scripted frame first lets the transfers in flight answer, so an answer lands in the
// frame after its request however long it took in real time; a stalled one is waited for
// once, not in every frame.
TEST_F(HttpClientTest, AScriptedFrameLetsTheNetworkAnswerFirstButWaitsOnceForAStall) {
    auto* director = &tw::Context::getCurrent().getDirector();
    std::vector<std::string> logged;
    tw::setLogSink([&](const std::string& line) { logged.push_back(line); });
    // Removes the sink on every way out, a failed ASSERT included. Declared after logged, it is
    // destroyed first, so no line can be written to a vector that is gone.
    struct Unsink {
        ~Unsink() { tw::setLogSink(nullptr); }
    } unsink;
    const uint64_t start = director->getTotalFrames();
    uint64_t late = 0;
    auto req = HttpRequest::create();
    req->setUrl(server.url("/late"));
    req->setResponseCallback([&](HttpClient*, HttpResponse*) { late = director->getTotalFrames(); });
    tw::Context::getCurrent().getHttpClient().send(req);
    tw::ScriptSession(tw::Context::getCurrent(), tw::parseScript("wait 0.5\n"), {}).run();
    EXPECT_EQ(late, start + 1) << "300 ms of real time, and still the first frame";
    EXPECT_TRUE(logged.empty());

    Outcome held;
    get(server.url("/held"), held);
    const auto began = std::chrono::steady_clock::now();
    tw::ScriptSession(tw::Context::getCurrent(), tw::parseScript("wait 1\n"), {}).run();
    // Waiting 2 s in each of the 31 frames would take 62 s, a single wait about 2 s; the limit of
    // 20 s tells them apart with room for a slow machine.
    EXPECT_LT(std::chrono::steady_clock::now() - began, 20s) << "31 frames did not each wait 2 s";
    EXPECT_FALSE(held.called);
    int slow = 0;
    // Each comparison adds 1 for a matching line and 0 otherwise, so other log lines do not
    // disturb the count.
    for (auto& line : logged) slow += line.find("script: a transfer is taking over 2 s") != std::string::npos;
    EXPECT_EQ(slow, 1);
    // The callback still refers to held, so it must be delivered before the test returns; this
    // also leaves no transfer in flight for the next test.
    server.release();
    ASSERT_TRUE(twtest::drainUntil([&] { return held.called; }));
}

} // namespace
