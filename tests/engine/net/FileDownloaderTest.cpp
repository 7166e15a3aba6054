/*
 * Runs downloads from a loopback HTTP server into a temporary directory and checks both the files
 * left there and the reports the callbacks hear. A transfer ends in a result posted to the
 * context's main queue, and the callbacks run when the test drains that queue on its own thread.
 * waitUntil leaves posted results undelivered while drainUntil delivers them, so the choice
 * between the two decides what a test can observe. The queue and the trace belong to the shared
 * context, so the fixture empties both before each test.
 */
#include "engine/net/FileDownloader.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "engine/base/Context.h"
#include "engine/base/MainQueue.h"
#include "engine/base/Trace.h"
#include "engine/net/InFlight.h"
#include "tests/support/Files.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/NetWait.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;
using namespace tw::network;
using namespace std::chrono_literals;
using twtest::Reply;

namespace {

// Since 7 and 256 share no factor, the pattern runs through all 256 byte values, zero and line-end
// bytes included; i = 37 gives 259 % 256 = 3. Text-mode writing or C-string handling would
// therefore change the file.
std::string picture() {
    std::string s;
    for (int i = 0; i < 20000; ++i) s += static_cast<char>(i * 7 % 256);
    return s;
}

Reply route(const std::string& path) {
    Reply r;
    if (path == "/pic.jpg") {
        r.body = picture();
    } else if (path == "/cut.jpg") {
        r.body = picture();
        // The connection closes after 5000 of 20000 bytes while the full length is still
        // announced, which is how libcurl can tell a partial file from a complete one.
        r.cutAfter = 5000;
    } else if (path == "/big.jpg") {
        r.body.assign(64 * 1024, 'b');
    } else if (path == "/big-unannounced.jpg") {
        r.body.assign(64 * 1024, 'b');
        // With no length announced, the size cap can only take effect by counting bytes as they
        // arrive; /big.jpg can be refused from its header.
        r.announceLength = false;
    } else if (path == "/slow.jpg") {
        // Far beyond the 1 s read time-out: a client that waited would get this body.
        r.body = "late";
        r.delay = 30s;
    } else if (path == "/to-file.jpg") {
        r.status = 302;
        r.headers = {{"Location", "file:///etc/passwd"}};
    } else if (path == "/to-ftp.jpg") {
        // libcurl would follow this one by default.
        r.status = 302;
        r.headers = {{"Location", "ftp://127.0.0.1:1/pic.jpg"}};
    } else if (path.rfind("/held/", 0) == 0) {
        // Held replies wait for server.release(), so a test can act while transfers are known to
        // be running. One of them is a 404, to mix an error in with the successes.
        r.held = true;
        if (path == "/held/missing.jpg") r.status = 404;
        else r.body = "held " + path;
    } else {
        r.status = 404;
        r.body = "no such picture";
    }
    return r;
}

// The temporary stream closes at the end of the statement, so the bytes are on file when this
// returns. An existing file is truncated first.
void writeFile(const fs::path& p, const std::string& s) { std::ofstream(p, std::ios::binary) << s; }

struct Report {
    bool ok = false;
    std::thread::id thread;
    DownloadTask task;
    int code = 0, internal = 0;
    std::string error;
};

// Collects what one pair of callbacks hears.
struct Listener {
    std::vector<Report> reports;
    // Both lambdas keep this Listener's address, so it must neither move nor go away while a drain
    // can still deliver to it. Installing replaces both callbacks of the downloader.
    void installOn(FileDownloader& d) {
        d.onFileTaskSuccess = [this](const DownloadTask& t) {
            reports.push_back({true, std::this_thread::get_id(), t, 0, 0, ""});
        };
        // What internal means depends on code: the HTTP status for kErrorHttpStatus, the CURLcode
        // for kErrorTransfer.
        d.onTaskError = [this](const DownloadTask& t, int code, int internal, const std::string& err) {
            reports.push_back({false, std::this_thread::get_id(), t, code, internal, err});
        };
    }
};

class FileDownloaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        tw::Context::getCurrent().getMainQueue().clear();
        tw::Context::getCurrent().getTrace().clear();
    }
    // Cleared rather than drained: the listeners are locals of the test body and are already
    // destroyed when this runs.
    void TearDown() override { tw::Context::getCurrent().getMainQueue().clear(); }
    // Names in the directory: a finished or failed task leaves no temporary file behind.
    std::set<std::string> files() const {
        // Directory iteration has no fixed order; the set makes the names comparable with an exact
        // expected list.
        std::set<std::string> names;
        for (auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
        return names;
    }

    twtest::TempDir folder{"tw-download-"};
    // Initialised from folder, so it has to stay declared after it.
    fs::path dir{folder.path()};
    twtest::LoopbackServer server{route};
};

