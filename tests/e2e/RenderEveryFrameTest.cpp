// Headless --render rasterises only the frames a screenshot captures; with
// --render-every-frame it draws them all. The game must not notice: the same session
// gives the same trace and the same pictures either way.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"
#include "tests/support/Session.h"
#include "tests/support/Files.h"

namespace {

const char* kScript =
    "wait 2\n"
    "screenshot splash.png\n"
    "wait 5\n"
    "tap-node cookiesOkBtn 0 22\n"
    "wait 1.5\n"
    "screenshot menu.png\n"
    "tap-node playBtn\n"
    "wait 2.1\n"
    "screenshot loading.png\n"
    "wait 2\n"
    "tap-node cross\n"
    "wait 1.5\n"
    "tap-node spa\n"
    "wait 3\n"
    "tap-node cross\n"
    "wait 2.5\n"
    "screenshot spa.png\n"
    "quit\n";

const char* kPictures[] = {"splash.png", "menu.png", "loading.png", "spa.png"};


struct Played {
    twtest::SessionResult result;
    std::shared_ptr<twtest::TempDir> folder;  // where the pictures land
    std::string dir;
};

Played play(bool everyFrame) {
    Played run;
    run.folder = std::make_shared<twtest::TempDir>(everyFrame ? "tw-every-" : "tw-captured-");
    run.dir = run.folder->path();
    twtest::SessionOptions opt;
    opt.workDir = run.dir;
    // Network answers come on the wall clock; a port that refuses keeps them quick.
    opt.extraArgs = {everyFrame ? "--render-every-frame" : "--render", "--promo-base", "http://127.0.0.1:9",
                     "--privacy-host", "127.0.0.1:9"};
    run.result = twtest::runSession(kScript, opt);
    return run;
}

TEST(RenderEveryFrame, SameTraceAndPicturesAsDrawingOnlyCapturedFrames) {
    Played captured = play(false), every = play(true);
    ASSERT_EQ(captured.result.status, 0) << captured.result.stderrText;
    ASSERT_EQ(every.result.status, 0) << every.result.stderrText;
    ASSERT_EQ(captured.result.scenes().back(), "GamePlaySceneSpa");

    // Log lines of network failures arrive on the wall clock: compare those as a set,
    // and everything else event by event, times included.
    auto split = [](const twtest::SessionResult& r, std::vector<nlohmann::json>& events,
                    std::vector<std::string>& logs) {
        for (const auto& e : r.trace) {
            if (e.value("ev", "") == "log") logs.push_back(e.value("text", ""));
            else events.push_back(e);
        }
        std::sort(logs.begin(), logs.end());
    };
    std::vector<nlohmann::json> eventsA, eventsB;
    std::vector<std::string> logsA, logsB;
    split(captured.result, eventsA, logsA);
    split(every.result, eventsB, logsB);
    ASSERT_EQ(eventsA.size(), eventsB.size());
    for (size_t i = 0; i < eventsA.size(); ++i) EXPECT_EQ(eventsA[i], eventsB[i]) << "event " << i;
    EXPECT_EQ(logsA, logsB);

    for (const char* pic : kPictures) {
        std::string a = twtest::readFile(captured.dir + pic), b = twtest::readFile(every.dir + pic);
        EXPECT_FALSE(a.empty()) << pic;
        EXPECT_TRUE(a == b) << pic << " differs";
    }
}

} // namespace
