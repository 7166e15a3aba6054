// What each of the parents' settings does to a whole session, seen in the trace of the
// binary: the setting against the default, so each case shows its own effect.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "tests/support/Session.h"

using twtest::runSession;
using twtest::SessionOptions;
using twtest::SessionResult;

namespace {

const std::string kMenu = "wait 5.5\ntap-node cookiesOkBtn 0 22\nwait 1.5\n";
const char* kRightAnswer = "tap-node gateDigit1\ntap-node gateDigit2\ntap-node gateDigit3\n";

SessionResult withArgs(const std::string& script, std::vector<std::string> args) {
    SessionOptions opt;
    opt.extraArgs = std::move(args);
    return runSession(script, opt);
}

int settingWrites(const SessionResult& r, const std::string& key) {
    int n = 0;
    for (auto& e : r.events("setting")) n += e["key"] == key;
    return n;
}

int hostCalls(const SessionResult& r, const std::string& method) {
    int n = 0;
    for (auto& e : r.events("host")) n += e["method"] == method;
    return n;
}

TEST(ParentsSession, PromotionOffGoesFromTheSelectionStraightIntoTheRoomAndAsksForNothing) {
    // Play, then the spa. Switched off, the gift buttons of the menu and of the selection
    // are tapped where they would be.
    const std::string play = "tap-node playBtn\nwait 3\n";
    const std::string spa = "tap-node spa\nwait 4\nquit\n";
    auto on = runSession(kMenu + play + spa);
    auto off = withArgs(kMenu + "tap-node moreFun\nwait 1\n" + play + "tap-node apppromotionbtn\nwait 1\n" + spa,
                        {"--promotion", "off"});
    ASSERT_EQ(on.status, 0) << on.stderrText;
    ASSERT_EQ(off.status, 0) << off.stderrText;
    EXPECT_EQ(off.scenes(), (std::vector<std::string>{"Splash", "MainMenu", "GamePlaySceneSelection", "GamePlaySceneSpa"}));
    // The default shows what the switch takes away.
    EXPECT_FALSE(on.events("http").empty());
    EXPECT_GT(settingWrites(on, "BigBannerCross"), 0);
    EXPECT_GT(hostCalls(on, "loadAd"), 0);
    // Off: no request, no banner, no interstitial, no more-apps screen from either gift button.
    EXPECT_TRUE(off.events("http").empty());
    EXPECT_TRUE(off.events("download").empty());
    EXPECT_EQ(settingWrites(off, "BigBannerCross"), 0);
    EXPECT_EQ(settingWrites(off, "isOnLoading"), 0);
    EXPECT_EQ(hostCalls(off, "loadAd") + hostCalls(off, "showAd"), 0);
    EXPECT_EQ(settingWrites(off, "MoreAppClick"), 0);
    EXPECT_EQ(settingWrites(off, "hidetestbaanner"), 0);
}

TEST(ParentsSession, NetworkOffSendsNothingAtAllAndThePrivacyNoticeShowsTheShippedCopy) {
    const std::string script = kMenu + "tap-node privacybtn\nwait 2\nquit\n";
    auto on = runSession(script);
    auto off = withArgs(script, {"--network", "off"});
    ASSERT_EQ(off.status, 0) << off.stderrText;
    EXPECT_FALSE(on.events("webview").empty());
    EXPECT_FALSE(on.events("http").empty());
    EXPECT_TRUE(off.events("http").empty());
    EXPECT_TRUE(off.events("download").empty());
    EXPECT_TRUE(off.events("webview").empty());
    EXPECT_EQ(settingWrites(off, "privacyload"), 1) << "the notice opened all the same";
}

TEST(ParentsSession, AtTheLimitThePuppiesFallAsleepAndOnlyTheGateWakesThem) {
    SessionOptions opt;
    opt.extraArgs = {"--play-time-limit", "10"};
    // The menu is on screen from 4.0 s: ten minutes of play end at 604.0 s.
    auto r = runSession(kMenu + "wait 600\nkey back\ntap 480 300\nwait 1\nquit\n", opt);
    ASSERT_EQ(r.status, 0) << r.stderrText;
    const double asleep = r.firstTime("setting", "key", "parentsAsleep");
    EXPECT_NEAR(asleep, 604.0, 1.0 / 30 + 1e-6);
    EXPECT_EQ(r.scenes().back(), "PuppiesAsleep");
    EXPECT_GE(r.firstTime("music", "file", "sounds/lullaby.mp3"), asleep);

    // Still asleep after a restart, until a grown-up answers the gate.
    opt.dataDir = r.dataDir;
    auto again = runSession("wait 5\ntap-node wakeButton\nwait 0.6\n" + std::string(kRightAnswer) + "wait 1\nquit\n", opt);
    ASSERT_EQ(again.status, 0) << again.stderrText;
    EXPECT_EQ(again.scenes(), (std::vector<std::string>{"Splash", "MainMenu", "PuppiesAsleep", "MainMenu"}));
    ASSERT_FALSE(again.events("gate").empty());
    EXPECT_EQ(again.events("gate").back()["state"], "passed");
    EXPECT_EQ(again.events("gate").back()["for"], "wake");
}

TEST(ParentsSession, KeptInTheCloseButtonAndTheDialogsYesNeedTheGate) {
    const std::string ask = kMenu + "close\nwait 1\ntap-node dialogNode/text/yes\nwait 0.6\n";
    // Without the setting the close button asks through the dialog, whose yes ends the game.
    auto free = runSession(ask + "wait 5\nquit\n");
    ASSERT_EQ(free.status, 0);
    ASSERT_FALSE(free.events("exit").empty());
    EXPECT_LT(free.events("exit")[0]["t"].get<double>(), 10.0) << "ended at the yes, not at the script's end";
    EXPECT_GT(settingWrites(free, "exitVisible"), 0);

    auto refused = withArgs(ask + "tap 40 600\nwait 5\nquit\n", {"--keep-child-in", "on"});
    ASSERT_EQ(refused.status, 0) << refused.stderrText;
    ASSERT_EQ(refused.events("gate").size(), 2u);
    EXPECT_EQ(refused.events("gate")[0]["for"], "quit");
    EXPECT_EQ(refused.events("gate")[1]["state"], "closed");
    EXPECT_GT(refused.events("exit")[0]["t"].get<double>(), 13.0) << "played on until the script's own quit";

    auto passed = withArgs(ask + kRightAnswer + "wait 5\nquit\n", {"--keep-child-in", "on"});
    ASSERT_EQ(passed.status, 0);
    EXPECT_LT(passed.events("exit")[0]["t"].get<double>(), 10.0);
}

TEST(ParentsSession, ASettingTheCommandLineCannotTakeStopsBeforeAnythingStarts) {
    for (auto args : std::vector<std::vector<std::string>>{
             {"--play-time-limit", "15"}, {"--volume", "101"}, {"--network", "maybe"}}) {
        auto r = withArgs("quit\n", args);
        EXPECT_EQ(r.status, 2) << args[0];
        EXPECT_NE(r.stderrText.find(args[0]), std::string::npos) << r.stderrText;
    }
}

} // namespace