TEST_F(FileDownloaderTest, FileArrivesWholeAndIsReportedOnTheMainThread) {
    auto d = std::make_shared<FileDownloader>(tw::Context::getCurrent());
    Listener l;
    l.installOn(*d);
    const std::string dest = (dir / "gameName0.jpg").string();
    d->createDownloadFileTask(server.url("/pic.jpg"), dest, "portrait");

    // Checked with no wait in between: the trace event is recorded by the call that creates the
    // task, whatever becomes of the transfer.
    ASSERT_EQ(tw::Context::getCurrent().getTrace().events().size(), 1u);
    EXPECT_EQ(tw::Context::getCurrent().getTrace().events()[0]["ev"], "download");
    EXPECT_EQ(tw::Context::getCurrent().getTrace().events()[0]["url"], server.url("/pic.jpg"));
    EXPECT_EQ(tw::Context::getCurrent().getTrace().events()[0]["path"], dest);

    ASSERT_TRUE(twtest::waitUntil([] { return tw::Context::getCurrent().getMainQueue().pending() > 0; }));
    EXPECT_TRUE(l.reports.empty());  // nothing before the frame drains the queue
    // A task counts as in flight until its callback has run, not just until its bytes have
    // arrived.
    EXPECT_EQ(transfersInFlight(), 1);

    tw::Context::getCurrent().getMainQueue().drain();
    EXPECT_EQ(transfersInFlight(), 0);
    ASSERT_EQ(l.reports.size(), 1u);
    const Report& r = l.reports[0];
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.thread, std::this_thread::get_id());
    EXPECT_EQ(r.task.requestURL, server.url("/pic.jpg"));
    EXPECT_EQ(r.task.storagePath, dest);
    EXPECT_EQ(r.task.identifier, "portrait");
    // Comparing inside EXPECT_TRUE keeps a failure from printing 20000 binary bytes.
    EXPECT_TRUE(twtest::readFile(fs::path(dest).string()) == picture());
    EXPECT_EQ(files(), std::set<std::string>{"gameName0.jpg"});
}

TEST_F(FileDownloaderTest, FailedDownloadReportsAnErrorAndKeepsTheEarlierFile) {
    twtest::RefusingPort refusing;
    struct Case {
        const char* name;
        std::string url;
        int readTimeout;
        int code;
        int internal;  // -1: not checked
    };
    // Only the stalled case shortens the read time-out, to 1 s against a 30 s delay; the others
    // must fail for their own reason long before 30 s pass.
    const Case cases[] = {
        {"not found", server.url("/nope.jpg"), 30, FileDownloader::kErrorHttpStatus, 404},
        {"connection refused", refusing.url("/pic.jpg"), 30, FileDownloader::kErrorTransfer, CURLE_COULDNT_CONNECT},
        {"connection closed mid-way", server.url("/cut.jpg"), 30, FileDownloader::kErrorTransfer, CURLE_PARTIAL_FILE},
        {"announced size over the cap", server.url("/big.jpg"), 30, FileDownloader::kErrorTooLarge, -1},
        {"unannounced size over the cap", server.url("/big-unannounced.jpg"), 30, FileDownloader::kErrorTooLarge, -1},
        {"stalled server", server.url("/slow.jpg"), 1, FileDownloader::kErrorTransfer, CURLE_OPERATION_TIMEDOUT},
        {"redirect to file://", server.url("/to-file.jpg"), 30, FileDownloader::kErrorTransfer, CURLE_UNSUPPORTED_PROTOCOL},
        {"redirect to ftp://", server.url("/to-ftp.jpg"), 30, FileDownloader::kErrorTransfer, CURLE_UNSUPPORTED_PROTOCOL},
        {"file:// asked for directly", "file:///etc/passwd", 30, FileDownloader::kErrorTransfer, CURLE_UNSUPPORTED_PROTOCOL},
    };
    const fs::path dest = dir / "moregameName3.jpg";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Written anew for each case, so damage done by one case cannot carry over into the next.
        writeFile(dest, "the picture from last time");
        auto d = std::make_shared<FileDownloader>(tw::Context::getCurrent());
        // The cap of 32768 bytes lets the announced 20000 of /cut.jpg through, so that case fails
        // as a partial transfer, and stops the 65536 of the big files.
        d->setMaxFileSize(32 * 1024);  // above the picture, below the big files
        d->setTimeoutForRead(c.readTimeout);
        Listener l;
        l.installOn(*d);
        d->createDownloadFileTask(c.url, dest.string());
        ASSERT_TRUE(twtest::drainUntil([&] { return !l.reports.empty(); }));
        ASSERT_EQ(l.reports.size(), 1u);
        EXPECT_FALSE(l.reports[0].ok);
        EXPECT_EQ(l.reports[0].code, c.code);
        if (c.internal >= 0) {
            EXPECT_EQ(l.reports[0].internal, c.internal);
        }
        EXPECT_NE(l.reports[0].error, "");
        EXPECT_TRUE(twtest::readFile(fs::path(dest).string()) == "the picture from last time") << twtest::readFile(fs::path(dest).string()).size() << " bytes";
        EXPECT_EQ(files(), std::set<std::string>{"moregameName3.jpg"});
    }
}

TEST_F(FileDownloaderTest, ReportsGoToThePairInstalledWhenTheyAreDelivered) {
    auto d = std::make_shared<FileDownloader>(tw::Context::getCurrent());
    Listener first, second, third, fourth;
    first.installOn(*d);
    d->createDownloadFileTask(server.url("/held/a.jpg"), (dir / "a.jpg").string());
    d->createDownloadFileTask(server.url("/held/b.jpg"), (dir / "b.jpg").string());
    d->createDownloadFileTask(server.url("/held/missing.jpg"), (dir / "c.jpg").string());
    // None of the held transfers can finish before the release, so reaching 3 requires the
    // downloader to run three transfers at once.
    ASSERT_TRUE(twtest::waitUntil([&] { return server.requestCount() == 3; }));

    // Replaced while the transfers run, and again after their results were posted.
    second.installOn(*d);
    server.release();
    ASSERT_TRUE(twtest::waitUntil([] { return tw::Context::getCurrent().getMainQueue().pending() == 3; }));
    third.installOn(*d);
    // The first success replaces the pair from inside its own callback.
    auto thirdSuccess = d->onFileTaskSuccess;
    // installOn assigns to the very callback that is running, so the downloader has to cope with
    // that function being replaced mid-call. The wrapper touches nothing of its own afterwards.
    d->onFileTaskSuccess = [&, thirdSuccess](const DownloadTask& t) {
        thirdSuccess(t);
        fourth.installOn(*d);
    };
    tw::Context::getCurrent().getMainQueue().drain();

    EXPECT_TRUE(first.reports.empty());
    EXPECT_TRUE(second.reports.empty());
    // The order of completion is open, so only totals are fixed. If the error comes first, third
    // hears two reports and fourth one; if a success comes first, third hears one and fourth two.
    // Either way both hear something.
    size_t successes = 0, errors = 0;
    for (auto* l : {&third, &fourth})
        for (auto& r : l->reports) (r.ok ? successes : errors)++;
    EXPECT_EQ(successes, 2u);
    EXPECT_EQ(errors, 1u);
    ASSERT_FALSE(third.reports.empty());
    EXPECT_FALSE(fourth.reports.empty());  // whatever came after the first success
    EXPECT_EQ(third.reports.size() + fourth.reports.size(), 3u);
    EXPECT_EQ(files(), (std::set<std::string>{"a.jpg", "b.jpg"}));
}

TEST_F(FileDownloaderTest, DestroyingTheDownloaderStopsItsTasksAndDropsTheirReports) {
    const fs::path dest = dir / "gameName1.jpg";
    writeFile(dest, "old");
    auto d = std::make_shared<FileDownloader>(tw::Context::getCurrent());
    Listener l;
    l.installOn(*d);
    d->createDownloadFileTask(server.url("/held/x.jpg"), dest.string());
    // Waiting for one request leaves these five in no fixed state: waiting, running or already
    // posted when the downloader goes. All must end without a report.
    for (int i = 0; i < 5; ++i)
        d->createDownloadFileTask(server.url("/pic.jpg"), (dir / ("q" + std::to_string(i))).string());
    ASSERT_TRUE(twtest::waitUntil([&] { return server.requestCount() >= 1; }));

    // The held transfer is answered only after release() below (or when the server gives up).
    const auto start = std::chrono::steady_clock::now();
    // Must come before the release; otherwise the held transfer could complete and replace the old
    // file.
    d.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 30s);
    server.release();
    // Results posted before the destruction may still be queued, and draining shows that they
    // reach no callback.
    tw::Context::getCurrent().getMainQueue().drain();

    EXPECT_TRUE(l.reports.empty());
    EXPECT_EQ(transfersInFlight(), 0);  // dropped tasks are no longer waited for
    EXPECT_EQ(twtest::readFile(fs::path(dest).string()), "old");
    // Some of the q files may have been completed in time, so the exact set of names is unknown
    // and only leftover .part files are ruled out.
    for (auto& name : files()) EXPECT_EQ(name.find(".part"), std::string::npos) << name;
}

} // namespace
